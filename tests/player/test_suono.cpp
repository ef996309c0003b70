// WAV images and the sound worker: parsing, playing off the caller's thread, cutting off.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "AudioAlsa.h"
#include "Costanti.h"
#include "Risorse.h"
#include "Suono.h"
#include "Wav.h"

namespace {

using Byte = std::vector<unsigned char>;

// Every sound the game plays.
constexpr std::int16_t kSuoni[] = {mq::kSuonoPresa,        mq::kSuonoRimessa, mq::kSuonoScelta,    mq::kSuonoInizio,
                                   mq::kSuonoTempoScaduto, mq::kSuonoInfo,    mq::kSuonoAbbandono, mq::kSuonoRisolto};

// Little-endian, low byte first: 11025 (0x2B11) is pushed as 0x11, 0x2B, 0, 0.
void Metti32(Byte& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void Metti16(Byte& b, std::uint16_t v) {
  b.push_back(static_cast<unsigned char>(v));
  b.push_back(static_cast<unsigned char>(v >> 8));
}
// Appends a RIFF chunk: a four-byte id, a 32-bit length, the data, and a pad byte when the data
// length is odd. When dichiarato is given, it is written as the length in place of the real size
// and no pad is added, so a chunk can claim more than it holds.
void Pezzo(Byte& b, const char* id, const Byte& dati, std::uint32_t dichiarato = ~0u) {
  b.insert(b.end(), id, id + 4);
  Metti32(b, dichiarato == ~0u ? std::uint32_t(dati.size()) : dichiarato);
  b.insert(b.end(), dati.begin(), dati.end());
  if (dati.size() % 2 && dichiarato == ~0u) b.push_back(0);
}
// A 16-byte PCM fmt body: tag, channels, rate, byte rate and block align (both derived), then
// bits. For 22050 Hz stereo at 16 bits: byte rate 88200, align 4.
Byte Fmt(std::uint16_t tag, std::uint16_t canali, std::uint32_t hz, std::uint16_t bit) {
  Byte f;
  Metti16(f, tag);
  Metti16(f, canali);
  Metti32(f, hz);
  Metti32(f, hz * canali * bit / 8);
  Metti16(f, std::uint16_t(canali * bit / 8));
  Metti16(f, bit);
  return f;
}
// The size field counts the "WAVE" tag as well as the chunks, hence the + 4.
Byte Riff(const Byte& corpo) {
  Byte b{'R', 'I', 'F', 'F'};
  Metti32(b, std::uint32_t(corpo.size() + 4));
  b.insert(b.end(), {'W', 'A', 'V', 'E'});
  b.insert(b.end(), corpo.begin(), corpo.end());
  return b;
}

TEST(Wav, LetturaDeiPezzi) {
  const Byte campioni(101, 0x80);
  struct Caso {
    const char* nome;
    Byte immagine;
    bool valido;
    std::size_t byte_dati;
  };
  Byte semplice, con_lista, tronco, mp3, ventiquattro, senza_data, dispari, stereo16;
  Pezzo(semplice, "fmt ", Fmt(1, 1, 11025, 8));
  Pezzo(semplice, "data", campioni);
  Pezzo(con_lista, "LIST", Byte(7, 'x'));  // odd length: padded to 8
  Pezzo(con_lista, "fmt ", Fmt(1, 1, 8000, 8));
  Pezzo(con_lista, "data", campioni);
  Pezzo(tronco, "fmt ", Fmt(1, 1, 11025, 8));
  Pezzo(tronco, "data", Byte(40, 0x80), 5000);  // claims more than there is
  Pezzo(mp3, "fmt ", Fmt(0x55, 1, 8000, 0));
  Pezzo(mp3, "data", campioni);
  Pezzo(ventiquattro, "fmt ", Fmt(1, 1, 8000, 24));
  Pezzo(ventiquattro, "data", campioni);
  Pezzo(senza_data, "fmt ", Fmt(1, 1, 8000, 8));
  Pezzo(dispari, "data", campioni);  // data before fmt is fine
  Pezzo(dispari, "fmt ", Fmt(1, 1, 8000, 8));
  Pezzo(stereo16, "fmt ", Fmt(1, 2, 22050, 16));
  Pezzo(stereo16, "data", campioni);  // 101 bytes: 25 whole frames of 4
  // The readable images differ in chunk order, padding and a data length that overruns the end.
  // The rejected ones have a 0x55 tag, 24 bits, no data chunk, the wrong magic, no bytes, or a
  // header cut inside a chunk id.
  const Caso casi[] = {
      {"semplice", Riff(semplice), true, 101},
      {"pezzo sconosciuto dispari prima", Riff(con_lista), true, 101},
      {"data dichiarato oltre la fine", Riff(tronco), true, 40},
      {"data prima di fmt", Riff(dispari), true, 101},
      {"stereo 16 bit, frame parziale tolto", Riff(stereo16), true, 100},
      {"mp3", Riff(mp3), false, 0},
      {"24 bit", Riff(ventiquattro), false, 0},
      {"senza data", Riff(senza_data), false, 0},
      {"non RIFF", Byte{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, false, 0},
      {"vuoto", Byte{}, false, 0},
      {"solo testa", Byte{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm'}, false, 0},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    const auto wav = mq::LeggiWav(k.immagine);
    ASSERT_EQ(wav.has_value(), k.valido);
    if (wav) {
      EXPECT_EQ(wav->dati.size(), k.byte_dati);
    }
  }
}

TEST(Wav, IlGiocoHaLeOttoSuoniEBrevi) {
  struct Caso {
    int id;
    double secondi;
  } casi[] = {{mq::kSuonoPresa, 0.107},   {mq::kSuonoRimessa, 0.155},    {mq::kSuonoScelta, 0.037},
              {mq::kSuonoInizio, 2.1},    {mq::kSuonoTempoScaduto, 2.8}, {mq::kSuonoInfo, 0.197},
              {mq::kSuonoAbbandono, 1.0}, {mq::kSuonoRisolto, 3.2}};
  // Keeps this table in step with kSuoni: both must list the same number of sounds.
  static_assert(std::size(casi) == std::size(kSuoni));
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.id);
    const auto immagine = mq::ImmagineSuono(static_cast<std::int16_t>(k.id));
    ASSERT_TRUE(immagine);
    const auto wav = mq::LeggiWav(*immagine);
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->canali, 1);
    EXPECT_EQ(wav->bit, 16);
    // Length in seconds is the number of whole frames divided by the rate; the tolerance is 10 %
    // plus 0.01 s, so 0.037 s accepts about 0.023 to 0.051.
    EXPECT_NEAR(double(wav->dati.size() / wav->BytePerFrame()) / wav->frequenza, k.secondi, 0.1 * k.secondi + 0.01);
  }
  EXPECT_TRUE(risorse::Trova("suono205.wav").empty());
  EXPECT_TRUE(risorse::Trova("suono209.wav").empty());
}

// A device that writes into a log and can be held still at the open or between blocks.
struct Finta : mq::UscitaSuono {
  // Shared by the test thread and the player's worker; every field is read and written under m,
  // and cv is notified on each change so that any waiter rechecks.
  struct Stato {
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::string> registro;
    std::size_t scritti = 0;
    bool blocca_apri = false, blocca_scrivi = false;
  };
  explicit Finta(Stato& s) : s_(s) {}
  // Logs the rate and wakes any waiter, then holds while blocca_apri is set, which stands for a
  // device stuck in its open.
  bool Apri(const mq::Wav& f) override {
    std::unique_lock l(s_.m);
    s_.registro.push_back("apri " + std::to_string(f.frequenza));
    s_.cv.notify_all();
    s_.cv.wait(l, [&] { return !s_.blocca_apri; });
    return true;
  }
  // Counts the frames before blocking, so the test can see that the first block has begun while it
  // is still held.
  long Scrivi(const unsigned char*, std::size_t frame) override {
    std::unique_lock l(s_.m);
    s_.scritti += frame;
    s_.cv.notify_all();
    s_.cv.wait(l, [&] { return !s_.blocca_scrivi; });
    return long(frame);
  }
  bool InCorso() override { return false; }
  void Chiudi() override {
    std::lock_guard l(s_.m);
    s_.registro.push_back("chiudi");
    s_.cv.notify_all();
  }
  Stato& s_;
};

// 8-bit mono: each sample is one byte and one frame, so scritti equals campioni when a sound plays
// to its end.
std::shared_ptr<const Byte> Suono(std::uint32_t hz, std::size_t campioni) {
  Byte corpo;
  Pezzo(corpo, "fmt ", Fmt(1, 1, hz, 8));
  Pezzo(corpo, "data", Byte(campioni, 0x80));
  return std::make_shared<const Byte>(Riff(corpo));
}

// Waits up to 10 seconds for pronto under the mutex and returns false on timeout, so a stuck
// worker fails the assertion instead of hanging the run.
template <class P>
bool Attendi(Finta::Stato& s, P pronto) {
  std::unique_lock l(s.m);
  return s.cv.wait_for(l, std::chrono::seconds(10), pronto);
}

// Clears the chosen flag under the lock and notifies, so a blocked Apri or Scrivi goes on.
void Libera(Finta::Stato& s, bool Finta::Stato::*quale) {
  std::lock_guard l(s.m);
  s.*quale = false;
  s.cv.notify_all();
}

// Polls every 10 ms for at most 1000 rounds, about 10 seconds.
void AttendiFine(const mq::Riproduttore& r) {
  for (int i = 0; i < 1000 && r.Occupato(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// Suona has to return while Apri is blocked; once released, all 1000 frames are written and the
// device is closed exactly once.
TEST(Riproduttore, TornaSubitoAncheSeIlDispositivoSiBlocca) {
  Finta::Stato s;
  s.blocca_apri = true;
  mq::Riproduttore r([&] { return std::make_unique<Finta>(s); });
  r.Suona(Suono(11025, 1000));  // returns while the device is still stuck in its open
  ASSERT_TRUE(Attendi(s, [&] { return !s.registro.empty(); }));
  EXPECT_TRUE(r.Occupato());
  Libera(s, &Finta::Stato::blocca_apri);
  AttendiFine(r);
  EXPECT_FALSE(r.Occupato());
  EXPECT_EQ(s.scritti, 1000u);
  EXPECT_EQ(s.registro, (std::vector<std::string>{"apri 11025", "chiudi"}));
}

// The second sound arrives while the first is held in its first block. The log must show the first
// device closed before the second opens, and the total frames must fall short of both sounds
// together.
TEST(Riproduttore, UnSuonoNuovoTroncaQuelloInCorso) {
  Finta::Stato s;
  s.blocca_scrivi = true;
  mq::Riproduttore r([&] { return std::make_unique<Finta>(s); });
  r.Suona(Suono(11025, 11025));                            // one second: many blocks
  ASSERT_TRUE(Attendi(s, [&] { return s.scritti > 0; }));  // the first block is being written
  r.Suona(Suono(8000, 100));
  Libera(s, &Finta::Stato::blocca_scrivi);
  AttendiFine(r);
  std::lock_guard l(s.m);
  EXPECT_EQ(s.registro, (std::vector<std::string>{"apri 11025", "chiudi", "apri 8000", "chiudi"}));
  EXPECT_LT(s.scritti, 11025u + 100u) << "the first sound was cut off";
}

TEST(Riproduttore, SenzaDispositivoOSuonoValidoTace) {
  std::atomic<int> fabbriche = 0;
  mq::Riproduttore muto([&]() -> std::unique_ptr<mq::UscitaSuono> {
    ++fabbriche;
    return nullptr;
  });
  for (int i = 0; i < 3; ++i) muto.Suona(Suono(11025, 500));
  AttendiFine(muto);
  EXPECT_FALSE(muto.Occupato());
  // Three sounds with no device are expected to ask the factory only once.
  EXPECT_EQ(fabbriche, 1);

  Finta::Stato s;
  mq::Riproduttore r([&] { return std::make_unique<Finta>(s); });
  // Bytes that are not a WAV, and a null pointer, must never open the device.
  r.Suona(std::make_shared<const Byte>(Byte{'n', 'o'}));
  r.Suona(nullptr);
  AttendiFine(r);
  EXPECT_TRUE(s.registro.empty());
}

// With MQ_SENZA_AUDIO set, every game sound and ids of no sound are expected just to return; the
// test checks only that the calls come back.
TEST(Suona, SenzaAudioOgniSuonoTornaSubito) {
  setenv("MQ_SENZA_AUDIO", "1", 1);
  for (std::int16_t id : kSuoni) mq::Suona(id);
  for (std::int16_t id : {205, 0, -1}) mq::Suona(id);  // ids of no sound
  SUCCEED();
}

}  // namespace

// The player's sounds as it carries them: the IMA ADPCM encoder and decoder as plain functions,
// their WAV images, and the eight sounds decoded against the sources in player/resources.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Adpcm.h"
#include "Cartella.h"
#include "Costanti.h"
#include "Suono.h"
#include "Wav.h"

namespace {

using Campioni = std::vector<std::int16_t>;

// How near `decodificato` is to `originale`: the signal-to-noise ratio in dB (the power of the
// original against the power of the difference); infinite when they are equal.
double Snr(const Campioni& originale, const Campioni& decodificato) {
  double segnale = 0, rumore = 0;
  for (std::size_t i = 0; i < originale.size(); ++i) {
    const double d = double(originale[i]) - (i < decodificato.size() ? decodificato[i] : 0);
    segnale += double(originale[i]) * originale[i];
    rumore += d * d;
  }
  return rumore == 0 ? INFINITY : 10 * std::log10(segnale / rumore);
}

Campioni Seno(std::size_t n, double hz, double ampiezza) {
  Campioni c(n);
  for (std::size_t i = 0; i < n; ++i)
    c[i] = static_cast<std::int16_t>(std::lround(ampiezza * std::sin(2 * std::numbers::pi * hz * double(i) / 11025)));
  return c;
}

// The bytes the blocks of n samples take: a block's first sample in its 4-byte header, the rest
// two a byte (the last byte half empty where they are odd).
std::size_t Byte(std::size_t n) {
  std::size_t b = 0;
  for (std::size_t da = 0; da < n; da += mq::kCampioniBlocco) b += 4 + std::min(mq::kCampioniBlocco, n - da) / 2;
  return b;
}

TEST(Adpcm, CodificaEDecodificaRendonoIlSegnale) {
  Campioni quadra(3000);
  for (std::size_t i = 0; i < quadra.size(); ++i) quadra[i] = (i / 25) % 2 ? 32767 : -32768;
  struct Caso {
    const char* nome;
    Campioni campioni;
    double snr_minimo;  // dB (infinite: the same samples)
  } casi[] = {
      {"silenzio", Campioni(1000, 0), INFINITY},
      {"seno a piena scala, 440 Hz", Seno(3000, 440, 32767), 30},  // 35.4 dB
      {"seno debole, 2 kHz", Seno(3000, 2000, 500), 15},           // 20.8
      {"onda quadra a piena scala, 220 Hz", quadra, 20},           // 28.4
      {"un campione", Campioni{1234}, INFINITY},
      {"due campioni", Campioni{-20000, -19990}, 40},
      {"un blocco meno uno", Seno(mq::kCampioniBlocco - 1, 440, 20000), 30},
      {"un blocco", Seno(mq::kCampioniBlocco, 440, 20000), 30},
      {"un blocco e un campione", Seno(mq::kCampioniBlocco + 1, 440, 20000), 30},
      {"due blocchi e dispari", Seno(2 * mq::kCampioniBlocco + 7, 440, 20000), 30},
      {"vuoto", Campioni{}, INFINITY},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    const auto blocchi = mq::CodificaAdpcm(k.campioni);
    EXPECT_EQ(blocchi.size(), Byte(k.campioni.size()));
    const auto decodificati = mq::DecodificaAdpcm(blocchi, k.campioni.size());
    ASSERT_EQ(decodificati.size(), k.campioni.size());
    if (std::isinf(k.snr_minimo))
      EXPECT_EQ(decodificati, k.campioni);
    else
      EXPECT_GE(Snr(k.campioni, decodificati), k.snr_minimo);
    // Asked for more than there is, the decoder gives what the blocks hold: at most the padding
    // nibble of an even-length last block.
    EXPECT_LE(mq::DecodificaAdpcm(blocchi, k.campioni.size() + 100).size(), k.campioni.size() + 1);
  }
}

TEST(Adpcm, UnBloccoTroncoDaIlSuoiCampioniInteriEFermaLi) {
  const Campioni segnale = Seno(3 * mq::kCampioniBlocco, 300, 20000);
  const auto blocchi = mq::CodificaAdpcm(segnale);
  const auto tutti = mq::DecodificaAdpcm(blocchi, segnale.size());
  ASSERT_EQ(tutti.size(), segnale.size());
  const auto Primi = [&](std::size_t n) { return Campioni(tutti.begin(), tutti.begin() + long(n)); };
  const std::size_t B = mq::kByteBlocco, C = mq::kCampioniBlocco;
  struct Caso {
    const char* nome;
    std::size_t byte, chiesti, attesi;
  } casi[] = {
      {"niente", 0, segnale.size(), 0},
      {"la testa del primo blocco a metà", 2, segnale.size(), 0},
      {"la sola testa del primo blocco", 4, segnale.size(), 1},
      {"il primo blocco e mezzo byte del secondo", B + 4 + 10, segnale.size(), C + 1 + 20},
      {"la testa del secondo blocco a metà", B + 3, segnale.size(), C},
      {"meno campioni chiesti di quanti ce ne sono", blocchi.size(), 700, 700},
      {"un campione dispari chiesto", blocchi.size(), 2 * C + 8, 2 * C + 8},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    EXPECT_EQ(mq::DecodificaAdpcm(std::span(blocchi).first(k.byte), k.chiesti), Primi(k.attesi));
  }
  // A block whose step index is out of range decodes as with the largest step, and stays in range.
  auto guasto = blocchi;
  guasto[2] = 200;
  EXPECT_EQ(mq::DecodificaAdpcm(guasto, segnale.size()).size(), segnale.size());
}

TEST(Adpcm, ImmaginiWav) {
  // An 8-bit mono PCM sound of 1001 samples, its ADPCM image, and the 16-bit PCM image of that.
  std::vector<unsigned char> pcm8;
  for (std::size_t i = 0; i < 1001; ++i)
    pcm8.push_back(
        static_cast<unsigned char>(128 + std::lround(100 * std::sin(2 * std::numbers::pi * 500 * double(i) / 8000))));
  mq::Wav sorgente;
  sorgente.formato = 1;
  sorgente.canali = 1;
  sorgente.frequenza = 8000;
  sorgente.bit = 8;
  sorgente.dati = pcm8;
  const auto adpcm = mq::WavAdpcm(sorgente);
  const auto letto = mq::LeggiPezziWav(adpcm);
  ASSERT_TRUE(letto);
  EXPECT_EQ(letto->formato, mq::kFormatoImaAdpcm);
  EXPECT_EQ(letto->frequenza, 8000u);
  EXPECT_EQ(letto->blocco, mq::kByteBlocco);
  EXPECT_EQ(letto->campioni, 1001u);
  EXPECT_EQ(letto->dati.size(), Byte(1001));
  EXPECT_FALSE(mq::LeggiWav(adpcm)) << "not PCM: not played as it is";

  const auto immagine = mq::WavPcm(adpcm);
  const auto wav = mq::LeggiWav(immagine);
  ASSERT_TRUE(wav);
  EXPECT_EQ(wav->canali, 1);
  EXPECT_EQ(wav->bit, 16);
  EXPECT_EQ(wav->frequenza, 8000u);
  ASSERT_EQ(wav->dati.size(), 2 * 1001u);
  Campioni originale, decodificato;
  for (std::size_t i = 0; i < 1001; ++i) {
    originale.push_back(static_cast<std::int16_t>((pcm8[i] - 128) * 256));
    decodificato.push_back(static_cast<std::int16_t>(wav->dati[2 * i] | wav->dati[2 * i + 1] << 8));
  }
  EXPECT_GE(Snr(originale, decodificato), 25);

  // What is not a mono IMA ADPCM image gives nothing; nor is a stereo sound encoded.
  EXPECT_TRUE(mq::WavPcm(immagine).empty());
  EXPECT_TRUE(mq::WavPcm(std::span(adpcm).first(20)).empty());
  auto altro_blocco = adpcm;
  altro_blocco[32] = 0;  // the fmt chunk's block size, 256, made 0
  altro_blocco[33] = 2;  // and then 512
  EXPECT_TRUE(mq::WavPcm(altro_blocco).empty());
  sorgente.canali = 2;
  EXPECT_TRUE(mq::WavAdpcm(sorgente).empty());
}

// Every sound the game plays, as the player decodes it, against its source: as long, near it.
TEST(Adpcm, ISuoniDelGiocoDecodificatiSonoQuelliDellaSorgente) {
  for (const std::int16_t id : {mq::kSuonoPresa, mq::kSuonoRimessa, mq::kSuonoScelta, mq::kSuonoInizio,
                                mq::kSuonoTempoScaduto, mq::kSuonoInfo, mq::kSuonoAbbandono, mq::kSuonoRisolto}) {
    SCOPED_TRACE(id);
    const auto file = prova::Leggi<prova::Byte>(std::string(MQ_RISORSE) + "/suono" + std::to_string(id) + ".wav");
    const auto sorgente = mq::LeggiWav(file);
    ASSERT_TRUE(sorgente);
    const auto immagine = mq::ImmagineSuono(id);
    ASSERT_TRUE(immagine);
    EXPECT_EQ(mq::ImmagineSuono(id), immagine) << "decoded once, kept";
    const auto wav = mq::LeggiWav(*immagine);
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->frequenza, sorgente->frequenza);
    ASSERT_EQ(wav->bit, 16);
    ASSERT_EQ(wav->dati.size() / 2, sorgente->dati.size());
    Campioni originale, decodificato;
    for (std::size_t i = 0; i < sorgente->dati.size(); ++i) {
      originale.push_back(static_cast<std::int16_t>((sorgente->dati[i] - 128) * 256));
      decodificato.push_back(static_cast<std::int16_t>(wav->dati[2 * i] | wav->dati[2 * i + 1] << 8));
    }
    EXPECT_GE(Snr(originale, decodificato), 15);  // 17 to 35 dB
  }
  EXPECT_FALSE(mq::ImmagineSuono(205));
  EXPECT_FALSE(mq::ImmagineSuono(-1));
}

}  // namespace

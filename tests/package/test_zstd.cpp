// Entries stored as zstd frames: expanding what libzstd writes byte for byte, and refusing
// every damaged or hostile frame with its own reason, never writing past the declared size
// and never holding a window over 8 MiB.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Cartella.h"
#include "Cornici.h"
#include "CostanteBuild.h"
#include "Pacchetto.h"

namespace {

using prova::Blocco;
using prova::BloccoRipetuto;
using prova::Cornice;
using prova::IntestazioneCornice;
using prova::OpzioniCornice;
using E = mq::ErroreZstd;

// Text that compresses, with stretches of noise that do not (stored as they are).
std::string Dati(std::size_t n, unsigned seme = 1) {
  std::mt19937 g(seme);
  std::string d;
  d.reserve(n);
  while (d.size() < n) {
    if (g() % 4 == 0) {
      for (int i = 0; i < 3000 && d.size() < n; ++i) d += static_cast<char>(g());
    } else {
      static const char* const parole[] = {"tessera ", "puzzle ", "incastro ", "mosaico ", "\n", "\177ELF\2\1"};
      for (int i = 0; i < 400 && d.size() < n; ++i) d += parole[g() % 6];
    }
  }
  d.resize(n);
  return d;
}

struct Espansione {
  mq::Esito esito;
  std::string contenuto;
  std::uint64_t lunghezza;
};

Espansione Espandi(const std::string& cornice) {
  std::vector<unsigned char> c;
  std::uint64_t n = 99;
  mq::Esito e = mq::ContenutoVoce(prova::InByte(cornice), n, &c);
  return {std::move(e), std::string(c.begin(), c.end()), n};
}

// Every frame the packaging step can write, and the options it might come to use, expand
// to the very bytes.
TEST(Zstd, EspandeCioCheLibzstdScrive) {
  for (const std::size_t n : {0u, 1u, 17u, 4000u, 131072u, 131073u, 1'000'000u}) {
    const std::string d = Dati(n, static_cast<unsigned>(n));
    for (const int livello : {1, 19, 22})
      for (const bool checksum : {false, true}) {
        SCOPED_TRACE(testing::Message() << n << " bytes, level " << livello << ", checksum " << checksum);
        OpzioniCornice o;
        o.livello = livello;
        o.checksum = checksum;
        const std::string c = Cornice(d, o);
        ASSERT_TRUE(mq::InizioZstd(prova::InByte(c).data(), c.size()));
        const Espansione e = Espandi(c);
        ASSERT_TRUE(e.esito) << e.esito.testo();
        EXPECT_EQ(e.lunghezza, n);
        EXPECT_TRUE(e.contenuto == d);
      }
  }
  // A window smaller than the content: the decoder goes round it.
  const std::string d = Dati(700000, 2);
  OpzioniCornice piccola;
  piccola.finestraLog = 10;
  EXPECT_TRUE(Espandi(Cornice(d, piccola)).contenuto == d);
  // Noise alone: the blocks are stored as they are.
  std::string rumore(300000, '\0');
  std::mt19937 g(7);
  for (char& ch : rumore) ch = static_cast<char>(g());
  EXPECT_TRUE(Espandi(Cornice(rumore)).contenuto == rumore);
  // Blocks made by hand: stored, and one byte repeated.
  const Espansione fatta = Espandi(IntestazioneCornice(8) + Blocco("abc", false) + BloccoRipetuto('z', 5, true));
  ASSERT_TRUE(fatta.esito) << fatta.esito.testo();
  EXPECT_EQ(fatta.contenuto, "abczzzzz");
  // Data that do not begin with the magic number are the content themselves.
  const Espansione crudo = Espandi("\177ELF");
  EXPECT_TRUE(crudo.esito);
  EXPECT_EQ(crudo.contenuto, "\177ELF");
}

// The largest window taken, 8 MiB, on content larger than it; one more is refused from the
// header, before any memory is touched for it.
TEST(Zstd, UnaFinestraFinoA8MiB) {
  const std::string d = Dati(9'000'000, 4);
  OpzioniCornice o;
  o.livello = 1;
  o.finestraLog = 23;
  const Espansione e = Espandi(Cornice(d, o));
  ASSERT_TRUE(e.esito) << e.esito.testo();
  EXPECT_TRUE(e.contenuto == d);
  o.finestraLog = 24;  // one segment of 9 MB: the window is the whole content
  EXPECT_EQ(Espandi(Cornice(d, o)).esito.testo(), mq::DescriviErrore(E::Finestra));
  EXPECT_EQ(Espandi(IntestazioneCornice(200, 24) + Blocco("x", true)).esito.testo(), mq::DescriviErrore(E::Finestra));
}

TEST(Zstd, RifiutaOgniCorniceDifettosa) {
  const std::string d = Dati(150000);
  const std::string buona = Cornice(d);
  std::string checksum = buona;
  checksum[checksum.size() - 1] ^= 1;
  std::string magia = buona;
  magia[4] |= 0x08;  // a reserved bit of the frame header
  OpzioniCornice senzaLunghezza;
  senzaLunghezza.lunghezza = false;
  // A compressed block of bytes that are no such block, and a block of the reserved kind.
  const std::string alterata = IntestazioneCornice(100) + prova::Le(5 << 3 | 2 << 1 | 1, 3) + "ÿÿÿÿÿ";
  const std::string riservato = IntestazioneCornice(100) + prova::Le(3 << 1 | 1, 3);
  const std::string centomila(100000, 'a');
  // A frame that names a dictionary.
  const std::string dizionario =
      prova::Le(0xFD2FB528, 4) + "\x21" + prova::Le(7, 1) + "\x08" + Blocco("12345678", true);

  struct Caso {
    const char* cosa;
    std::string cornice;
    E errore;
  } casi[] = {
      {"content checksum wrong", checksum, E::Checksum},
      {"a reserved bit set", magia, E::Intestazione},
      {"cut in a block", buona.substr(0, buona.size() / 2), E::Troncata},
      {"cut before the checksum", buona.substr(0, buona.size() - 2), E::Troncata},
      {"cut in the header", buona.substr(0, 5), E::Troncata},
      {"bytes after the end", buona + "x", E::DatiDopoLaFine},
      {"a second frame after the first", buona + buona, E::DatiDopoLaFine},
      {"a dictionary", dizionario, E::NonSupportata},
      {"no content size", Cornice(d, senzaLunghezza), E::SenzaLunghezza},
      {"size over the cap", IntestazioneCornice(100'000'000, 23) + Blocco("x", true), E::TroppoGrande},
      {"a damaged block", alterata, E::Danneggiata},
      {"a block of the reserved kind", riservato, E::Danneggiata},
      {"content longer than declared",
       IntestazioneCornice(200000) + Blocco(centomila, false) + Blocco(centomila + "b", true), E::PiuLunga},
      {"a repeated byte past the declared size, and so past its window",
       IntestazioneCornice(1000) + BloccoRipetuto('r', 1001, true), E::Danneggiata},
      {"content shorter than declared", IntestazioneCornice(200000) + Blocco(centomila, true), E::Danneggiata},
      {"size at the cap, content short", IntestazioneCornice(99'999'999, 23) + Blocco("x", true), E::Danneggiata},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.cosa);
    const Espansione e = Espandi(k.cornice);
    EXPECT_FALSE(e.esito);
    EXPECT_EQ(e.esito.testo(), mq::DescriviErrore(k.errore));
    EXPECT_EQ(e.lunghezza, 0u);
    EXPECT_TRUE(e.contenuto.empty());
  }
  // Cut anywhere, the frame is refused and nothing is read past its end.
  for (std::size_t n = 4; n < buona.size(); n += n < 40 ? 1 : 997) {
    EXPECT_EQ(Espandi(buona.substr(0, n)).esito.testo(), mq::DescriviErrore(E::Troncata)) << n;
  }
}

// The content arrives in pieces of at most the memory's size, never past the declared
// size, whatever the channel is asked; the entry is read in pieces, never past its end.
TEST(Zstd, ScriveAPezziGrandiSenzaSuperareLaLunghezza) {
  const std::string d = Dati(1'000'000, 3);
  const std::string c = Cornice(d);
  struct Canale {
    std::string cornice, scritto;
    std::size_t letto = 0, pezzi = 0;
  } x{c, {}, 0, 0};
  const mq::CanaleZstd canale{&x,
                              [](void* p, unsigned char* buf, std::size_t n) {
                                auto& x = *static_cast<Canale*>(p);
                                if (n > x.cornice.size() - x.letto) return false;
                                std::memcpy(buf, x.cornice.data() + x.letto, n);
                                x.letto += n;
                                return true;
                              },
                              [](void* p, const unsigned char* buf, std::size_t n) {
                                auto& x = *static_cast<Canale*>(p);
                                EXPECT_LE(n, mq::MemoriaZstd::kUscita);
                                x.scritto.append(reinterpret_cast<const char*>(buf), n);
                                ++x.pezzi;
                                return true;
                              }};
  auto memoria = std::make_unique<mq::MemoriaZstd>();
  std::uint64_t n = 0;
  ASSERT_EQ(mq::EspandiZstd(c.size(), canale, *memoria, n), E::Nessuno);
  EXPECT_EQ(n, d.size());
  EXPECT_TRUE(x.scritto == d);
  EXPECT_EQ(x.letto, c.size());
  EXPECT_LE(x.pezzi, 2 * (d.size() / mq::MemoriaZstd::kUscita + 1));

  // The same memory again, for the next entry, as the stub uses it.
  Canale ancora{c, {}, 0, 0};
  ASSERT_EQ(mq::EspandiZstd(c.size(), {&ancora, canale.leggi, canale.scrivi}, *memoria, n), E::Nessuno);
  EXPECT_TRUE(ancora.scritto == d);

  // A channel that fails is told apart from a damaged frame.
  Canale corto{c.substr(0, 100), {}, 0, 0};
  EXPECT_EQ(mq::EspandiZstd(c.size(), {&corto, canale.leggi, canale.scrivi}, *memoria, n), E::Lettura);
  Canale pieno{c, {}, 0, 0};
  EXPECT_EQ(
      mq::EspandiZstd(c.size(), {&pieno, canale.leggi, [](void*, const unsigned char*, std::size_t) { return false; }},
                      *memoria, n),
      E::Scrittura);
}

// The wizard's check of its payload: a compressed player counts when it expands cleanly,
// and its length is the player's.
TEST(Zstd, IlCaricoConIlGiocatoreCompresso) {
  mq::CampoCostante s{};
  std::memcpy(s.marcatore, MQ_MARCATORE_S, mq::kLunghezzaMarcatore);
  std::memcpy(s.valore, "000000000000", mq::kLunghezzaValore);
  std::string testa(100, '\xAA');
  testa.append(reinterpret_cast<const char*>(&s), sizeof s);
  std::vector<unsigned char> stub(testa.begin(), testa.end());
  ASSERT_TRUE(mq::ScriviCostante(stub, MQ_MARCATORE_S, stub.size()));
  const std::string giocatore = Dati(100000);
  const auto carico = [&](const std::string& cornice) {
    mq::Intestazione h;
    mq::ScriviIntestazione(mq::kNomeGiocatore, cornice.size(), h);
    const std::string c = std::string(stub.begin(), stub.end()) + std::string(h.begin(), h.end()) + cornice;
    return std::vector<unsigned char>(c.begin(), c.end());
  };
  const auto buono = carico(Cornice(giocatore));
  std::uint64_t n = 0;
  EXPECT_TRUE(mq::VerificaCarico(buono, 50 + buono.size(), 50, buono.size(), &n));
  EXPECT_EQ(n, giocatore.size());
  std::string guasta = Cornice(giocatore);
  guasta[guasta.size() / 2] ^= 0x40;
  const auto cattivo = carico(guasta);
  EXPECT_FALSE(mq::VerificaCarico(cattivo, 50 + cattivo.size(), 50, cattivo.size()));
}

}  // namespace

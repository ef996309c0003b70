// Entries stored as LZ4 frames: the checksum, expanding what liblz4 writes byte for byte,
// and refusing every damaged or hostile frame with its own reason, never writing past a
// block or past the declared size.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Cartella.h"
#include "Cornici.h"
#include "CostanteBuild.h"
#include "Pacchetto.h"

namespace {

using prova::Cornice;
using prova::IntestazioneCornice;
using prova::OpzioniCornice;
using prova::Parola;
using E = mq::ErroreLz4;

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

TEST(Lz4, Xxh32ComeIlFormatoLoDefinisce) {
  const auto h = [](const std::string& t) {
    mq::Xxh32 x;
    x.Aggiungi(reinterpret_cast<const unsigned char*>(t.data()), t.size());
    return x.Valore();
  };
  EXPECT_EQ(h(""), 0x02CC5D05u);
  EXPECT_EQ(h("a"), 0x550D7456u);
  EXPECT_EQ(h("abc"), 0x32D153FFu);
  // In pieces of any length, the same as in one.
  const std::string d = Dati(1000);
  for (const std::size_t passo : {1u, 3u, 15u, 16u, 17u, 999u}) {
    mq::Xxh32 x;
    for (std::size_t i = 0; i < d.size(); i += passo)
      x.Aggiungi(reinterpret_cast<const unsigned char*>(d.data()) + i, std::min(passo, d.size() - i));
    EXPECT_EQ(x.Valore(), h(d)) << passo;
  }
}

// Every frame the packaging step can write, and the options it might come to use, expand
// to the very bytes (liblz4's own checksums agree with ours on the way).
TEST(Lz4, EspandeCioCheLiblz4Scrive) {
  for (const std::size_t n : {1u, 15u, 16u, 17u, 4000u, 65536u, 65537u, 300000u}) {
    const std::string d = Dati(n, static_cast<unsigned>(n));
    for (const bool blocchi : {false, true})
      for (const bool contenuto : {false, true}) {
        SCOPED_TRACE(testing::Message() << n << " bytes, block checksums " << blocchi << ", content " << contenuto);
        OpzioniCornice o;
        o.checksumBlocchi = blocchi;
        o.checksumContenuto = contenuto;
        const std::string c = Cornice(d, o);
        ASSERT_TRUE(mq::InizioLz4(prova::InByte(c).data(), c.size()));
        const Espansione e = Espandi(c);
        ASSERT_TRUE(e.esito) << e.esito.testo();
        EXPECT_EQ(e.lunghezza, n);
        EXPECT_TRUE(e.contenuto == d);
      }
  }
  // Noise alone: the blocks are stored as they are.
  std::string rumore(200000, '\0');
  std::mt19937 g(7);
  for (char& ch : rumore) ch = static_cast<char>(g());
  EXPECT_TRUE(Espandi(Cornice(rumore)).contenuto == rumore);
  // Data that do not begin with the magic number are the content themselves.
  const Espansione crudo = Espandi("\177ELF");
  EXPECT_TRUE(crudo.esito);
  EXPECT_EQ(crudo.contenuto, "\177ELF");
}

// A block of one literal and a match that repeats it `copia` times (plus 4).
std::string BloccoConCopia(std::size_t copia) {
  std::string b = copia >= 15 ? std::string(1, '\x1F') : std::string(1, static_cast<char>(0x10 | copia));
  b += 'x';
  b += Parola(1).substr(0, 2);  // offset 1
  if (copia >= 15) {
    std::size_t resto = copia - 15;
    for (; resto >= 255; resto -= 255) b += '\xFF';
    b += static_cast<char>(resto);
  }
  b += '\x50';  // the last sequence: five literals
  b += "yyyyy";
  return b;
}

std::string Blocco(const std::string& b) { return Parola(static_cast<std::uint32_t>(b.size())) + b; }

TEST(Lz4, RifiutaOgniCorniceDifettosa) {
  const std::string d = Dati(150000);
  const std::string buona = Cornice(d);
  OpzioniCornice senzaChecksum;
  senzaChecksum.checksumContenuto = false;
  std::string checksum = buona;
  checksum[checksum.size() - 1] ^= 1;
  std::string intestazione = buona;
  intestazione[6] ^= 1;  // a byte of the content size: the header's checksum no longer matches
  OpzioniCornice collegati, grandi, senzaLunghezza, checksumBlocchi;
  collegati.modo = LZ4F_blockLinked;
  grandi.blocco = LZ4F_max256KB;
  senzaLunghezza.lunghezza = false;
  checksumBlocchi.checksumBlocchi = true;
  std::string bloccoAlterato = Cornice(d, checksumBlocchi);
  bloccoAlterato[40] ^= 1;
  // 70,004 bytes from a block of a few: more than a block may hold.
  const std::string lungo = BloccoConCopia(70000 - 10);

  struct Caso {
    const char* cosa;
    std::string cornice;
    E errore;
  } casi[] = {
      {"content checksum wrong", checksum, E::Checksum},
      {"header checksum wrong", intestazione, E::Intestazione},
      {"block checksum wrong", bloccoAlterato, E::ChecksumBlocco},
      {"cut in a block", buona.substr(0, buona.size() / 2), E::Troncata},
      {"cut before the checksum", buona.substr(0, buona.size() - 2), E::Troncata},
      {"cut in the header", buona.substr(0, 9), E::Troncata},
      {"bytes after the end", buona + "x", E::DatiDopoLaFine},
      {"size over the cap",
       IntestazioneCornice(100'000'000, senzaChecksum) + Blocco(std::string("\x50zzzzz")) + Parola(0), E::TroppoGrande},
      {"size at the cap, content short", IntestazioneCornice(99'999'999, senzaChecksum) + Parola(0), E::PiuCorta},
      {"no content size", Cornice(d, senzaLunghezza), E::SenzaLunghezza},
      {"linked blocks", Cornice(d, collegati), E::NonSupportata},
      {"256 KiB blocks", Cornice(d, grandi), E::NonSupportata},
      {"a block's size over 64 KiB",
       IntestazioneCornice(200000, senzaChecksum) + Parola(65537) + std::string(65537, 'a') + Parola(0),
       E::BloccoTroppoGrande},
      {"a stored block over 64 KiB",
       IntestazioneCornice(200000, senzaChecksum) + Parola(0x80000000u | 65537) + std::string(65537, 'a') + Parola(0),
       E::BloccoTroppoGrande},
      {"a block expanding past 64 KiB", IntestazioneCornice(200000, senzaChecksum) + Blocco(lungo) + Parola(0),
       E::BloccoTroppoGrande},
      {"a block expanding past the declared size",
       IntestazioneCornice(1000, senzaChecksum) + Blocco(BloccoConCopia(2000)) + Parola(0), E::PiuLunga},
      {"a stored block past the declared size",
       IntestazioneCornice(3, senzaChecksum) + Parola(0x80000004u) + "abcd" + Parola(0), E::PiuLunga},
      {"offset 0", IntestazioneCornice(100, senzaChecksum) + Blocco(std::string("\x11x\0\0\x50yyyyy", 10)) + Parola(0),
       E::BloccoDanneggiato},
      {"offset before the block",
       IntestazioneCornice(100, senzaChecksum) + Blocco(std::string("\x11x\2\0\x50yyyyy", 10)) + Parola(0),
       E::BloccoDanneggiato},
      {"literals past the block", IntestazioneCornice(100, senzaChecksum) + Blocco("\x50yy") + Parola(0),
       E::BloccoDanneggiato},
      {"ends after a match", IntestazioneCornice(100, senzaChecksum) + Blocco(std::string("\x11x\1\0", 4)) + Parola(0),
       E::BloccoDanneggiato},
      {"a length that never ends", IntestazioneCornice(200000, senzaChecksum) + Blocco("\xF0\xFF\xFF") + Parola(0),
       E::BloccoDanneggiato},
      {"content longer than declared",
       IntestazioneCornice(d.size() - 1, senzaChecksum) + Cornice(d, senzaChecksum).substr(15), E::PiuLunga},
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

// Never more than a block at a time past the declared size, and never a block past 64 KiB
// whatever the channel is asked: the content arrives in pieces of at most the memory's
// size, each only after the block it holds has been checked.
TEST(Lz4, ScriveAPezziGrandiSenzaSuperareLaLunghezza) {
  const std::string d = Dati(1'000'000, 3);
  const std::string c = Cornice(d);
  struct Canale {
    std::string cornice, scritto;
    std::size_t letto = 0, pezzi = 0;
  } x{c, {}, 0, 0};
  const mq::CanaleLz4 canale{&x,
                             [](void* p, unsigned char* buf, std::size_t n) {
                               auto& x = *static_cast<Canale*>(p);
                               if (n > x.cornice.size() - x.letto) return false;
                               std::memcpy(buf, x.cornice.data() + x.letto, n);
                               x.letto += n;
                               return true;
                             },
                             [](void* p, const unsigned char* buf, std::size_t n) {
                               auto& x = *static_cast<Canale*>(p);
                               EXPECT_LE(n, mq::MemoriaLz4::kUscita);
                               x.scritto.append(reinterpret_cast<const char*>(buf), n);
                               ++x.pezzi;
                               return true;
                             }};
  auto memoria = std::make_unique<mq::MemoriaLz4>();
  std::uint64_t n = 0;
  ASSERT_EQ(mq::EspandiLz4(c.size(), canale, *memoria, n), E::Nessuno);
  EXPECT_EQ(n, d.size());
  EXPECT_TRUE(x.scritto == d);
  EXPECT_EQ(x.letto, c.size());
  EXPECT_LE(x.pezzi, d.size() / (mq::MemoriaLz4::kUscita - mq::kBloccoLz4) + 1);

  // A channel that fails is told apart from a damaged frame.
  Canale corto{c.substr(0, 100), {}, 0, 0};
  EXPECT_EQ(mq::EspandiLz4(c.size(), {&corto, canale.leggi, canale.scrivi}, *memoria, n), E::Lettura);
  Canale pieno{c, {}, 0, 0};
  EXPECT_EQ(
      mq::EspandiLz4(c.size(), {&pieno, canale.leggi, [](void*, const unsigned char*, std::size_t) { return false; }},
                     *memoria, n),
      E::Scrittura);
}

// The wizard's check of its payload: a compressed player counts when it expands cleanly,
// and its length is the player's.
TEST(Lz4, IlCaricoConIlGiocatoreCompresso) {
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

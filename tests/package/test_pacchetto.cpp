// Entry headers, the strict package reading and the build-written constants.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Cartella.h"
#include "CostanteBuild.h"
#include "Pacchetto.h"

namespace {

// Copies the header's 20 bytes into a string so it can be compared with a literal.
std::string Testo(const mq::Intestazione& h) { return std::string(h.begin(), h.end()); }

// Builds a header from a literal that must be exactly the header's size; a different size is
// reported as a failure.
mq::Intestazione Da(const std::string& t) {
  mq::Intestazione h;
  EXPECT_EQ(t.size(), h.size()) << t;
  std::memcpy(h.data(), t.data(), h.size());
  return h;
}

// A header is a 12-byte name followed by an 8-byte decimal length, each padded with blanks. Names
// longer than 12 are cut, so "abcdefghijklmnop" keeps "abcdefghijkl".
TEST(Intestazione, ScriveNomeELunghezzaRiempitiDiBlank) {
  struct Caso {
    std::string nome;
    std::uint64_t lunghezza;
    std::string atteso;
  } casi[] = {
      {"Puzzle.exe", 160768, "Puzzle.exe  160768  "},
      {"matrix.gif", 0, "matrix.gif  0       "},
      {"abcdefghijkl", 99999999, "abcdefghijkl99999999"},
      {"abcdefghijklmnop", 12345678, "abcdefghijkl12345678"},  // cut to 12
      {"m", 8000, "m           8000    "},
  };
  for (const auto& c : casi) {
    mq::Intestazione h;
    ASSERT_TRUE(mq::ScriviIntestazione(c.nome, c.lunghezza, h)) << c.nome;
    EXPECT_EQ(Testo(h), c.atteso);
  }
}

// 100,000,000 needs nine digits, one more than the length field holds. A refused write leaves the
// header exactly as it was.
TEST(Intestazione, RifiutaNoveCifre) {
  mq::Intestazione h = Da("untouched           ");
  EXPECT_FALSE(mq::ScriviIntestazione("x", 100'000'000, h));
  EXPECT_FALSE(mq::ScriviIntestazione("x", ~std::uint64_t{0}, h));
  EXPECT_EQ(Testo(h), "untouched           ");
}

// What the user reads about a picture too large names the format's own limit, as Italian writes it.
TEST(Intestazione, IlLimiteDettoAllUtenteEQuelloDelFormato) {
  // Puts a dot every three digits counting from the right: for 99999999 the dots go in at index 5
  // and then index 2, giving "99.999.999".
  std::string cifre = std::to_string(mq::kLunghezzaMassima);
  for (std::size_t i = cifre.size(); i > 3; i -= 3) cifre.insert(i - 3, ".");
  const std::string limite = " è troppo grande: il puzzle può contenere al massimo " + cifre + " byte";
  EXPECT_EQ(mq::ImmagineTroppoGrande("Mare.jpg"), "l'immagine Mare.jpg" + limite);
  // Without a file name, the message has no name and no extra space.
  EXPECT_EQ(mq::ImmagineTroppoGrande(), "l'immagine" + limite);
}

// The lenient reader ends the name at its first blank. It reads the length after leading blanks or
// tabs, accepts a sign, and stops at the first non-digit; with no digits the length is 0.
TEST(Intestazione, RegolaDelLettore) {
  struct Caso {
    std::string campi;  // 20 bytes
    std::string nome;
    std::int64_t lunghezza;
  } casi[] = {
      {"Puzzle.exe  160768  ", "Puzzle.exe", 160768},
      {"abcdefghijkl12345678", "abcdefghijkl", 12345678},
      {"a b         0       ", "a", 0},
      {"x             42    ", "x", 42},   // leading blanks
      {"x           \t\t7     ", "x", 7},  // leading tabs
      {"x           +15     ", "x", 15},
      {"x           -15     ", "x", -15},
      {"x           12 34   ", "x", 12},  // stops at the padding
      {"x           12ab    ", "x", 12},
      {"x                   ", "x", 0},  // no digits
      {"            5       ", "", 5},
  };
  for (const auto& c : casi) {
    const auto h = Da(c.campi);
    EXPECT_EQ(mq::NomeDaCampo(std::span<const char, 12>(h.data(), 12)), c.nome) << c.campi;
    EXPECT_EQ(mq::LunghezzaDaCampo(std::span<const char, 8>(h.data() + 12, 8)), c.lunghezza) << c.campi;
  }
}

// The strict check refuses what the lenient reader accepts. The name may not be empty, ".", "..",
// contain '/', '\\', ':' or NUL, or have text after its first blank. The length must start the
// field and be unsigned digits followed by blanks only. It must also not exceed restanti, so 6
// against 5 is DatiTroncati.
TEST(Intestazione, ControlloSeveroDelloStub) {
  using E = mq::ErrorePacchetto;
  struct Caso {
    std::string campi;
    std::uint64_t restanti;
    E atteso;
  } casi[] = {
      {"Puzzle.exe  160768  ", 160768, E::Nessuno},
      {"abcdefghijkl99999999", 99999999, E::Nessuno},
      {"matrix.gif  0       ", 0, E::Nessuno},
      {"            5       ", 5, E::NomeNonValido},  // empty
      {".           5       ", 5, E::NomeNonValido},
      {"..          5       ", 5, E::NomeNonValido},
      {"../etc/x    5       ", 5, E::NomeNonValido},
      {"a/b         5       ", 5, E::NomeNonValido},
      // Windows takes '\\' for a folder and "c:" for a drive (or a file's stream).
      {"..\\evil     5       ", 5, E::NomeNonValido},
      {"a\\b         5       ", 5, E::NomeNonValido},
      {"c:evil      5       ", 5, E::NomeNonValido},
      {std::string("ab\0c        5       ", 20), 5, E::NomeNonValido},
      {"a b         5       ", 5, E::NomeNonValido},  // text after the name's end
      {"x                   ", 5, E::LunghezzaNonValida},
      {"x            5      ", 5, E::LunghezzaNonValida},
      {"x           +5      ", 5, E::LunghezzaNonValida},
      {"x           -5      ", 5, E::LunghezzaNonValida},
      {"x           5x      ", 5, E::LunghezzaNonValida},
      {"x           5 5     ", 5, E::LunghezzaNonValida},
      {"x           6       ", 5, E::DatiTroncati},
      {"x           99999999", 99999998, E::DatiTroncati},
  };
  for (const auto& c : casi) {
    std::string_view nome;
    std::uint64_t n = 0;
    EXPECT_EQ(mq::ControllaIntestazione(Da(c.campi), c.restanti, nome, n), c.atteso) << c.campi;
  }
  std::string_view nome;
  std::uint64_t n = 0;
  // The returned name is a view into h, so it stays valid only while h lives.
  const auto h = Da("abcdefghijkl8001    ");  // the name points into the header
  ASSERT_EQ(mq::ControllaIntestazione(h, 9000, nome, n), E::Nessuno);
  EXPECT_EQ(nome, "abcdefghijkl");
  EXPECT_EQ(n, 8001u);
}

// Reading starts at the given offset, just past the 4-byte stub. Each entry is a 20-byte header
// followed by its data, and inizio is the data's absolute offset: 4 + 20 = 24 for the first entry.
TEST(Elenco, LeggeOgniVoceDaS) {
  const std::string stub = "STUB";
  const auto f = prova::InByte(stub + "Puzzle.exe  3       abc" + "matrix.JPG  0       " + "abcdefghijkl2       zz");
  const auto e = mq::LeggiElenco(f, stub.size());
  ASSERT_TRUE(e.esito) << e.esito.testo();
  ASSERT_EQ(e.voci.size(), 3u);
  EXPECT_EQ(e.voci[0].nome, "Puzzle.exe");
  EXPECT_EQ(e.voci[0].inizio, 24u);
  EXPECT_EQ(e.voci[0].lunghezza, 3u);
  EXPECT_EQ(e.voci[1].nome, "matrix.JPG");
  EXPECT_EQ(e.voci[1].lunghezza, 0u);
  EXPECT_EQ(e.voci[2].nome, "abcdefghijkl");
  EXPECT_EQ(e.voci[2].inizio, f.size() - 2);
  // A stub followed by nothing is an empty list.
  EXPECT_TRUE(mq::LeggiElenco(prova::InByte(stub), stub.size()).voci.empty());
}

// posizioneErrore is the offset of the failing entry's header: 27, which is 4 + 23, for any fault
// in the second entry, and 4 when the first entry's data are short.
TEST(Elenco, FermaIPacchettiDifettosi) {
  using E = mq::ErrorePacchetto;
  const std::string buona = "Puzzle.exe  3       abc";
  struct Caso {
    std::string dopo;
    E atteso;
    std::uint64_t dove;
  } casi[] = {
      {buona + "Puzzle.exe  1       x", E::NomeRipetuto, 27},
      {buona + "matrix.jpg  10      short", E::DatiTroncati, 27},
      {buona + "matrix.jpg  1", E::IntestazioneTroncata, 27},
      {buona + "matrix.jpg  ", E::IntestazioneTroncata, 27},
      {buona + "matrix.jpg  1      ", E::IntestazioneTroncata, 27},
      {"Puzzle.exe  4       abc", E::DatiTroncati, 4},
      {buona + "..          0       ", E::NomeNonValido, 27},
  };
  for (const auto& c : casi) {
    const auto e = mq::LeggiElenco(prova::InByte("STUB" + c.dopo), 4);
    EXPECT_FALSE(e.esito) << c.dopo;
    EXPECT_EQ(e.esito.testo(), mq::DescriviErrore(c.atteso)) << c.dopo;
    EXPECT_EQ(e.posizioneErrore, c.dove) << c.dopo;
  }
  // A starting offset past the end of a 4-byte file counts as a truncated header.
  EXPECT_EQ(mq::LeggiElenco(prova::InByte("STUB"), 5).esito.testo(), mq::DescriviErrore(E::IntestazioneTroncata));
}

// The package format: with fewer than 12 bytes left for a name the list simply ends.
TEST(Elenco, MenoDi12ByteChiudonoLElenco) {
  const std::string buona = "Puzzle.exe  3       abc";
  // Fewer than 12 bytes after the last entry end the list cleanly and are counted in avanzo; 12 to
  // 19 bytes are a truncated header instead.
  for (const std::string dopo : {"", "m", "matrix.jpg ", "12345678901"}) {
    const auto e = mq::LeggiElenco(prova::InByte("STUB" + buona + dopo), 4);
    EXPECT_TRUE(e.esito) << dopo << ": " << e.esito.testo();
    EXPECT_EQ(e.voci.size(), 1u) << dopo;
    EXPECT_EQ(e.avanzo, dopo.size()) << dopo;
  }
  EXPECT_TRUE(mq::FineElenco(0));
  EXPECT_TRUE(mq::FineElenco(11));
  EXPECT_FALSE(mq::FineElenco(12));
  // A payload is exactly the stub and the player: bytes after it are not a payload.
  std::string carico = "STUB";
  mq::CampoCostante s{};
  std::memcpy(s.marcatore, MQ_MARCATORE_S, mq::kLunghezzaMarcatore);
  // S holds 32, the length of everything before the player's entry.
  std::memcpy(s.valore, "000000000032", mq::kLunghezzaValore);
  carico.append(reinterpret_cast<const char*>(&s), sizeof s);
  carico += "Puzzle.exe  3       abc";
  ASSERT_EQ(carico.size(), 4 + sizeof s + 23);
  std::uint64_t giocatore = 0;
  // The arguments are the bytes, the file size, P and L; the check passes only when the file size
  // is exactly P + L. On success the player's entry length, 3, is returned.
  EXPECT_TRUE(mq::VerificaCarico(prova::InByte(carico), 100 + carico.size(), 100, carico.size(), &giocatore));
  EXPECT_EQ(giocatore, 3u);
  EXPECT_FALSE(mq::VerificaCarico(prova::InByte(carico + "x"), 101 + carico.size(), 100, carico.size() + 1));
}

// A program image holding the fields as the compiler lays them out.
std::vector<unsigned char> Immagine(std::initializer_list<const char*> marcatori) {
  // Puts 100 filler bytes first and 7 bytes of 0x55 after each field, so the fields sit apart
  // inside other data.
  std::vector<unsigned char> f(100, 0xAA);
  for (const char* m : marcatori) {
    mq::CampoCostante c{};
    std::memcpy(c.marcatore, m, mq::kLunghezzaMarcatore);
    // Eleven '?' plus the literal's NUL fill the 12-byte value; a value that is not all digits
    // reads as absent.
    std::memcpy(c.valore, "???????????", 12);
    const auto* b = reinterpret_cast<const unsigned char*>(&c);
    f.insert(f.end(), b, b + sizeof c);
    f.insert(f.end(), 7, 0x55);
  }
  return f;
}

// Writes happen in place and keep the image's size, with at most 12 digits. A missing marker makes
// the write fail, and so does a marker found twice; a doubled marker also reads as absent.
TEST(CostanteBuild, ScriveELeggeNelCampo) {
  auto f = Immagine({MQ_MARCATORE_P, MQ_MARCATORE_L});
  const auto prima = f.size();
  EXPECT_FALSE(mq::TrovaCostante(f, MQ_MARCATORE_P).has_value());  // still the placeholder
  ASSERT_TRUE(mq::ScriviCostante(f, MQ_MARCATORE_P, 53760));
  ASSERT_TRUE(mq::ScriviCostante(f, MQ_MARCATORE_L, 999'999'999'999));
  EXPECT_EQ(f.size(), prima);
  EXPECT_EQ(mq::TrovaCostante(f, MQ_MARCATORE_P), 53760u);
  EXPECT_EQ(mq::TrovaCostante(f, MQ_MARCATORE_L), 999'999'999'999u);
  EXPECT_FALSE(mq::ScriviCostante(f, MQ_MARCATORE_L, 1'000'000'000'000));  // 13 digits
  EXPECT_FALSE(mq::ScriviCostante(f, MQ_MARCATORE_S, 1));                  // no such field

  auto doppio = Immagine({MQ_MARCATORE_S, MQ_MARCATORE_S});
  EXPECT_FALSE(mq::ScriviCostante(doppio, MQ_MARCATORE_S, 1));
  EXPECT_FALSE(mq::TrovaCostante(doppio, MQ_MARCATORE_S).has_value());
}

TEST(CostanteBuild, LettaInMemoriaDalCampoScritto) {
  // The field is read as the running program would read it from its own memory: the placeholder
  // reads as absent, and once digits are written it reads 5936.
  volatile mq::CampoCostante c = {MQ_MARCATORE_S, "???????????"};
  EXPECT_FALSE(mq::LeggiCostante(c).has_value());
  const char v[] = "000000005936";
  // Copied byte by byte because memcpy cannot take a pointer to volatile.
  for (std::size_t i = 0; i < 12; ++i) c.valore[i] = v[i];
  EXPECT_EQ(mq::LeggiCostante(c), 5936u);
}

// The payload passes only when the file size equals P + L and the payload is exactly the stub plus
// one entry with the expected name. S must also equal the stub's length.
TEST(CostanteBuild, VerificaIlCaricoControIlFile) {
  // A stub image with its S field, then the player's entry.
  auto stub = Immagine({MQ_MARCATORE_S});
  ASSERT_TRUE(mq::ScriviCostante(stub, MQ_MARCATORE_S, stub.size()));
  auto carico = stub;
  const auto voce = prova::InByte("Puzzle.exe  5       PLAYR");
  carico.insert(carico.end(), voce.begin(), voce.end());
  const std::uint64_t p = 1000, l = carico.size();
  std::uint64_t giocatore = 0;
  EXPECT_TRUE(mq::VerificaCarico(carico, p + l, p, l, &giocatore));
  EXPECT_EQ(giocatore, 5u);
  EXPECT_FALSE(mq::VerificaCarico(carico, p + l + 1, p, l));  // file longer than P + L
  EXPECT_FALSE(mq::VerificaCarico(carico, p + l, p, l - 1));

  auto due = carico;
  const auto altra = prova::InByte("matrix.jpg  0       ");
  due.insert(due.end(), altra.begin(), altra.end());
  EXPECT_FALSE(mq::VerificaCarico(due, p + due.size(), p, due.size()));  // not the payload alone

  auto altroNome = carico;
  // stub.size() is the offset of the entry's first name byte.
  altroNome[stub.size()] = 'Q';
  EXPECT_FALSE(mq::VerificaCarico(altroNome, p + l, p, l));

  auto sSbagliato = carico;
  // S is one less than the stub's real length.
  ASSERT_TRUE(mq::ScriviCostante(sSbagliato, MQ_MARCATORE_S, stub.size() - 1));
  EXPECT_FALSE(mq::VerificaCarico(sSbagliato, p + l, p, l));
}

}  // namespace

// The texts in the user's language: which language a setting names, and the catalogue reader
// on catalogues compiled by msgfmt and on damaged ones.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Lingua.h"

namespace {

// Reads the whole catalogue from MQ_MO_DIR in binary; if the file cannot be opened the stream
// yields nothing and the vector comes back empty, which the callers check with
// ASSERT_FALSE(mo.empty()).
std::vector<unsigned char> Leggi(const std::string& nome) {
  std::ifstream f(std::string(MQ_MO_DIR) + "/" + nome, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// The language code is the part before any '_', '.' or '@', so region, codeset and modifier are
// dropped; "C", "C.UTF-8", "POSIX" and the empty setting all name no language and give "".
TEST(Lingua, CodiceDaUnaImpostazione) {
  const struct {
    const char* impostazione;
    const char* codice;
  } casi[] = {{"en_GB.UTF-8", "en"}, {"it_IT", "it"}, {"de", "de"}, {"fr.UTF-8", "fr"}, {"sr@latin", "sr"}, {"C", ""},
              {"C.UTF-8", ""},       {"POSIX", ""},   {"", ""}};
  for (const auto& c : casi) EXPECT_EQ(mq::CodiceLingua(c.impostazione), c.codice) << c.impostazione;
}

// Precedence shown by the cases: LANGUAGE, then LC_ALL, then LC_MESSAGES, then LANG. LANGUAGE is a
// colon-separated list whose first non-empty item counts, so ":en_GB" gives "en"; with LC_ALL set
// to "C", LANGUAGE is ignored and the result is "".
TEST(Lingua, LaPrimaVariabileImpostataVince) {
  const struct {
    const char *language, *lcAll, *lcMessages, *lang, *attesa;
  } casi[] = {
      {nullptr, nullptr, nullptr, "en_US.UTF-8", "en"},
      {nullptr, nullptr, "en_US.UTF-8", "it_IT.UTF-8", "en"},
      {nullptr, "it_IT.UTF-8", "en_US.UTF-8", "en_US.UTF-8", "it"},
      {"fr:en", nullptr, nullptr, "it_IT.UTF-8", "fr"},
      {":en_GB", nullptr, nullptr, "it_IT.UTF-8", "en"},
      {"en", "C", nullptr, nullptr, ""},  // LANGUAGE is not read under the "C" locale
      {nullptr, nullptr, nullptr, nullptr, ""},
  };
  for (const auto& c : casi) {
    // A null value removes the variable, so each case starts from exactly the four variables it
    // lists and nothing is left over from the previous case.
    const auto imposta = [](const char* nome, const char* valore) {
      if (valore) {
        setenv(nome, valore, 1);
      } else {
        unsetenv(nome);
      }
    };
    imposta("LANGUAGE", c.language);
    imposta("LC_ALL", c.lcAll);
    imposta("LC_MESSAGES", c.lcMessages);
    imposta("LANG", c.lang);
    EXPECT_EQ(mq::LinguaDellUtente(), c.attesa) << (c.lang ? c.lang : "-");
  }
}

// The two files hold the same catalogue written in little- and big-endian byte order. Cerca
// matches whole texts only, so the prefix "Nuovo" and the longer "Nuovo gioco!" both give nullptr.
TEST(Lingua, CatalogoInEntrambiGliOrdiniDiByte) {
  for (const char* nome : {"prova-little.mo", "prova-big.mo"}) {
    const auto mo = Leggi(nome);
    ASSERT_FALSE(mo.empty()) << nome;
    const mq::Catalogo c(mo);
    EXPECT_EQ(c.Voci(), 4u) << nome;  // the header and three translated texts
    EXPECT_STREQ(c.Cerca("&Gioca!"), "&Play!");
    EXPECT_STREQ(c.Cerca("Il file %s è stato creato!"), "The file %s was created!");
    EXPECT_STREQ(c.Cerca("Nuovo gioco"), "New game");
    EXPECT_EQ(c.Cerca("Tempo"), nullptr);  // left untranslated: msgfmt leaves it out
    EXPECT_EQ(c.Cerca("Nuovo"), nullptr);
    EXPECT_EQ(c.Cerca("Nuovo gioco!"), nullptr);
  }
}

// Each damaged copy must load with zero entries: empty, 19 bytes, a changed magic number, major
// revision 2, or an entry count pushed far past the file's size.
TEST(Lingua, UnCatalogoGuastoERestaVuoto) {
  const auto buono = Leggi("prova-little.mo");
  std::vector<std::vector<unsigned char>> guasti;
  guasti.push_back({});
  guasti.emplace_back(buono.begin(), buono.begin() + 19);  // shorter than the header
  auto magico = buono;
  magico[0] ^= 1;
  guasti.push_back(magico);
  auto revisione = buono;
  revisione[6] = 2;  // major revision 2
  guasti.push_back(revisione);
  auto troppe = buono;
  troppe[11] = 0x7f;  // more entries than the file can hold
  guasti.push_back(troppe);
  for (const auto& g : guasti) EXPECT_EQ(mq::Catalogo(g).Voci(), 0u);

  // A string that runs past the end of the file, or lacks its NUL, is never returned.
  for (std::size_t taglio = 20; taglio < buono.size(); ++taglio) {
    // The cast to long is for the iterator arithmetic.
    const std::vector<unsigned char> corto(buono.begin(), buono.begin() + static_cast<long>(taglio));
    const mq::Catalogo c(corto);
    for (const char* t : {"&Gioca!", "Nuovo gioco", "Il file %s è stato creato!"}) {
      // A cut catalogue may still find a text, but the whole string up to its NUL must lie inside
      // the cut buffer.
      if (const char* trovato = c.Cerca(t)) {
        const auto* inizio = reinterpret_cast<const unsigned char*>(trovato);
        ASSERT_GE(inizio, corto.data());
        ASSERT_LT(inizio + std::strlen(trovato), corto.data() + corto.size());
      }
    }
  }
}

std::vector<unsigned char> catalogoInglese;
// The finder handed to ImpostaLingua maps only "en.mo" to the loaded catalogue and gives an empty
// span for any other name, so catalogoInglese must be filled before ImpostaLingua runs.
std::span<const unsigned char> TrovaProva(std::string_view nomeFile) {
  if (nomeFile == "en.mo") return catalogoInglese;
  return {};
}

TEST(Lingua, TrSegueLaLinguaScelta) {
  catalogoInglese = Leggi("prova-little.mo");
  const struct {
    const char* lingua;
    const char* attuale;
    const char* gioca;
  } casi[] = {{"en", "en", "&Play!"}, {"it", "it", "&Gioca!"}, {"de", "it", "&Gioca!"}};
  for (const auto& c : casi) {
    mq::ImpostaLingua(TrovaProva, c.lingua);
    EXPECT_EQ(mq::LinguaAttuale(), c.attuale) << c.lingua;
    EXPECT_STREQ(mq::Tr("&Gioca!"), c.gioca) << c.lingua;
    EXPECT_STREQ(mq::Tr("Testo senza traduzione"), "Testo senza traduzione");
    EXPECT_STREQ(mq::Tr(""), "");
  }
  setenv("LANG", "en_IE.UTF-8", 1);
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  unsetenv("LANGUAGE");
  // With no language passed, ImpostaLingua takes it from the environment; only LANG is set, so the
  // "en" catalogue is used.
  mq::ImpostaLingua(TrovaProva);
  EXPECT_STREQ(mq::Tr("Nuovo gioco"), "New game");
  // Leaves the process in Italian for any test that runs after this one.
  mq::ImpostaLingua(TrovaProva, "it");
}

}  // namespace

// The puzzle as a web page: the carried template with the picture written in, the checks on
// the picture, and a failed run that leaves nothing behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Cartella.h"
#include "Fixture.h"
#include "Pagina.h"

namespace {

using namespace mqtest;

// The bytes of a base64 text.
std::vector<unsigned char> DaBase64(std::string_view s) {
  const std::string k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<unsigned char> v;
  unsigned acc = 0;
  int bit = 0;
  for (char c : s) {
    if (c == '=') break;
    acc = (acc << 6) | static_cast<unsigned>(k.find(c));
    if ((bit += 6) >= 8) v.push_back(static_cast<unsigned char>(acc >> (bit -= 8)));
  }
  return v;
}

TEST(Pagina, IlModelloRiceveLImmagineNelSuoPosto) {
  const std::string modello = "<p>prima</p><img src=\"@@MQ-FIGURA@@\"><p>dopo</p>";
  struct Caso {
    std::vector<unsigned char> immagine;
    const char* tipo;
  } casi[] = {
      {Foto(70, 1), "image/bmp"},
      {{0xFF, 0xD8, 0xFF, 0xE0, 9}, "image/jpeg"},
      {{'G', 'I', 'F', '8', '9', 'a'}, "image/gif"},
      {{'G', 'I', 'F', '8', '9', 'a', 0}, "image/gif"},  // every remainder of three bytes
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.tipo);
    const std::string pagina = mq::ComponiPagina(modello, c.immagine);
    const std::string inizio = "<p>prima</p><img src=\"data:" + std::string(c.tipo) + ";base64,";
    ASSERT_EQ(pagina.rfind(inizio, 0), 0u) << pagina;
    const std::size_t fine = pagina.find('"', inizio.size());
    EXPECT_EQ(pagina.substr(fine), "\"><p>dopo</p>");
    EXPECT_EQ(DaBase64(pagina.substr(inizio.size(), fine - inizio.size())), c.immagine);
    EXPECT_EQ(mq::GrandezzaPagina(modello, c.immagine.size(), c.immagine), pagina.size());
  }
  EXPECT_EQ(mq::ComponiPagina("<p>nessun posto</p>", Foto(70, 1)), "");
}

TEST(Pagina, IlModelloPortatoDalProgramma) {
  const std::string_view m = mq::ModelloPagina();
  ASSERT_FALSE(m.empty());
  EXPECT_EQ(m.find("@@MQ-FIGURA@@"), m.rfind("@@MQ-FIGURA@@"));
  EXPECT_NE(m.find("Content-Security-Policy"), std::string_view::npos);
  EXPECT_NE(m.find("default-src 'none'"), std::string_view::npos);
}

class ScritturaPagina : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(radice / "out"); }
  static std::size_t Voci(const fs::path& d) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(d), fs::directory_iterator()));
  }
  prova::Cartella cartella;
  const fs::path radice = cartella.path;
};

TEST_F(ScritturaPagina, ScriveLaPaginaESostituisceQuellaVecchia) {
  const auto foto = Foto(3000, 2);
  Scrivi(radice / "Mare.bmp", foto);
  const fs::path pagina = radice / "out" / "Mare.html";
  Scrivi(pagina, Bytes(9, 1));
  ASSERT_TRUE(mq::CreaPagina((radice / "Mare.bmp").string(), pagina.string()));
  const auto scritta = Leggi(pagina);
  const std::string testo(scritta.begin(), scritta.end());
  EXPECT_EQ(testo, mq::ComponiPagina(mq::ModelloPagina(), foto));
  EXPECT_EQ(mq::GrandezzaPagina((radice / "Mare.bmp").string()), scritta.size());
  EXPECT_EQ(Voci(radice / "out"), 1u);
  struct stat st {};
  ASSERT_EQ(stat(pagina.c_str(), &st), 0);
  EXPECT_FALSE(st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) << "a page is a document";
}

TEST_F(ScritturaPagina, UnErroreDiceIlPercheENonLasciaNulla) {
  const fs::path out = radice / "out";
  Scrivi(radice / "Mare.bmp", Foto(3000, 2));
  Scrivi(radice / "rotta.jpg", Bytes(500, 3));
  const auto vecchia = Bytes(9, 1);
  Scrivi(out / "Mare.html", vecchia);
  struct Caso {
    const char* nome;
    fs::path immagine, pagina;
    std::uint64_t limite;
    std::string inizio;
  } casi[] = {
      {"missing picture", radice / "nessuna.jpg", out / "Mare.html", mq::kLunghezzaMassima,
       "Impossibile leggere " + (radice / "nessuna.jpg").string() + ", "},
      {"not a picture", radice / "rotta.jpg", out / "Mare.html", mq::kLunghezzaMassima,
       "Impossibile usare l'immagine " + (radice / "rotta.jpg").string() + ", "},
      {"over the limit", radice / "Mare.bmp", out / "Mare.html", 2999,
       "Impossibile creare " + (out / "Mare.html").string() + ", l'immagine " + (radice / "Mare.bmp").string() +
           " è troppo grande"},
      {"folder that is a file", radice / "Mare.bmp", radice / "Mare.bmp" / "Mare.html", mq::kLunghezzaMassima,
       "Impossibile creare " + (radice / "Mare.bmp" / "Mare.html").string() + ", "},
      {"name that is a folder", radice / "Mare.bmp", out, mq::kLunghezzaMassima, "Impossibile creare " + out.string() + ", "},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const mq::Esito e = mq::CreaPagina(c.immagine.string(), c.pagina.string(), mq::ModoImmagine::Originale, c.limite);
    EXPECT_FALSE(e);
    EXPECT_EQ(e.testo().rfind(c.inizio, 0), 0u) << e.testo();
    EXPECT_EQ(Leggi(out / "Mare.html"), vecchia);
    EXPECT_EQ(Voci(out), 1u);
  }
  if (geteuid() != 0) {
    fs::permissions(out, fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_FALSE(mq::CreaPagina((radice / "Mare.bmp").string(), (out / "Nuova.html").string()));
    EXPECT_EQ(Voci(out), 1u);
  }
}

}  // namespace

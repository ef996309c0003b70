// The puzzle as a web page: the carried template with the picture written in, the checks on
// the picture, and a failed run that leaves nothing behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Adattamento.h"
#include "Cartella.h"
#include "Fixture.h"
#include "Immagine.h"
#include "ImmagineScelta.h"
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

// The giver's message goes into the page's data as the base64 of its entry, wherever the data
// stand against the picture's place; a template without the message's place takes only a
// puzzle without a message.
TEST(Pagina, IlMessaggioNeiDatiDellaPagina) {
  const std::vector<unsigned char> immagine = {0xFF, 0xD8, 0xFF, 0xE0, 9};
  const mq::Dedica d{"</script><script>alert(\"x\")</script>\n\u05e9\u05dc\u05d5\u05dd & %s", "Anna"};
  const std::string dati = R"(<script type="application/json" id="mq-dati">{"dedica":"@@MQ-DEDICA@@","x":1}</script>)";
  const std::string figura = "<img src=\"@@MQ-FIGURA@@\">";
  for (const std::string& modello : {figura + dati, dati + figura}) {
    SCOPED_TRACE(modello);
    for (const mq::Dedica& dedica : {d, mq::Dedica{}}) {
      const std::string pagina = mq::ComponiPagina(modello, immagine, 0, dedica);
      EXPECT_EQ(mq::GrandezzaPagina(modello, immagine.size(), immagine, 0, dedica), pagina.size());
      EXPECT_NE(pagina.find("<img src=\"data:image/jpeg;base64,/9j/4Ak=\">"), std::string::npos) << pagina;
      const std::string campo = "{\"dedica\":\"";
      const std::size_t inizio = pagina.find(campo);
      ASSERT_NE(inizio, std::string::npos) << pagina;
      const std::size_t fine = pagina.find('"', inizio + campo.size());
      EXPECT_EQ(pagina.substr(fine, 7), "\",\"x\":1");
      const auto letti = DaBase64(pagina.substr(inizio + campo.size(), fine - inizio - campo.size()));
      EXPECT_EQ(std::string(letti.begin(), letti.end()), mq::VoceDedica(dedica));
      EXPECT_EQ(pagina.find("@@"), std::string::npos);
    }
  }
  EXPECT_EQ(mq::ComponiPagina(figura, immagine, 0, d), "");
  EXPECT_EQ(mq::ComponiPagina(figura, immagine), mq::ComponiPagina(figura, immagine, 0, mq::Dedica{}));
  EXPECT_NE(mq::ComponiPagina(figura, immagine), "");
}

// A JPEG segment: its marker, its length and `contenuto`.
prova::Byte Segmento(unsigned char marcatore, std::string_view contenuto) {
  const std::size_t n = contenuto.size() + 2;
  std::string s = {'\xFF', static_cast<char>(marcatore), static_cast<char>(n >> 8), static_cast<char>(n & 0xFF)};
  return prova::InByte(s.append(contenuto));
}
// The bytes with `parte` put in at `dove` (from the end when negative).
prova::Byte Con(prova::Byte b, const prova::Byte& parte, std::ptrdiff_t dove = 2) {
  b.insert(dove < 0 ? b.end() + dove : b.begin() + dove, parte.begin(), parte.end());
  return b;
}
// The same segment as a comment.
prova::Byte Commento(prova::Byte s) {
  s[1] = 0xFE;
  return s;
}

// What would make a browser turn the picture or change its colours is hidden from it; the pixels,
// the length and everything else stay.
TEST(Pagina, LaFiguraSenzaCioCheUnBrowserCambierebbe) {
  prova::Cartella d;
  prova::ScriviJpeg(d / "f.jpg", 24, 16, [](int x, int y) {
    return mq::Colore{static_cast<unsigned char>(x * 10), static_cast<unsigned char>(y * 15), 90};
  });
  const prova::Byte jpeg = Leggi(d / "f.jpg");
  const prova::Byte exif = prova::SegmentoOrientamento(6, true);
  const prova::Byte xmp = Segmento(0xE1, std::string("http://ns.adobe.com/xap/1.0/\0<x tiff:Orientation='6'/>", 54));
  const prova::Byte icc = Segmento(0xE2, std::string("ICC_PROFILE\0\1\1mntrRGB XYZ ", 26));
  const prova::Byte mpf = Segmento(0xE2, std::string("MPF\0II*\0", 8));
  const struct {
    const char* nome;
    prova::Byte prima, dopo;
  } casi[] = {
      {"Exif orientation", Con(jpeg, exif), Con(jpeg, Commento(exif))},
      {"XMP", Con(jpeg, xmp), Con(jpeg, Commento(xmp))},
      {"colour profile", Con(jpeg, icc), Con(jpeg, Commento(icc))},
      {"all three", Con(Con(Con(jpeg, icc), xmp), exif),
       Con(Con(Con(jpeg, Commento(icc)), Commento(xmp)), Commento(exif))},
      {"another APP2 block", Con(jpeg, mpf), Con(jpeg, mpf)},
      {"after fill and stray bytes", Con(jpeg, Con(exif, {0x12, 0xFF, 0xFF}, 0)),
       Con(jpeg, Con(Commento(exif), {0x12, 0xFF, 0xFF}, 0))},
      {"after the picture's data", Con(jpeg, exif, -2), Con(jpeg, exif, -2)},
      {"a block longer than the file", Con(jpeg, {0xFF, 0xE1, 0xFF, 0xF0}, -2),
       Con(jpeg, {0xFF, 0xE1, 0xFF, 0xF0}, -2)},
      {"cut inside a block",
       {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x20, 'E', 'x'},
       {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x20, 'E', 'x'}},
      {"a BMP", Foto(70, 1), Foto(70, 1)},
  };
  mq::Immagine attesa;
  ASSERT_TRUE(mq::CaricaRegione(jpeg, 360, 360, attesa));
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    prova::Byte b = c.prima;
    mq::NascondiMetadati(b);
    EXPECT_EQ(b, c.dopo);
    mq::Immagine letta;
    if (c.prima.size() > jpeg.size() && mq::CaricaRegione(c.prima, 360, 360, letta)) {
      ASSERT_TRUE(mq::CaricaRegione(b, 360, 360, letta));
      EXPECT_EQ(letta.rgb, attesa.rgb);
    }
  }
}

TEST(Pagina, IlModelloPortatoDalProgramma) {
  const std::string_view m = mq::ModelloPagina();
  ASSERT_FALSE(m.empty());
  EXPECT_EQ(m.find("@@MQ-FIGURA@@"), m.rfind("@@MQ-FIGURA@@"));
  // The message's place, once, as a field of the page's data.
  const std::size_t dedica = m.find("\"dedica\":\"@@MQ-DEDICA@@\"");
  EXPECT_NE(dedica, std::string_view::npos);
  EXPECT_EQ(m.rfind("@@MQ-DEDICA@@"), dedica + 10);
  EXPECT_LT(m.find("id=\"mq-dati\""), dedica);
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

// A fitted picture goes into the page at up to three times the board's side (its own smaller side,
// at least the board's), turned upright and centred as the program's; the program keeps its board.
// Each picture has, upright, a red mark at its centre and a blue one a quarter of its smaller side
// above; the size the window shows is the page written, and the page keeps within its budget.
TEST_F(ScritturaPagina, LaPaginaPortaLaFiguraAdattataFinoATreVolteLaTavola) {
  const Programma prog = FaiProgramma(radice);
  struct Caso {
    int w, h, orientamento, lato;  // stored size, Exif orientation, the page's square
  } casi[] = {{300, 200, 1, 360}, {360, 360, 1, 360}, {800, 600, 1, 600}, {2000, 1500, 1, 1080}, {2000, 1500, 6, 1080}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " + std::to_string(c.orientamento));
    // Orientation 6: the upright picture's pixel (u, v) is the stored (v, h - 1 - u).
    const bool girata = c.orientamento == 6;
    const int W = girata ? c.h : c.w, H = girata ? c.w : c.h, m = std::min(W, H);
    const auto dritta = [&](int u, int v) {
      const bool colonna = std::abs(u - W / 2) < m / 20;
      if (colonna && std::abs(v - H / 2) < m / 20) return mq::Colore{230, 20, 20};
      if (colonna && std::abs(v - (H / 2 - m / 4)) < m / 20) return mq::Colore{20, 20, 230};
      return mq::Colore{40, 170, 60};
    };
    const fs::path foto = radice / "foto.jpg";
    prova::ScriviJpeg(foto, c.w, c.h, [&](int x, int y) { return girata ? dritta(c.h - 1 - y, x) : dritta(x, y); });
    if (girata) prova::InserisciSegmento(foto, prova::SegmentoOrientamento(6, false));

    const fs::path pagina = radice / "out" / "Foto.html";
    ASSERT_TRUE(mq::CreaPagina(foto.string(), pagina.string(), mq::ModoImmagine::Adattata));
    const auto scritta = Leggi(pagina);
    const std::string testo(scritta.begin(), scritta.end());
    const std::string prefisso = "data:image/jpeg;lato=" + std::to_string(c.lato) + ";base64,";
    const std::size_t inizio = testo.find(prefisso);
    ASSERT_NE(inizio, std::string::npos);
    const std::size_t da = inizio + prefisso.size();
    const auto jpeg = DaBase64(std::string_view(testo).substr(da, testo.find('"', da) - da));
    mq::Immagine quadrato;
    ASSERT_TRUE(mq::CaricaIntera(jpeg, 0, quadrato));
    ASSERT_EQ(quadrato.w, c.lato);
    ASSERT_EQ(quadrato.h, c.lato);
    const auto Vicino = [](mq::Colore a, mq::Colore b) {
      return std::abs(a.r - b.r) < 40 && std::abs(a.g - b.g) < 40 && std::abs(a.b - b.b) < 40;
    };
    const int L = c.lato;
    EXPECT_TRUE(Vicino(quadrato.At(L / 2, L / 2), {230, 20, 20}));
    EXPECT_TRUE(Vicino(quadrato.At(L / 2, L / 4), {20, 20, 230}));
    for (const auto& [x, y] : {std::pair{L / 4, L / 2}, {L / 2, 3 * L / 4}, {L / 2, L / 8}})
      EXPECT_TRUE(Vicino(quadrato.At(x, y), {40, 170, 60})) << x << "," << y;

    // What the window shows for the page is what is written; the page keeps within its budget.
    mq::ImmagineScelta scelta(foto.string());
    const auto& v = scelta.AdattataPagina();
    static constexpr unsigned char kInizioJpeg[2] = {0xFF, 0xD8};
    EXPECT_EQ(mq::GrandezzaPagina(mq::ModelloPagina(), v.lunghezza, kInizioJpeg, v.lato), scritta.size());
    EXPECT_LE(scritta.size(), 400 * 1024 + 4 * jpeg.size() / 3 + 4);

    // The program's puzzle keeps its board's square.
    const fs::path puzzle = radice / "out" / "Foto";
    mq::Richiesta r{foto.string(), puzzle.string(), prog.dove};
    r.modo = mq::ModoImmagine::Adattata;
    bool preparato = false;
    ASSERT_TRUE(mq::CreaPuzzle(r, {}, preparato));
    const auto file = Leggi(puzzle);
    mq::Immagine tavola;
    ASSERT_TRUE(mq::CaricaIntera(std::span(file).subspan(prog.carico.size() + mq::kLunghezzaIntestazione), 0, tavola));
    EXPECT_EQ(tavola.w, mq::kLatoTavola);
    EXPECT_EQ(tavola.h, mq::kLatoTavola);
  }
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
      {"name that is a folder", radice / "Mare.bmp", out, mq::kLunghezzaMassima,
       "Impossibile creare " + out.string() + ", "},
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

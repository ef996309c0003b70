#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Fixture.h"
#include "Immagine.h"

using namespace mq;

namespace {
// Red over the board's 360 by 360 (and a JPEG block beyond), blue elsewhere: the region must be all red.
Colore Quadranti(int x, int y) { return (x < 368 && y < 368) ? Colore{220, 30, 30} : Colore{30, 30, 220}; }
bool Rosso(Colore c) { return c.r > 180 && c.b < 80; }
}  // namespace

TEST(CaricaRegione, SoloLAngoloInAltoASinistra) {
  prova::Cartella d;
  struct Caso { std::string nome; std::function<void(const std::string&)> scrivi; };
  const Caso casi[] = {
      {"grande.jpg", [](const std::string& p) { prova::ScriviJpeg(p, 800, 600, Quadranti); }},
      {"progressivo.jpg", [](const std::string& p) { prova::ScriviJpeg(p, 800, 600, Quadranti, true); }},
      {"grande.bmp", [](const std::string& p) { prova::ScriviBmp(p, 800, 600, Quadranti); }},
      {"dallalto.bmp", [](const std::string& p) { prova::ScriviBmp(p, 801, 603, Quadranti, true); }},
      {"grande.gif", [](const std::string& p) { prova::ScriviGif(p, 800, 600, Quadranti); }},
      {"interlacciato.gif", [](const std::string& p) { prova::ScriviGif(p, 700, 500, Quadranti, true); }},
  };
  for (const auto& c : casi) {
    c.scrivi(d / c.nome);
    Immagine im;
    std::string errore;
    ASSERT_TRUE(CaricaRegione(d / c.nome, 360, 360, im, errore)) << c.nome << ": " << errore;
    EXPECT_EQ(im.w, 360) << c.nome;
    EXPECT_EQ(im.h, 360) << c.nome;
    for (auto [x, y] : {std::pair{0, 0}, {359, 0}, {0, 359}, {359, 359}, {180, 200}})
      EXPECT_TRUE(Rosso(im.At(x, y))) << c.nome << " at " << x << "," << y;
  }
}

TEST(CaricaRegione, PiccolaRestaPiccola) {
  prova::Cartella d;
  auto colore = [](int x, int y) { return Colore{static_cast<unsigned char>(x), static_cast<unsigned char>(y), 0}; };
  prova::ScriviBmp(d / "p.bmp", 200, 150, colore);
  Immagine im;
  std::string errore;
  ASSERT_TRUE(CaricaRegione(d / "p.bmp", 360, 360, im, errore)) << errore;
  EXPECT_EQ(im.w, 200);
  EXPECT_EQ(im.h, 150);
  EXPECT_EQ(im.At(199, 149), (Colore{199, 149, 0}));  // bottom-up rows come out the right way up
  EXPECT_EQ(im.At(10, 0), (Colore{10, 0, 0}));
}

TEST(CaricaRegione, FileNonLeggibili) {
  prova::Cartella d;
  prova::ScriviJpeg(d / "buona.jpg", 400, 400, Quadranti);
  std::ifstream in(d / "buona.jpg", std::ios::binary);
  std::string byte((std::istreambuf_iterator<char>(in)), {});
  prova::ScriviTesto(d / "troncata.jpg", byte.substr(0, byte.size() / 3));
  prova::ScriviTesto(d / "vuota.jpg", "");
  prova::ScriviTesto(d / "testo.gif", "GIF8 non davvero");
  prova::ScriviTesto(d / "bmp.bmp", "BM corto");
  prova::ScriviTesto(d / "altro.jpg", "ciao, non sono una figura");
  std::filesystem::create_directory(d / "cartella.jpg");
  for (const char* nome : {"troncata.jpg", "vuota.jpg", "testo.gif", "bmp.bmp", "altro.jpg", "cartella.jpg", "manca.jpg"}) {
    Immagine im;
    std::string errore;
    EXPECT_FALSE(CaricaRegione(d / nome, 360, 360, im, errore)) << nome;
    EXPECT_FALSE(errore.empty()) << nome;
  }
}

TEST(Immagine, CopiaFuoriDaiBordiLasciaIlResto) {
  Immagine src(10, 10, {1, 2, 3});
  Immagine dst(70, 70, {255, 255, 255});
  dst.Copia(src, -10, -10, 0, 0, 70, 70);  // the source starts 10 pixels above and left of src
  EXPECT_EQ(dst.At(5, 5), (Colore{255, 255, 255}));
  EXPECT_EQ(dst.At(10, 10), (Colore{1, 2, 3}));
  EXPECT_EQ(dst.At(20, 20), (Colore{255, 255, 255}));
}

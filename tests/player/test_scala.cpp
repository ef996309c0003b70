// The scale a window is shown at on a dense screen, and pictures resampled for it.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "Scala.h"

using namespace mq;

namespace {

TEST(Scala, DelDesktop) {
  struct Caso {
    double toolkit;  // Xft.dpi / 96, times FLTK_SCALING_FACTOR
    const char* fattore;
    const char* gdk;
    double attesa;
  };
  const Caso casi[] = {
      {1, nullptr, nullptr, 1}, {2, nullptr, nullptr, 2},  // Xft.dpi 192
      {1, nullptr, "2", 2},     {2, nullptr, "2", 2},      // both say 200 %: never 400 %
      {1.5, nullptr, "2", 2},   {2, nullptr, "1", 2},      //
      {3, "1.5", nullptr, 3},   {1.5, "1.5", "2", 3},      // the toolkit's own factor multiplies
      {1, nullptr, "1.5", 1},   {1, nullptr, "abc", 1},    // GDK_SCALE is a whole number
      {1, nullptr, "", 1},      {1, nullptr, "0", 1},      //
      {1, nullptr, "100", 1},   {1, "x", "2", 2},          // unreadable values are unset
  };
  for (const Caso& c : casi)
    EXPECT_DOUBLE_EQ(ScalaDesktop(c.toolkit, c.fattore, c.gdk), c.attesa)
        << c.toolkit << " " << (c.fattore ? c.fattore : "-") << " " << (c.gdk ? c.gdk : "-");
}

TEST(Scala, CheEntraNelloSchermo) {
  struct Caso {
    double desktop;
    int areaW, areaH;
    double attesa;
  };
  const Caso casi[] = {
      {2, 2560, 1600, 2},      // room enough: the desktop's
      {2, 1920, 1080, 1.8},    // 960x540 at 200 %: the largest that fits
      {2, 1920, 1053, 1.75},   // with a panel: rounded down to hundredths
      {1.5, 1366, 768, 1.28},  //
      {2, 800, 600, 1},        // never below 1
      {2, 700, 500, 1},        //
      {1, 700, 500, 1},        // at scale 1 as always
      {0.8, 2560, 1600, 0.8},  // a desktop that asks for less
  };
  for (const Caso& c : casi)
    EXPECT_DOUBLE_EQ(ScalaCheEntra(c.desktop, c.areaW, c.areaH, 800, 600), c.attesa)
        << c.desktop << " " << c.areaW << "x" << c.areaH;
}

Immagine Motivo(int w, int h) {
  Immagine im(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      im.Imposta(x, y,
                 {static_cast<unsigned char>(x * 37 % 256), static_cast<unsigned char>(y * 53 % 256),
                  static_cast<unsigned char>((x ^ y) * 11 % 256)});
  return im;
}

TEST(Scala, AllaScalaUnoIPixelSonoQuelliDellImmagine) {
  const Immagine im = Motivo(13, 7);
  std::vector<std::uint8_t> out;
  CampionaScalato(im, 13, 7, 0, 0, 13, 7, out);
  EXPECT_EQ(out, im.rgb);
  CampionaScalato(im, 13, 7, 4, 2, 5, 3, out);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      for (int c = 0; c < 3; ++c) ASSERT_EQ(out[(y * 5 + x) * 3 + c], im.Pixel(x + 4, y + 2)[c]);
}

TEST(Scala, UnaParteRidisegnataCombaciaConIlResto) {
  // At 1.8 and 2, any rectangle gives the pixels the whole picture has there.
  const Immagine im = Motivo(40, 30);
  for (const double s : {1.8, 2.0, 2.5}) {
    const int W = static_cast<int>(40 * s), H = static_cast<int>(30 * s);
    std::vector<std::uint8_t> tutta, parte;
    CampionaScalato(im, W, H, 0, 0, W, H, tutta);
    for (const auto& [dx, dy, dw, dh] :
         {std::array{0, 0, 5, 5}, std::array{17, 9, 23, 31}, std::array{W - 7, H - 3, 7, 3}}) {
      CampionaScalato(im, W, H, dx, dy, dw, dh, parte);
      for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw * 3; ++x)
          ASSERT_EQ(parte[y * dw * 3 + x], tutta[((dy + y) * W + dx) * 3 + x]) << s << " at " << dx << "," << dy;
    }
  }
}

TEST(Scala, IlDoppioESfumatoNonAQuadretti) {
  // A black pixel beside a white one: at twice the size the step passes through greys, and a
  // flat colour stays flat.
  Immagine im(2, 1, {255, 255, 255});
  im.Imposta(0, 0, {0, 0, 0});
  std::vector<std::uint8_t> out;
  CampionaScalato(im, 4, 2, 0, 0, 4, 2, out);
  const int riga[4] = {out[0], out[3], out[6], out[9]};
  EXPECT_EQ(riga[0], 0);
  EXPECT_GT(riga[1], 32);
  EXPECT_LT(riga[1], 96);
  EXPECT_GT(riga[2], 160);
  EXPECT_LT(riga[2], 224);
  EXPECT_EQ(riga[3], 255);
  const Immagine piatta(5, 5, {10, 200, 30});
  CampionaScalato(piatta, 9, 9, 0, 0, 9, 9, out);
  for (std::size_t i = 0; i < out.size(); i += 3)
    ASSERT_EQ(Colore({out[i], out[i + 1], out[i + 2]}), Colore({10, 200, 30}));
}

}  // namespace

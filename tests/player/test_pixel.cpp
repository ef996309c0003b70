// The artwork as the player reads it (raw pixels made at build time) against the PNG it was made
// from, read by a PNG reader; and the raw pixel reader's refusals.
#include <FL/Fl_PNG_Image.H>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Figure.h"
#include "Pixel.h"

namespace {

TEST(Pixel, OgniFiguraComeIlSuoPng) {
  const char* nomi[] = {"busta",         "chiodo",       "cronometro-barrato",
                        "cronometro",    "cursore100",   "cursore101",
                        "cursore102",    "esci",         "faccia-difficile",
                        "faccia-facile", "faccia-medio", "icona",
                        "info",          "laureato",     "logo",
                        "nuovo",         "smile-lingua", "smile-ride",
                        "smile-sorride", "tessere"};
  for (const char* nome : nomi) {
    SCOPED_TRACE(nome);
    Fl_PNG_Image png((std::string(MQ_RISORSE) + "/" + nome + ".png").c_str());
    ASSERT_EQ(png.fail(), 0);
    const auto f = mq::giocatore::FiguraRisorsa(nome);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->w(), png.w());
    ASSERT_EQ(f->h(), png.h());
    // The PNG reader gives grey as grey; the raw pixels always carry red, green and blue.
    const int dp = png.d(), df = f->d();
    ASSERT_EQ(dp % 2 == 0, df == 4) << "alpha where the PNG has transparency";
    const auto* a = reinterpret_cast<const unsigned char*>(png.data()[0]);
    const auto* b = reinterpret_cast<const unsigned char*>(f->data()[0]);
    for (int i = 0; i < png.w() * png.h(); ++i) {
      const unsigned char* p = a + i * dp;
      const unsigned char* q = b + i * df;
      const bool grigio = dp < 3;
      ASSERT_EQ(q[0], p[0]) << "pixel " << i;
      ASSERT_EQ(q[1], grigio ? p[0] : p[1]) << "pixel " << i;
      ASSERT_EQ(q[2], grigio ? p[0] : p[2]) << "pixel " << i;
      if (df == 4) {
        ASSERT_EQ(q[3], p[dp - 1]) << "pixel " << i;
      }
    }
  }
  EXPECT_EQ(mq::giocatore::FiguraRisorsa("manca"), nullptr);
}

TEST(Pixel, AndataERitornoConESenzaTavolozza) {
  // 2 by 2 RGBA with three colours, and 20 by 20 RGB with 400: a palette only for the first.
  const std::vector<unsigned char> poche = {1, 2, 3, 255, 4, 5, 6, 0, 1, 2, 3, 255, 7, 8, 9, 128};
  std::vector<unsigned char> molte;
  for (int i = 0; i < 400; ++i)
    molte.insert(molte.end(), {static_cast<unsigned char>(i), static_cast<unsigned char>(i / 256), 7});
  struct Caso {
    int w, h, d;
    const std::vector<unsigned char>& pixel;
    std::size_t lunghezza;
  } casi[] = {{2, 2, 4, poche, 11 + 3 * 4 + 4}, {20, 20, 3, molte, 11 + 400 * 3}};
  for (const Caso& k : casi) {
    const auto file = mq::CodificaPixel(k.w, k.h, k.d, k.pixel);
    EXPECT_EQ(file.size(), k.lunghezza);
    mq::Pixel p;
    ASSERT_TRUE(mq::DecodificaPixel(file, p));
    EXPECT_EQ(p.w, k.w);
    EXPECT_EQ(p.h, k.h);
    EXPECT_EQ(p.d, k.d);
    EXPECT_EQ(p.dati, k.pixel);
  }
}

TEST(Pixel, FileGuastiRifiutati) {
  const std::vector<unsigned char> buono = mq::CodificaPixel(2, 1, 3, std::vector<unsigned char>{1, 2, 3, 4, 5, 6});
  auto con = [&](std::size_t i, unsigned char v) {
    auto f = buono;
    f[i] = v;
    return f;
  };
  const std::vector<unsigned char> casi[] = {
      {},
      std::vector<unsigned char>(buono.begin(), buono.end() - 1),  // cut short
      [&] {
        auto f = buono;
        f.push_back(0);
        return f;
      }(),                       // too long
      con(0, 'X'),               // not the signature
      con(4, 0),                 // no width
      con(8, 2),                 // bytes a pixel
      con(10, 2),                // more than 256 colours
      con(buono.size() - 1, 2),  // index beyond the palette
  };
  for (std::size_t i = 0; i < std::size(casi); ++i) {
    mq::Pixel p{9, 9, 9, {}};
    EXPECT_FALSE(mq::DecodificaPixel(casi[i], p)) << "case " << i;
    EXPECT_EQ(p.w, 9) << "left untouched";
  }
  mq::Pixel p;
  EXPECT_TRUE(mq::DecodificaPixel(buono, p));
}

}  // namespace

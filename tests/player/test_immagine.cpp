#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "Cartella.h"
#include "FigureDiProva.h"
#include "Immagine.h"

extern "C" {
#include <jpeglib.h>
}

using namespace mq;

namespace {
// Red over the board's 360 by 360 (and a JPEG block beyond), blue elsewhere: the region must be all red.
Colore Quadranti(int x, int y) { return (x < 368 && y < 368) ? Colore{220, 30, 30} : Colore{30, 30, 220}; }
bool Rosso(Colore c) { return c.r > 180 && c.b < 80; }

// Descriptors closed when they were not open: a reader closing one twice would close whatever another
// thread opened in between.
std::atomic<int> gChiusureACaso{0};
}  // namespace

// Every close() of this test program passes here.
extern "C" int close(int fd) {
  const int r = static_cast<int>(::syscall(SYS_close, fd));
  if (r != 0 && errno == EBADF) ++gChiusureACaso;
  return r;
}

TEST(CaricaRegione, SoloLAngoloInAltoASinistra) {
  prova::Cartella d;
  struct Caso {
    std::string nome;
    std::function<void(const std::string&)> scrivi;
  };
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
    const Esito e = CaricaRegione(d / c.nome, 360, 360, im);
    ASSERT_TRUE(e) << c.nome << ": " << e.testo();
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
  const Esito e = CaricaRegione(d / "p.bmp", 360, 360, im);
  ASSERT_TRUE(e) << e.testo();
  EXPECT_EQ(im.w, 200);
  EXPECT_EQ(im.h, 150);
  EXPECT_EQ(im.At(199, 149), (Colore{199, 149, 0}));  // bottom-up rows come out the right way up
  EXPECT_EQ(im.At(10, 0), (Colore{10, 0, 0}));
}

TEST(CaricaRegione, FileNonLeggibili) {
  prova::Cartella d;
  prova::ScriviJpeg(d / "buona.jpg", 400, 400, Quadranti);
  const std::string byte = prova::Leggi(d / "buona.jpg");
  prova::Scrivi(d / "troncata.jpg", byte.substr(0, byte.size() / 3));
  prova::Scrivi(d / "vuota.jpg", "");
  prova::Scrivi(d / "testo.gif", "GIF8 non davvero");
  prova::Scrivi(d / "schermo.gif", std::string("GIF89a\n\0", 8));  // ends inside the screen's header
  prova::Scrivi(d / "bmp.bmp", "BM corto");
  prova::Scrivi(d / "altro.jpg", "ciao, non sono una figura");
  // A GIF that ends right after its first image's header: giflib fails there without an error code.
  const char gifCorto[] = "GIF89a\n\0\n\0\x81\0\0\xff\0\0\0\xff\0\0\0\xff\xff\xff\0,\0\0\0\0\n\0\n\0\0";
  prova::Scrivi(d / "Matrix.gif", std::string(gifCorto, sizeof gifCorto - 1));
  std::filesystem::create_directory(d / "cartella.jpg");
  // A named pipe without a writer: refused at once, never waited on (the alarm ends a test that hangs).
  ASSERT_EQ(::mkfifo((d / "tubo.jpg").c_str(), 0600), 0);
  gChiusureACaso = 0;
  alarm(30);
  for (const char* nome : {"troncata.jpg", "vuota.jpg", "testo.gif", "schermo.gif", "bmp.bmp", "altro.jpg",
                           "Matrix.gif", "cartella.jpg", "tubo.jpg", "manca.jpg"}) {
    Immagine im;
    const Esito e = CaricaRegione(d / nome, 360, 360, im);
    EXPECT_FALSE(e) << nome;
    EXPECT_FALSE(e.testo().empty()) << nome;
  }
  alarm(0);
  EXPECT_EQ(gChiusureACaso, 0);
}

// Every prefix of a small file of each kind: a failure, with its reason, or a picture; never a crash.
TEST(CaricaRegione, TroncataInOgniPunto) {
  prova::Cartella d;
  const std::string rle = d / "rle.bmp";
  ASSERT_EQ(std::system(("convert -size 24x20 gradient:red-blue -colors 12 -compress RLE BMP3:" + rle).c_str()), 0);
  prova::ScriviJpeg(d / "b.jpg", 24, 20, Quadranti);
  prova::ScriviJpeg(d / "p.jpg", 24, 20, Quadranti, true);
  prova::ScriviBmp(d / "b.bmp", 24, 20, Quadranti);
  prova::ScriviGif(d / "b.gif", 24, 20, Quadranti);
  prova::ScriviGif(d / "i.gif", 24, 20, Quadranti, true);
  for (const char* nome : {"rle.bmp", "b.jpg", "p.jpg", "b.bmp", "b.gif", "i.gif"}) {
    const std::string tutto = prova::Leggi(d / nome);
    ASSERT_GT(tutto.size(), 20u) << nome;
    for (std::size_t n = 0; n < tutto.size(); ++n) {
      Immagine im;
      if (const Esito e = CaricaRegione(prova::InByte(tutto.substr(0, n)), 360, 360, im); !e) {
        EXPECT_FALSE(e.testo().empty()) << nome << " " << n;
      }
    }
  }
}

// Run-length BMPs, as an encoder writes them, give the same pixels as the plain file of the picture.
TEST(CaricaRegione, BmpRleComeNonCompresso) {
  prova::Cartella d;
  const std::string origine = d / "o.bmp";
  prova::ScriviBmp(origine, 500, 420, [](int x, int y) {
    return Colore{static_cast<unsigned char>(x / 40 * 20), static_cast<unsigned char>(y / 30 * 18), 90};
  });
  const std::string rle = d / "rle.bmp", piano = d / "piano.bmp";
  ASSERT_EQ(std::system(("convert " + origine + " -colors 200 -compress RLE BMP3:" + rle).c_str()), 0);
  ASSERT_EQ(std::system(("convert " + rle + " -compress None BMP3:" + piano).c_str()), 0);
  ASSERT_EQ(prova::Leggi(rle).substr(30, 4), std::string("\1\0\0\0", 4)) << "not run-length";
  Immagine a, b;
  const Esito ea = CaricaRegione(rle, 360, 360, a);
  ASSERT_TRUE(ea) << ea.testo();
  const Esito eb = CaricaRegione(piano, 360, 360, b);
  ASSERT_TRUE(eb) << eb.testo();
  EXPECT_EQ(a.w, 360);
  EXPECT_EQ(a.h, 360);
  EXPECT_TRUE(a.rgb == b.rgb);
}

namespace {
Colore Voce(int i) {
  return {static_cast<unsigned char>(i * 16), static_cast<unsigned char>(255 - i * 16), static_cast<unsigned char>(i)};
}
// A palette BMP with the given compression and pixel stream; palette entry i is Voce(i).
std::string BmpRle(int bpp, int w, int h, const std::vector<unsigned char>& dati) {
  std::vector<Colore> tavolozza;
  for (int i = 0; i < 1 << bpp; ++i) tavolozza.push_back(Voce(i));
  return prova::BmpTavolozza(bpp, w, h, bpp == 8 ? 1 : 2, tavolozza,
                             std::string_view(reinterpret_cast<const char*>(dati.data()), dati.size()));
}
}  // namespace

// Hand-made streams for the escapes; the rows come bottom-up, so the stream's first row is the last.
TEST(CaricaRegione, BmpRleEscapes) {
  const Colore n{0, 0, 0};  // what the stream skips
  struct Caso {
    const char* nome;
    int bpp;
    std::vector<unsigned char> dati;
    bool riesce;
    std::vector<Colore> atteso;  // 4 by 3, row by row from the top
  };
  const Caso casi[] = {
      {"run, literal, end of line",
       8,
       {2, 1, 0, 3, 2, 3, 4, 0, 0, 0, 4, 5, 0, 0, 1, 6, 0, 1},
       true,
       {Voce(6), n, n, n, Voce(5), Voce(5), Voce(5), Voce(5), Voce(1), Voce(1), Voce(2), Voce(3)}},
      {"delta", 8, {1, 7, 0, 2, 2, 1, 1, 8, 0, 1}, true, {n, n, n, n, n, n, n, Voce(8), Voce(7), n, n, n}},
      {"4 bits",
       4,
       {4, 0x9A, 0, 0, 0, 3, 0xBC, 0xD0, 0, 0, 0, 0, 0, 1},
       true,
       {n, n, n, n, Voce(11), Voce(12), Voce(13), n, Voce(9), Voce(10), Voce(9), Voce(10)}},
      {"runs past the row and the picture are cut",
       8,
       {200, 1, 0, 2, 250, 250, 9, 9, 0, 1},
       true,
       {n, n, n, n, n, n, n, n, Voce(1), Voce(1), Voce(1), Voce(1)}},
      {"no end of bitmap after the last row",
       8,
       {4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 0},
       true,
       {Voce(3), Voce(3), Voce(3), Voce(3), Voce(2), Voce(2), Voce(2), Voce(2), Voce(1), Voce(1), Voce(1), Voce(1)}},
      {"ends inside a run", 8, {4, 1, 0}, false, {}},
      {"ends inside a literal", 8, {0, 5, 1, 2}, false, {}},
      {"ends inside a delta", 8, {0, 2, 1}, false, {}},
      {"ends before the last row", 8, {4, 1, 0, 0}, false, {}},
  };
  for (const auto& c : casi) {
    Immagine im;
    const std::string file = BmpRle(c.bpp, 4, 3, c.dati);
    const Esito e = CaricaRegione(prova::InByte(file), 360, 360, im);
    ASSERT_EQ(static_cast<bool>(e), c.riesce) << c.nome << ": " << e.testo();
    if (!c.riesce) {
      EXPECT_FALSE(e.testo().empty()) << c.nome;
      continue;
    }
    ASSERT_EQ(im.w, 4);
    ASSERT_EQ(im.h, 3);
    for (int i = 0; i < 12; ++i)
      EXPECT_EQ(im.At(i % 4, i / 4), c.atteso[static_cast<std::size_t>(i)]) << c.nome << " pixel " << i;
  }
}

TEST(CaricaRegione, JpegCmykEYcck) {
  prova::Cartella d;
  const unsigned char rosso[4] = {0, 255, 255, 0}, grigio[4] = {0, 0, 0, 128};
  struct Caso {
    const char* nome;
    const unsigned char* inchiostro;
    bool ycck, adobe;
    Colore atteso;
  };
  const Caso casi[] = {
      {"cmyk_adobe.jpg", rosso, false, true, {255, 0, 0}},
      {"ycck_adobe.jpg", rosso, true, true, {255, 0, 0}},
      {"cmyk.jpg", rosso, false, false, {255, 0, 0}},
      {"grigio_adobe.jpg", grigio, false, true, {127, 127, 127}},
  };
  for (const auto& c : casi) {
    prova::ScriviJpegCmyk(d / c.nome, 400, 380, c.inchiostro, c.ycck, c.adobe);
    Immagine im;
    const Esito e = CaricaRegione(d / c.nome, 360, 360, im);
    ASSERT_TRUE(e) << c.nome << ": " << e.testo();
    EXPECT_EQ(im.w, 360);
    EXPECT_EQ(im.h, 360);
    for (auto [x, y] : {std::pair{0, 0}, {359, 359}}) {
      const Colore k = im.At(x, y);
      EXPECT_NEAR(k.r, c.atteso.r, 6) << c.nome;
      EXPECT_NEAR(k.g, c.atteso.g, 6) << c.nome;
      EXPECT_NEAR(k.b, c.atteso.b, 6) << c.nome;
    }
  }
}

// The region of a JPEG whose colour is stored at half width and height (as cameras store it) holds
// the very pixels of the whole picture decoded, its last column and row too: every other decoder
// (a browser's included) shows these.
TEST(CaricaRegione, JpegComeLaFiguraIntera) {
  prova::Cartella d;
  const auto sfumatura = [](int x, int y) {
    return Colore{static_cast<unsigned char>(x / 2), static_cast<unsigned char>(255 - y / 2),
                  static_cast<unsigned char>(x * 3 + y)};
  };
  for (const bool progressivo : {false, true}) {
    prova::ScriviJpeg(d / "f.jpg", 480, 400, sfumatura, progressivo);
    Immagine regione, intera;
    ASSERT_TRUE(CaricaRegione(d / "f.jpg", 360, 360, regione));
    ASSERT_TRUE(CaricaIntera(prova::Leggi<prova::Byte>(d / "f.jpg"), 0, intera));
    int diversi = 0;
    for (int y = 0; y < 360; ++y)
      for (int x = 0; x < 360; ++x) diversi += regione.At(x, y) != intera.At(x, y);
    EXPECT_EQ(diversi, 0) << (progressivo ? "progressive" : "baseline");
  }
}

// A progressive file is decoded whole before its first row, so what it may cost is bounded.
TEST(CaricaRegione, JpegProgressivoLimitato) {
  prova::Cartella d;
  // Scans: the usual progression opens; more than the bound is refused.
  for (const int scansioni : {64, kMassimoScansioniJpeg, kMassimoScansioniJpeg + 1, 127}) {
    const std::string p = d / ("s" + std::to_string(scansioni) + ".jpg");
    prova::ScriviJpegScansioni(p, 48, 40, scansioni);
    Immagine im;
    const Esito e = CaricaRegione(p, 360, 360, im);
    EXPECT_EQ(static_cast<bool>(e), scansioni <= kMassimoScansioniJpeg) << scansioni << " " << e.testo();
  }
  // A small file whose frame claims 65500 by 65500 pixels would need about 12 GB: refused before it is taken.
  prova::ScriviJpeg(d / "piccolo.jpg", 64, 64, Quadranti, true);
  std::string byte = prova::Leggi(d / "piccolo.jpg");
  const auto sof = byte.find("\xFF\xC2");
  ASSERT_NE(sof, std::string::npos);
  byte[sof + 5] = byte[sof + 7] = '\xFF', byte[sof + 6] = byte[sof + 8] = '\xDC';
  Immagine im;
  const Esito e = CaricaRegione(prova::InByte(byte), 360, 360, im);
  EXPECT_FALSE(e);
  EXPECT_EQ(e.testo(), "JPEG troppo grande per la memoria");
}

// The board keeps to kMemoriaTavola, the wizard's fitting to kMemoriaJpeg: a progressive 4:2:0 frame of
// 8000 by 8000 pixels (183 MiB of coefficients) opens on the board; one of 9000 by 9000 (232 MiB) is
// refused there before its data is read, and opens in the wizard; 14000 by 14000 (561 MiB) opens in
// neither. The frames are claimed by a small file: the rest of the picture decodes as grey.
TEST(CaricaRegione, MemoriaDellaTavola) {
  prova::Cartella d;
  prova::ScriviJpeg(d / "piccolo.jpg", 64, 64, Quadranti, true);
  const std::string originale = prova::Leggi(d / "piccolo.jpg");
  const auto sof = originale.find("\xFF\xC2");
  ASSERT_NE(sof, std::string::npos);
  auto grande = [&](int lato) {
    std::string byte = originale;
    byte[sof + 5] = byte[sof + 7] = static_cast<char>(lato >> 8);
    byte[sof + 6] = byte[sof + 8] = static_cast<char>(lato & 0xFF);
    return prova::InByte(byte);
  };
  constexpr const char* kMemoria = "JPEG troppo grande per la memoria";
  Immagine im;
  Esito e = CaricaRegione(grande(8000), 360, 360, im);
  EXPECT_TRUE(e) << e.testo();
  EXPECT_EQ(im.w, 360);
  e = CaricaRegione(grande(9000), 360, 360, im);
  EXPECT_EQ(e.testo(), kMemoria);
  e = CaricaIntera(grande(9000), 360, im);
  EXPECT_TRUE(e) << e.testo();
  EXPECT_EQ(im.w, 9000 / 8);
  e = CaricaIntera(grande(14000), 360, im);
  EXPECT_EQ(e.testo(), kMemoria);
}

// What libjpeg makes of the whole file `dati` at an eighth of its size, in RGB.
Immagine UnOttavo(const prova::Byte& dati) {
  jpeg_decompress_struct ci;
  jpeg_error_mgr err;
  ci.err = jpeg_std_error(&err);
  jpeg_create_decompress(&ci);
  jpeg_mem_src(&ci, dati.data(), dati.size());
  jpeg_read_header(&ci, TRUE);
  ci.out_color_space = JCS_RGB;
  ci.scale_num = 1;
  ci.scale_denom = 8;
  jpeg_start_decompress(&ci);
  Immagine im(static_cast<int>(ci.output_width), static_cast<int>(ci.output_height));
  for (int y = 0; y < im.h; ++y) {
    JSAMPROW r = im.Pixel(0, y);
    jpeg_read_scanlines(&ci, &r, 1);
  }
  jpeg_finish_decompress(&ci);
  jpeg_destroy_decompress(&ci);
  return im;
}

// A progressive photo reduced to an eighth is read without the scans that only its one-pixel blocks'
// AC coefficients fill: what comes out is what libjpeg makes of the whole file, whatever the sampling.
TEST(CaricaIntera, UnProgressivoRidottoComeIntero) {
  prova::Cartella d;
  auto trama = [](int x, int y) {
    return Colore{static_cast<unsigned char>((x * 7) ^ (y * 3)), static_cast<unsigned char>(x + y * 2),
                  static_cast<unsigned char>((x * y) >> 4)};
  };
  const struct {
    const char* nome;
    int h, v;
    bool riavvii;
  } casi[] = {
      {"4:2:0", 2, 2, false}, {"4:4:4", 1, 1, false}, {"4:2:2", 2, 1, false}, {"4:2:0 with restarts", 2, 2, true}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    prova::ScriviJpegProgressivo(d / "p.jpg", 643, 485, trama, c.h, c.v, c.riavvii);
    const prova::Byte dati = prova::Leggi<prova::Byte>(d / "p.jpg");
    Immagine im;
    ASSERT_TRUE(CaricaIntera(dati, 60, im));
    const Immagine atteso = UnOttavo(dati);
    EXPECT_EQ(im.w, atteso.w);
    EXPECT_EQ(im.h, atteso.h);
    EXPECT_TRUE(im.rgb == atteso.rgb);
  }
  prova::ScriviJpegScansioni(d / "grigio.jpg", 640, 480, 64);
  const prova::Byte grigio = prova::Leggi<prova::Byte>(d / "grigio.jpg");
  Immagine im;
  ASSERT_TRUE(CaricaIntera(grigio, 60, im));
  EXPECT_TRUE(im.rgb == UnOttavo(grigio).rgb);
}

TEST(Immagine, CopiaFuoriDaiBordiLasciaIlResto) {
  Immagine src(10, 10, {1, 2, 3});
  Immagine dst(70, 70, {255, 255, 255});
  dst.Copia(src, -10, -10, 0, 0, 70, 70);  // the source starts 10 pixels above and left of src
  EXPECT_EQ(dst.At(5, 5), (Colore{255, 255, 255}));
  EXPECT_EQ(dst.At(10, 10), (Colore{1, 2, 3}));
  EXPECT_EQ(dst.At(20, 20), (Colore{255, 255, 255}));
}

// The wizard, the page and the decoders all tell a picture's kind here: a signature cut short is no
// signature, and near misses are nothing.
TEST(RiconosciImmagine, DallaFirma) {
  using T = TipoImmagine;
  const struct {
    std::string_view byte;
    T tipo;
  } casi[] = {
      {"BM", T::Bmp},           {"BM6\x10", T::Bmp},         {"\xFF\xD8", T::Jpeg},  {"\xFF\xD8\xFF\xE0", T::Jpeg},
      {"GIF8", T::Gif},         {"GIF89a", T::Gif},          {"", T::Sconosciuto},   {"B", T::Sconosciuto},
      {"\xFF", T::Sconosciuto}, {"GIF", T::Sconosciuto},     {"MB", T::Sconosciuto}, {"\xD8\xFF", T::Sconosciuto},
      {"GIF7", T::Sconosciuto}, {"\x89PNG", T::Sconosciuto},
  };
  for (const auto& c : casi) {
    const auto* p = reinterpret_cast<const unsigned char*>(c.byte.data());
    EXPECT_EQ(RiconosciImmagine({p, c.byte.size()}), c.tipo) << testing::PrintToString(std::string(c.byte));
  }
}

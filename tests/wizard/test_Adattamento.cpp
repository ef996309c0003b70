// Fitting a picture to the board: the Exif orientation, the decoding reduced on reading, the
// cover-and-centre arithmetic, and the whole fitting against pictures worked out here on their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Adattamento.h"
#include "Cartella.h"
#include "Costanti.h"
#include "Exif.h"
#include "FigureDiProva.h"
#include "Immagine.h"
#include "ImmagineScelta.h"

namespace {

using mq::Colore;
using mq::Immagine;
using Byte = std::vector<unsigned char>;

Byte LeggiFile(const std::string& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

using prova::SegmentoExif;
using prova::SegmentoOrientamento;

// The JPEG with `segmento` right after its start marker, where cameras write it.
Byte Con(Byte jpeg, const Byte& segmento) {
  jpeg.insert(jpeg.begin() + 2, segmento.begin(), segmento.end());
  return jpeg;
}

const Byte& JpegPiccolo() {
  static const Byte b = [] {
    prova::Cartella d;
    prova::ScriviJpeg(d / "p.jpg", 16, 16, [](int x, int y) {
      return Colore{static_cast<unsigned char>(x * 16), static_cast<unsigned char>(y * 16), 90};
    });
    return LeggiFile(d / "p.jpg");
  }();
  return b;
}

TEST(OrientamentoExif, ReadsBothByteOrdersAndOnlyWhatIsThere) {
  for (bool grande : {true, false})
    for (int o = 1; o <= 8; ++o)
      EXPECT_EQ(mq::OrientamentoExif(Con(JpegPiccolo(), SegmentoOrientamento(o, grande))), o) << o << " " << grande;

  // Another APP1 block (XMP) first, and other tags before the orientation.
  const std::string spazio("http://ns.adobe.com/xap/1.0/\0<x/>", 33);
  Byte xmp = {0xFF, 0xE1, 0, static_cast<unsigned char>(spazio.size() + 2)};
  xmp.insert(xmp.end(), spazio.begin(), spazio.end());
  EXPECT_EQ(mq::OrientamentoExif(Con(Con(JpegPiccolo(), SegmentoOrientamento(6, true)), xmp)), 6);
  EXPECT_EQ(mq::OrientamentoExif(Con(JpegPiccolo(), SegmentoExif({{0x010F, 2, 4, 0}, {0x0112, 3, 1, 8}}, false))), 8);
  // Fill bytes before a marker are allowed.
  Byte riempito = Con(JpegPiccolo(), SegmentoOrientamento(3, true));
  riempito.insert(riempito.begin() + 2, {0xFF, 0xFF});
  EXPECT_EQ(mq::OrientamentoExif(riempito), 3);

  const struct {
    const char* nome;
    Byte dati;
  } senza[] = {
      {"no Exif block", JpegPiccolo()},
      {"not a JPEG", Byte{'B', 'M', 0, 0, 0, 0}},
      {"empty", Byte{}},
      {"value out of range", Con(JpegPiccolo(), SegmentoOrientamento(9, true))},
      {"value 0", Con(JpegPiccolo(), SegmentoOrientamento(0, false))},
      {"wrong type", Con(JpegPiccolo(), SegmentoExif({{0x0112, 4, 1, 6}}, true))},
      {"no count", Con(JpegPiccolo(), SegmentoExif({{0x0112, 3, 0, 6}}, true))},
      {"directory beyond the block", Con(JpegPiccolo(), SegmentoExif({{0x0112, 3, 1, 6}}, true, 0xFFFFFFF0))},
      {"directory past the block's end", Con(JpegPiccolo(), SegmentoExif({{0x0112, 3, 1, 6}}, false, 30))},
      {"Exif block after the scan",
       [] {
         Byte b = JpegPiccolo();
         const Byte s = SegmentoOrientamento(6, true);
         b.insert(b.end() - 2, s.begin(), s.end());
         return b;
       }()},
  };
  for (const auto& c : senza) EXPECT_EQ(mq::OrientamentoExif(c.dati), 1) << c.nome;

  // A directory that claims more entries than the block holds, and a segment longer than the file.
  Byte troppe = Con(JpegPiccolo(), SegmentoExif({{0x010F, 2, 4, 0}}, true));
  troppe[2 + 10 + 8] = 0xFF;  // the entry count's high byte
  EXPECT_EQ(mq::OrientamentoExif(troppe), 1);
  Byte lungo = Con(JpegPiccolo(), SegmentoOrientamento(6, true));
  lungo[4] = 0xFF;
  EXPECT_EQ(mq::OrientamentoExif(lungo), 1);

  // Cut anywhere, the data gives 1 or, once the entry is whole, the orientation; never a read
  // past its end (the sanitizer pass watches).
  const Byte intero = Con(JpegPiccolo(), SegmentoOrientamento(5, false));
  for (std::size_t n = 0; n <= intero.size(); ++n) {
    const Byte parte(intero.begin(), intero.begin() + static_cast<long>(n));
    const int o = mq::OrientamentoExif(parte);
    EXPECT_TRUE(o == 1 || o == 5) << n;
  }
}

// ---- the fitted picture against one worked out here --------------------------------------

// Where a stored pixel stands once the picture is upright, in the Exif standard's own words for
// each orientation: the side along which the stored first row lies, and the one along which the
// stored first column lies.
enum Lato { Cima, Fondo, Sinistra, Destra };
constexpr Lato kPrimaRiga[9] = {Cima, Cima, Cima, Fondo, Fondo, Sinistra, Destra, Destra, Sinistra};
constexpr Lato kPrimaColonna[9] = {Sinistra, Sinistra, Destra, Destra, Sinistra, Cima, Cima, Fondo, Fondo};

struct Dritta {
  int w, h;  // the upright picture's size
  int u, v;  // the stored pixel's place in it
};
Dritta Raddrizza(int o, int x, int y, int w, int h) {
  const Lato riga = kPrimaRiga[o], colonna = kPrimaColonna[o];
  if (riga == Cima || riga == Fondo) return {w, h, colonna == Sinistra ? x : w - 1 - x, riga == Cima ? y : h - 1 - y};
  // Stored rows stand as columns: row y is column y from the side the first row lies along.
  return {h, w, riga == Sinistra ? y : h - 1 - y, colonna == Cima ? x : w - 1 - x};
}

// A picture is a colour at each point (t, s) of the upright picture, both from 0 to 1.
struct Colori {
  double r, g, b;
};
using Scena = Colori (*)(double t, double s);

// Smooth, and different under every turn and mirror: the tolerance stays small, and a picture
// turned, shifted or scaled the wrong way is far off.
Colori Onde(double t, double s) {
  constexpr double k2Pi = 6.283185307179586;
  return {128 + 100 * std::sin(k2Pi * 2 * t + 0.3), 128 + 100 * std::sin(k2Pi * 2 * s + 1.1),
          128 + 100 * std::sin(k2Pi * (t - s) + 0.7)};
}
// Four colours of a GIF's palette, split off the middle.
Colori Quadranti(double t, double s) {
  if (t < 0.4) return s < 0.6 ? Colori{255, 0, 0} : Colori{0, 0, 255};
  return s < 0.6 ? Colori{0, 255, 0} : Colori{255, 255, 0};
}

unsigned char Tondo(double v) { return static_cast<unsigned char>(std::clamp(std::lround(v), 0L, 255L)); }

enum class Formato { Jpeg, Progressivo, Bmp, Gif };

struct Caso {
  const char* nome;
  Formato formato;
  int w, h;          // stored
  int orientamento;  // 0: no Exif block
  Scena scena = Onde;
};

Byte Scrivi(const Caso& c, const prova::Cartella& d) {
  const int o = c.orientamento ? c.orientamento : 1;
  const prova::Colorazione colore = [&](int x, int y) {
    const Dritta p = Raddrizza(o, x, y, c.w, c.h);
    const Colori k = c.scena((p.u + 0.5) / p.w, (p.v + 0.5) / p.h);
    return Colore{Tondo(k.r), Tondo(k.g), Tondo(k.b)};
  };
  const std::string f = d / "foto";
  switch (c.formato) {
    case Formato::Jpeg:
      prova::ScriviJpeg(f, c.w, c.h, colore);
      break;
    case Formato::Progressivo:
      prova::ScriviJpeg(f, c.w, c.h, colore, true);
      break;
    case Formato::Bmp:
      prova::ScriviBmp(f, c.w, c.h, colore);
      break;
    case Formato::Gif:
      prova::ScriviGif(f, c.w, c.h, colore);
      break;
  }
  Byte b = LeggiFile(f);
  // Odd orientations in big-endian order, even ones in little-endian.
  if (c.orientamento) b = Con(b, SegmentoOrientamento(c.orientamento, c.orientamento % 2 == 1));
  return b;
}

TEST(AdattaImmagine, TurnsCoversAndCentresAsWorkedOutHere) {
  constexpr int L = mq::kLatoTavola;
  const Caso casi[] = {
      {"landscape", Formato::Jpeg, 480, 360, 0},
      {"portrait", Formato::Jpeg, 400, 600, 0},
      {"square", Formato::Jpeg, 500, 500, 0},
      {"smaller than the board", Formato::Jpeg, 200, 150, 0},
      {"orientation 1", Formato::Jpeg, 640, 480, 1},
      {"orientation 2", Formato::Jpeg, 640, 480, 2},
      {"orientation 3", Formato::Jpeg, 640, 480, 3},
      {"orientation 4", Formato::Jpeg, 640, 480, 4},
      {"orientation 5", Formato::Jpeg, 640, 480, 5},
      {"orientation 6", Formato::Jpeg, 640, 480, 6},
      {"orientation 7", Formato::Jpeg, 640, 480, 7},
      {"orientation 8", Formato::Jpeg, 640, 480, 8},
      {"phone photo, decoded at an eighth", Formato::Jpeg, 4032, 3024, 6},
      {"portrait photo, decoded at a quarter", Formato::Jpeg, 1600, 2000, 0},
      {"BMP", Formato::Bmp, 500, 400, 0},
      {"GIF", Formato::Gif, 400, 300, 0, Quadranti},
      {"progressive JPEG", Formato::Progressivo, 640, 480, 8},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    prova::Cartella d;
    const Byte dati = Scrivi(c, d);
    mq::Adattata a;
    mq::Esito errore;
    ASSERT_TRUE((errore = mq::AdattaImmagine(dati, a))) << errore.testo();
    EXPECT_FALSE(a.giaAdatta);
    ASSERT_EQ(a.tavola.w, L);
    ASSERT_EQ(a.tavola.h, L);

    // The board shows exactly the stored JPEG, a baseline one of the board's size.
    Immagine letta;
    ASSERT_TRUE((errore = mq::CaricaRegione(a.jpeg, L + 1, L + 1, letta))) << errore.testo();
    EXPECT_EQ(letta.w, L);
    EXPECT_EQ(letta.h, L);
    EXPECT_TRUE(letta.rgb == a.tavola.rgb);
    const std::string j(a.jpeg.begin(), a.jpeg.end());
    EXPECT_NE(j.find("\xFF\xC0"), std::string::npos);
    EXPECT_EQ(j.find("\xFF\xC2"), std::string::npos);

    // Each pixel against the picture at the pixel's centre: the upright picture's middle square,
    // its side the picture's smaller side, spread over the board.
    const int o = c.orientamento ? c.orientamento : 1;
    const Dritta dritta = Raddrizza(o, 0, 0, c.w, c.h);
    const double m = std::min(dritta.w, dritta.h);
    auto atteso = [&](int i, int j) {
      const double u = (dritta.w - m) / 2 + (i + 0.5) * m / L, v = (dritta.h - m) / 2 + (j + 0.5) * m / L;
      return c.scena(u / dritta.w, v / dritta.h);
    };
    int peggiore = 0;
    double somma = 0;
    long contati = 0;
    for (int j = 0; j < L; ++j)
      for (int i = 0; i < L; ++i) {
        const Colori k = atteso(i, j);
        // Where the picture has edges, only the pixels well inside a patch of one colour count.
        if (c.scena == Quadranti) {
          bool uniforme = true;
          for (int dj : {-3, 3})
            for (int di : {-3, 3}) {
              const Colori n = atteso(std::clamp(i + di, 0, L - 1), std::clamp(j + dj, 0, L - 1));
              uniforme = uniforme && n.r == k.r && n.g == k.g && n.b == k.b;
            }
          if (!uniforme) continue;
        }
        const Colore p = a.tavola.At(i, j);
        for (int diff : {std::abs(p.r - Tondo(k.r)), std::abs(p.g - Tondo(k.g)), std::abs(p.b - Tondo(k.b))}) {
          peggiore = std::max(peggiore, diff);
          somma += diff;
          ++contati;
        }
      }
    // Two JPEG encodings apart (the source's and the stored one's), a unit or two on average.
    EXPECT_LE(peggiore, 10);
    EXPECT_LE(somma / contati, 1.5);
  }
}

TEST(AdattaImmagine, APictureThatIsTheBoardAlreadyIsSaidToBe) {
  auto colore = [](int x, int y) {
    return Colore{static_cast<unsigned char>(x / 2), static_cast<unsigned char>(y / 2), 40};
  };
  const struct {
    const char* nome;
    Formato formato;
    int lato, orientamento;
    bool giaAdatta;
  } casi[] = {
      {"360 JPEG", Formato::Jpeg, 360, 0, true},
      {"360 BMP", Formato::Bmp, 360, 0, true},
      {"360 JPEG, upright by its Exif block", Formato::Jpeg, 360, 1, true},
      {"360 JPEG to be turned", Formato::Jpeg, 360, 6, false},
      {"720 JPEG, which comes out at 360 when read halved", Formato::Jpeg, 720, 0, false},
      {"361 JPEG", Formato::Jpeg, 361, 0, false},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    prova::Cartella d;
    if (c.formato == Formato::Bmp)
      prova::ScriviBmp(d / "f", c.lato, c.lato, colore);
    else
      prova::ScriviJpeg(d / "f", c.lato, c.lato, colore);
    Byte dati = LeggiFile(d / "f");
    if (c.orientamento) dati = Con(dati, SegmentoOrientamento(c.orientamento, true));
    mq::Adattata a;
    mq::Esito errore;
    ASSERT_TRUE((errore = mq::AdattaImmagine(dati, a))) << errore.testo();
    EXPECT_EQ(a.giaAdatta, c.giaAdatta);
  }
}

TEST(CaricaIntera, ReducesAJpegAsFarAsTheBoardAllows) {
  const struct {
    Formato formato;
    int w, h, latoMinimo;
    int attesaW, attesaH;
  } casi[] = {
      {Formato::Jpeg, 4032, 3024, 360, 504, 378},  // an eighth
      {Formato::Jpeg, 2880, 2160, 360, 720, 540},  // an eighth would be 270 high: a quarter
      {Formato::Jpeg, 719, 1000, 360, 360, 500},   // half of 719 is 360 when rounded up
      {Formato::Jpeg, 718, 1000, 360, 718, 1000},  // half would be 359
      {Formato::Jpeg, 4032, 3024, 0, 4032, 3024},  // no reduction asked
      {Formato::Progressivo, 2000, 1600, 360, 500, 400},
      {Formato::Bmp, 1000, 800, 360, 1000, 800},  // only JPEGs come out reduced
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    prova::Cartella d;
    auto colore = [](int x, int y) { return Colore{static_cast<unsigned char>(x), static_cast<unsigned char>(y), 0}; };
    if (c.formato == Formato::Bmp)
      prova::ScriviBmp(d / "f", c.w, c.h, colore);
    else
      prova::ScriviJpeg(d / "f", c.w, c.h, colore, c.formato == Formato::Progressivo);
    Immagine im;
    mq::Esito errore;
    ASSERT_TRUE((errore = mq::CaricaIntera(LeggiFile(d / "f"), c.latoMinimo, im))) << errore.testo();
    EXPECT_EQ(im.w, c.attesaW);
    EXPECT_EQ(im.h, c.attesaH);
  }
}

TEST(CaricaIntera, RefusesPicturesTooLargeToHoldAndSaysWhy) {
  // Headers that claim more pixels than the limit, in files of a few bytes.
  Byte bmp(54 + 8, 0);
  auto u32 = [](Byte& v, std::size_t i, std::uint32_t x) {
    for (int k = 0; k < 4; ++k) v[i + static_cast<std::size_t>(k)] = static_cast<unsigned char>(x >> (8 * k));
  };
  bmp[0] = 'B', bmp[1] = 'M';
  u32(bmp, 10, 54), u32(bmp, 14, 40), u32(bmp, 18, 10000), u32(bmp, 22, 10000);
  bmp[26] = 1, bmp[28] = 8, bmp[30] = 1;  // 8 bits a pixel, run-length: no rows needed in the file
  const Byte palette(256 * 4, 0);
  bmp.insert(bmp.begin() + 54, palette.begin(), palette.end());
  u32(bmp, 10, 54 + 1024);

  prova::Cartella d;
  prova::ScriviGif(d / "g.gif", 8, 8, [](int, int) { return Colore{0, 0, 0}; });
  Byte gif = LeggiFile(d / "g.gif");
  gif[6] = 0xFF, gif[7] = 0xFF, gif[8] = 0xFF, gif[9] = 0xFF;  // the screen: 65535 by 65535

  Byte jpeg = JpegPiccolo();
  const auto sof = std::string(jpeg.begin(), jpeg.end()).find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  jpeg[sof + 5] = 0xEA, jpeg[sof + 6] = 0x60, jpeg[sof + 7] = 0xEA, jpeg[sof + 8] = 0x60;  // 60000 by 60000

  for (const Byte* b : {&bmp, &gif, &jpeg}) {
    Immagine im;
    mq::Esito errore;
    EXPECT_FALSE((errore = mq::CaricaIntera(*b, mq::kLatoTavola, im)));
    EXPECT_EQ(errore.testo(), mq::kTroppiPixel);
    mq::Adattata a;
    EXPECT_FALSE((errore = mq::AdattaImmagine(*b, a)));
    EXPECT_EQ(errore.testo(), mq::kTroppiPixel);
  }
}

TEST(AdattaImmagine, AnUnreadablePictureSaysWhyInItalian) {
  const Byte buono = JpegPiccolo();
  const struct {
    const char* nome;
    Byte dati;
    const char* motivo;
  } casi[] = {
      {"truncated JPEG", Byte(buono.begin(), buono.begin() + static_cast<long>(buono.size() / 2)), "JPEG troncato"},
      {"text", Byte{'c', 'i', 'a', 'o', ',', ' ', 'm', 'a', 'r', 'e'}, "formato non riconosciuto"},
      {"empty", Byte{}, "file vuoto o troncato"},
      {"JPEG of 7 bits a sample",
       [&] {
         Byte b = buono;
         b[std::string(b.begin(), b.end()).find("\xFF\xC0") + 4] = 7;
         return b;
       }(),
       "tipo di JPEG non supportato"},
      {"GIF signature only", Byte{'G', 'I', 'F', '8', '9', 'a'}, "struttura GIF non valida"},
  };
  for (const auto& c : casi) {
    mq::Adattata a;
    mq::Esito errore;
    EXPECT_FALSE((errore = mq::AdattaImmagine(c.dati, a))) << c.nome;
    EXPECT_EQ(errore.testo(), c.motivo) << c.nome;
    EXPECT_TRUE(a.jpeg.empty()) << c.nome;
  }
}

TEST(Copri, ExactWhereTheArithmeticIsExact) {
  // The board's size, upright: every pixel as it was.
  Immagine a(360, 360);
  for (int y = 0; y < 360; ++y)
    for (int x = 0; x < 360; ++x)
      a.Imposta(x, y, {static_cast<unsigned char>(x * 7), static_cast<unsigned char>(y * 3), 9});
  EXPECT_TRUE(mq::Copri(a, 1, 360).rgb == a.rgb);
  EXPECT_TRUE(mq::Copri(a, 0, 360).rgb == a.rgb);  // not an orientation: as stored

  // Twice the size: each pixel the mean of its 2 by 2 block; turned a quarter clockwise.
  Immagine b(4, 2);
  const unsigned char v[2][4] = {{10, 20, 30, 40}, {50, 60, 70, 80}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) b.Imposta(x, y, {v[y][x], 0, 0});
  // Upright (orientation 6), the stored rows are columns from the right: a 2 by 4 picture whose
  // middle square is its rows 1 and 2.
  const Immagine c = mq::Copri(b, 6, 1);
  EXPECT_EQ(c.At(0, 0).r, (20 + 30 + 60 + 70 + 2) / 4);
  const Immagine e = mq::Copri(b, 6, 2);
  EXPECT_EQ(e.At(0, 0).r, 60);  // upright row 1: stored column 1, from the bottom row up
  EXPECT_EQ(e.At(1, 0).r, 20);
  EXPECT_EQ(e.At(0, 1).r, 70);
  EXPECT_EQ(e.At(1, 1).r, 30);

  // Reducing for the preview: rounded means of whole blocks.
  Immagine r(6, 3);
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 3; ++y) r.Imposta(x, y, {static_cast<unsigned char>(x < 3 ? 1 : 2), 0, 255});
  r.Imposta(0, 0, {5, 0, 255});
  const Immagine piccola = mq::Riduci(r, 3);
  ASSERT_EQ(piccola.w, 2);
  ASSERT_EQ(piccola.h, 1);
  EXPECT_EQ(piccola.At(0, 0), (Colore{1, 0, 255}));  // (5 + 8) / 9 rounds to 1
  EXPECT_EQ(piccola.At(1, 0), (Colore{2, 0, 255}));
}

}  // namespace

namespace {

// What the window previews: both ways the picture can go in, and the check box's start.
TEST(ImmagineScelta, ShowsBothWaysAndStartsFittedUnlessTheBoardAlreadyIs) {
  prova::Cartella d;
  auto sfumato = [](int x, int y) { return Colore{static_cast<unsigned char>(x), static_cast<unsigned char>(y), 7}; };
  prova::ScriviJpeg(d / "foto.jpg", 640, 480, sfumato);
  prova::ScriviJpeg(d / "tavola.jpg", 360, 360, sfumato);
  prova::ScriviBmp(d / "piccola.bmp", 200, 150, sfumato);
  prova::Scrivi(d / "rotta.jpg", "non una figura");

  mq::ImmagineScelta foto(d / "foto.jpg");
  EXPECT_TRUE(foto.AdattaPredefinita());
  const auto& a = foto.Adattata();
  ASSERT_TRUE(a.letta) << a.motivo;
  mq::Adattata atteso;
  mq::Esito errore;
  ASSERT_TRUE((errore = mq::AdattaImmagine(LeggiFile(d / "foto.jpg"), atteso)));
  EXPECT_TRUE(a.tavola.rgb == atteso.tavola.rgb);
  EXPECT_EQ(a.lunghezza, atteso.jpeg.size());
  const auto& o = foto.Originale();
  ASSERT_TRUE(o.letta) << o.motivo;
  EXPECT_EQ(o.lunghezza, LeggiFile(d / "foto.jpg").size());
  EXPECT_EQ(o.tavola.w, mq::kLatoTavola);

  EXPECT_FALSE(mq::ImmagineScelta(d / "tavola.jpg").AdattaPredefinita());

  // As it is, a small picture stands in the board's corner on the board's grey.
  mq::ImmagineScelta piccola(d / "piccola.bmp");
  EXPECT_TRUE(piccola.AdattaPredefinita());
  const auto& p = piccola.Originale();
  ASSERT_TRUE(p.letta);
  EXPECT_EQ(p.tavola.At(199, 149), (Colore{199, 149, 7}));
  EXPECT_EQ(p.tavola.At(200, 10), mq::kGrigioTavola);
  EXPECT_EQ(p.tavola.At(10, 150), mq::kGrigioTavola);

  // A picture that cannot go in says why, either way.
  for (const char* nome : {"rotta.jpg", "manca.jpg"}) {
    SCOPED_TRACE(nome);
    mq::ImmagineScelta rotta(d / nome);
    EXPECT_TRUE(rotta.AdattaPredefinita());
    EXPECT_FALSE(rotta.Adattata().letta);
    EXPECT_FALSE(rotta.Originale().letta);
    EXPECT_FALSE(rotta.Adattata().motivo.empty());
    EXPECT_EQ(rotta.Adattata().motivo, rotta.Originale().motivo);
  }
  EXPECT_EQ(mq::ImmagineScelta(d / "rotta.jpg").Adattata().motivo, "formato non riconosciuto");

  // Over the puzzle's limit, nothing is decoded.
  mq::ImmagineScelta grande(d / "foto.jpg", 100);
  EXPECT_FALSE(grande.Adattata().letta);
  EXPECT_NE(grande.Adattata().motivo.find("troppo grande"), std::string::npos);
}

}  // namespace

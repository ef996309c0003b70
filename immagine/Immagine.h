#pragma once
// Pixel buffers and the reading of the stored picture. The buffer is Immagine.cpp; the
// reading is Sorgente.cpp (the picture's bytes, the choice of decoder) with one decoder a
// file: Bmp.cpp, Jpeg.cpp, Gif.cpp.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Esito.h"
#include "Lingua.h"
#include "Tavola.h"
#include "TipoImmagine.h"

namespace mq {

// An RGB picture, 3 bytes a pixel, row by row from the top.
struct Immagine {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgb;

  Immagine() = default;
  Immagine(int w_, int h_, Colore c = {0, 0, 0});
  std::uint8_t* Pixel(int x, int y) { return &rgb[(static_cast<std::size_t>(y) * w + x) * 3]; }
  const std::uint8_t* Pixel(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * w + x) * 3]; }
  Colore At(int x, int y) const {
    const auto* p = Pixel(x, y);
    return {p[0], p[1], p[2]};
  }
  void Imposta(int x, int y, Colore c) {
    auto* p = Pixel(x, y);
    p[0] = c.r, p[1] = c.g, p[2] = c.b;
  }
  // Fills the rectangle, clipped to the picture.
  void Riempi(int x, int y, int w, int h, Colore c);
  // Copies the w by h square of src at (sx, sy) to (dx, dy); what lies outside src is left as it was.
  void Copia(const Immagine& src, int sx, int sy, int dx, int dy, int w, int h);
  // Inverts every pixel of the rectangle.
  void Inverti(int x, int y, int w, int h);
};

// Reads the top-left region of at most maxW by maxH pixels of a BMP, JPEG or GIF file (recognised by
// its content, not its name) into `out` without decoding the rest of the picture. A failure says
// why, in a few words. Bounded in memory and time whatever the file holds: a file that would need
// more (a progressive JPEG whose whole picture does not fit in kMemoriaTavola, more than
// kMassimoScansioniJpeg scans) is refused like an unreadable one.
Esito CaricaRegione(const std::string& path, int maxW, int maxH, Immagine& out);
// The same for a picture already in memory.
Esito CaricaRegione(std::span<const unsigned char> dati, int maxW, int maxH, Immagine& out);

// The whole picture, for a caller that scales it: a JPEG whose smaller side is at least twice
// `latoMinimo` comes out already reduced, by the largest of 1/2, 1/4 and 1/8 that keeps its smaller
// side at least `latoMinimo` pixels (0: never reduced). The same limits as CaricaRegione but the
// wizard's kMemoriaJpeg, and a picture of more than kPixelMassimi pixels, as it comes out, is refused.
Esito CaricaIntera(std::span<const unsigned char> dati, int latoMinimo, Immagine& out);

// The board as it shows a picture at its natural size: the picture's top-left region from the
// board's corner, the board's grey where the picture ends.
Immagine SullaTavola(const Immagine& regione);

// No decoder makes a picture larger than this (120 MB of pixels).
inline constexpr std::int64_t kPixelMassimi = 40'000'000;
inline constexpr const char* kTroppiPixel = N_("immagine troppo grande: più di 40 milioni di pixel");

// A progressive (or multi-scan) JPEG is decoded whole before its first row: its coefficients must fit
// in the reader's memory. The wizard, which fits the picture once on the giver's computer, reads with
// 512 MiB: a 12000 by 9000 photo in 4:2:2 (412 MiB) and an 8000 by 8000 one in 4:4:4.
inline constexpr long kMemoriaJpeg = 512L << 20;
// The board, read on the friend's computer, keeps to 200 MiB: an 8000 by 8000 photo in 4:2:0 (183 MiB).
inline constexpr long kMemoriaTavola = 200L << 20;
// Real encoders write about ten scans; thousands of empty ones only cost time.
inline constexpr int kMassimoScansioniJpeg = 100;

}  // namespace mq

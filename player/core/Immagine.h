#pragma once
// Pixel buffers and the reading of the stored picture.
#include <cstdint>
#include <string>
#include <vector>

#include "Costanti.h"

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
// its content, not its name) without decoding the rest of the picture. On failure returns false and
// says why in errore.
bool CaricaRegione(const std::string& path, int maxW, int maxH, Immagine& out, std::string& errore);

}  // namespace mq

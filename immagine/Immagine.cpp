/*
 * Fills, copies and inverts rectangles of an RGB pixel buffer, each clipped so that only pixels
 * inside the picture (and, when copying, inside the source too) are touched; the board view builds
 * on the clipped copy.
 */
#include "Immagine.h"

#include <algorithm>
#include <cstring>

namespace mq {

Immagine::Immagine(int w_, int h_, Colore c) : w(w_), h(h_), rgb(static_cast<std::size_t>(w_) * h_ * 3) {
  Riempi(0, 0, w, h, c);
}

void Immagine::Riempi(int x, int y, int ww, int hh, Colore c) {
  for (int j = std::max(y, 0); j < std::min(y + hh, h); ++j)
    for (int i = std::max(x, 0); i < std::min(x + ww, w); ++i) Imposta(i, j, c);
}

void Immagine::Copia(const Immagine& src, int sx, int sy, int dx, int dy, int ww, int hh) {
  for (int j = 0; j < hh; ++j) {
    const int ys = sy + j, yd = dy + j;
    if (ys < 0 || ys >= src.h || yd < 0 || yd >= h) continue;
    // The columns kept are those inside both pictures: with sx 0, dx -5, ww 10, src.w 8, x0 is
    // max(0, 0, 5) = 5 and x1 is min(10, 8, 365) = 8, so three pixels go from source columns 5 to
    // 7 to destination columns 0 to 2.
    int x0 = std::max({0, -sx, -dx}), x1 = std::min({ww, src.w - sx, w - dx});
    if (x1 > x0) std::memcpy(Pixel(dx + x0, yd), src.Pixel(sx + x0, ys), static_cast<std::size_t>(x1 - x0) * 3);
  }
}

void Immagine::Inverti(int x, int y, int ww, int hh) {
  for (int j = std::max(y, 0); j < std::min(y + hh, h); ++j)
    for (int i = std::max(x, 0); i < std::min(x + ww, w); ++i) {
      auto* p = Pixel(i, j);
      p[0] = static_cast<std::uint8_t>(255 - p[0]);
      p[1] = static_cast<std::uint8_t>(255 - p[1]);
      p[2] = static_cast<std::uint8_t>(255 - p[2]);
    }
}

Immagine SullaTavola(const Immagine& regione) {
  Immagine tavola(kLatoTavola, kLatoTavola, kGrigioTavola);
  // A region wider or taller than the board is cut off by Copia's clipping; a smaller one leaves
  // the grey showing around it.
  tavola.Copia(regione, 0, 0, 0, 0, regione.w, regione.h);
  return tavola;
}

}  // namespace mq

/*
 * Tiles the texture by copying it repeatedly, from the multiple of w and h at or before X, Y,
 * clipped to the rectangle.
 */
#include <FL/fl_draw.H>

#include "Trama.h"

namespace mq::giocatore {

void RiempiDiTrama(Fl_Offscreen trama, int w, int h, int X, int Y, int W, int H) {
  if (w <= 0 || h <= 0) return;
  fl_push_clip(X, Y, W, H);
  for (int y = Y / h * h; y < Y + H; y += h)
    for (int x = X / w * w; x < X + W; x += w) fl_copy_offscreen(x, y, w, h, trama, 0, 0);
  fl_pop_clip();
}

}  // namespace mq::giocatore

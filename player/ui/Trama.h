#pragma once
// The window's texture laid over a rectangle, one file per system: Trama.cpp (X11 fills with the
// texture as a tile, in one request) and TramaWindows.cpp (copies of it side by side).
#include <FL/platform_types.h>

namespace mq::giocatore {

// Covers the rectangle X, Y, W, H of the window being drawn with copies of the texture `trama`
// (w by h in the toolkit's units, drawn at the screen's scale), the first at the window's corner.
void RiempiDiTrama(Fl_Offscreen trama, int w, int h, int X, int Y, int W, int H);

}  // namespace mq::giocatore

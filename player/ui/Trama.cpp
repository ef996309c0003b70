#include "Trama.h"

#include <FL/Fl.H>
#include <FL/Fl_Graphics_Driver.H>
#include <FL/fl_draw.H>
#include <FL/platform.H>

#include <cmath>

namespace mq::giocatore {

void RiempiDiTrama(Fl_Offscreen trama, int, int, int X, int Y, int W, int H) {
  // The texture was drawn at the screen's scale; it is laid in device pixels.
  const float s = fl_graphics_driver->scale();
  const int dx = static_cast<int>(std::floor(X * s)), dy = static_cast<int>(std::floor(Y * s));
  const int dw = static_cast<int>(std::ceil((X + W) * s)) - dx, dh = static_cast<int>(std::ceil((Y + H) * s)) - dy;
  XSetTile(fl_display, fl_gc, trama);
  XSetTSOrigin(fl_display, fl_gc, 0, 0);
  XSetFillStyle(fl_display, fl_gc, FillTiled);
  XFillRectangle(fl_display, fl_window, fl_gc, dx, dy, static_cast<unsigned>(dw), static_cast<unsigned>(dh));
  XSetFillStyle(fl_display, fl_gc, FillSolid);
}

}  // namespace mq::giocatore

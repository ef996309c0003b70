#include "Densita.h"

#include <FL/Fl.H>
#include <FL/Fl_Graphics_Driver.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/fl_draw.H>
#include <FL/platform.H>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "Scala.h"

namespace mq {

Schermo MisuraSchermo() {
  fl_open_display();
  Schermo s;
  // The toolkit has read the desktop's density when it opened the display; its sizes are in its
  // own units, so they are read at scale 1 to get device pixels.
  s.scala = ScalaDesktop(Fl::screen_scale(0), std::getenv("FLTK_SCALING_FACTOR"), std::getenv("GDK_SCALE"));
  const float prima = Fl::screen_scale(0);
  Fl::screen_scale(0, 1);
  int x, y;
  Fl::screen_xywh(x, y, s.w, s.h, 0);
  Fl::screen_work_area(x, y, s.areaW, s.areaH, 0);
  Fl::screen_scale(0, prima);
  return s;
}

double ImpostaDensita(const Schermo& schermo, int w, int h) {
  const double scala = ScalaCheEntra(schermo.scala, schermo.areaW, schermo.areaH, w, h);
  for (int i = 0; i < Fl::screen_count(); ++i) Fl::screen_scale(i, static_cast<float>(scala));
  Fl::keyboard_screen_scaling(0);
  return scala;
}

void DisegnaPixel(const Immagine& im, int x0, int y0) {
  int X, Y, W, H;
  fl_clip_box(x0, y0, im.w, im.h, X, Y, W, H);
  if (W <= 0 || H <= 0) return;
  const float s = fl_graphics_driver->scale();
  if (s == 1.f) {
    fl_draw_image(im.Pixel(X - x0, Y - y0), X, Y, W, H, 3, im.w * 3);
    return;
  }
  // The picture's place in device pixels, and the clip's, as the toolkit places a rectangle
  // (its corners at the unit's multiple of the scale, rounded down); the clip's pixels are
  // resampled from the whole picture and drawn as an image of that many pixels, which the
  // toolkit lays on the device without resampling it again.
  const auto giu = [s](int v) { return static_cast<int>(std::floor(v * s)); };
  const int ox = giu(x0), oy = giu(y0);
  const int tw = giu(x0 + im.w) - ox, th = giu(y0 + im.h) - oy;
  const int dx = giu(X), dy = giu(Y), dw = giu(X + W) - dx, dh = giu(Y + H) - dy;
  if (dw <= 0 || dh <= 0) return;
  static std::vector<std::uint8_t> pixel;
  CampionaScalato(im, tw, th, dx - ox, dy - oy, dw, dh, pixel);
  Fl_RGB_Image figura(pixel.data(), dw, dh, 3);
  figura.scale(W, H, 0, 1);
  figura.draw(X, Y);
}

}  // namespace mq

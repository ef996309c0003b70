#include "Densita.h"

#include <FL/Fl.H>
#include <FL/Fl_Graphics_Driver.H>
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
  // The picture's place in device pixels, as the toolkit places a rectangle, and the clip's.
  const auto giu = [s](int v) { return static_cast<int>(std::floor(v * s)); };
  const auto su = [s](int v) { return static_cast<int>(std::ceil(v * s)); };
  const int ox = giu(x0), oy = giu(y0);
  const int tw = giu(x0 + im.w) - ox, th = giu(y0 + im.h) - oy;
  const int dx0 = std::max(ox, giu(X)), dy0 = std::max(oy, giu(Y));
  const int dx1 = std::min(ox + tw, su(X + W)), dy1 = std::min(oy + th, su(Y + H));
  if (dx1 <= dx0 || dy1 <= dy0) return;
  static std::vector<std::uint8_t> pixel;
  CampionaScalato(im, tw, th, dx0 - ox, dy0 - oy, dx1 - dx0, dy1 - dy0, pixel);
  const float scala = fl_graphics_driver->override_scale();
  fl_draw_image(pixel.data(), dx0, dy0, dx1 - dx0, dy1 - dy0, 3);
  fl_graphics_driver->restore_scale(scala);
}

}  // namespace mq

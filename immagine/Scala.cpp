/*
 * Works out a window's scale from the desktop settings and resamples a picture bilinearly into any
 * rectangle of its stretched version. ScalaDesktop reads its strings through Numero.
 * CampionaScalato builds one table of steps for each axis with Passi and blends four neighbouring
 * pixels per channel in fixed point. Each output pixel depends only on its position in the W by H
 * picture, never on where the rectangle starts.
 */
#include "Scala.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace mq {

namespace {

// A positive number written in full, else 0.
double Numero(const char* s) {
  if (!s || !*s) return 0;
  char* fine = nullptr;
  const double v = std::strtod(s, &fine);
  // Trailing text, infinities, NaN, zero and negatives all count as unset.
  return (*fine == '\0' && std::isfinite(v) && v > 0) ? v : 0;
}

// One axis of the resampling: for each output pixel, the two source pixels and the weight of the
// second, in 256ths.
struct Passo {
  int a, b, peso;
};

std::vector<Passo> Passi(int n, int N, int d0, int dn) {
  std::vector<Passo> p(static_cast<std::size_t>(dn));
  const double rapporto = static_cast<double>(n) / N;
  for (int i = 0; i < dn; ++i) {
    // Pixel centres are mapped back to the source and clamped to it: with n 4, N 8 and d0 0, i 0
    // gives -0.25, clamped to 0 (a 0, b 1, weight 0), and i 3 gives 1.25 (a 1, b 2, weight 64).
    const double s = std::clamp((d0 + i + 0.5) * rapporto - 0.5, 0.0, n - 1.0);
    const int a = static_cast<int>(s);
    p[static_cast<std::size_t>(i)] = {a, std::min(a + 1, n - 1), static_cast<int>(std::lround((s - a) * 256))};
  }
  return p;
}

}  // namespace

double ScalaDesktop(double toolkit, const char* fattoreFltk, const char* gdkScale) {
  const double fattore = Numero(fattoreFltk) > 0 ? Numero(fattoreFltk) : 1;
  // The toolkit's reading already includes the FLTK factor, so it is divided out here and applied
  // once at the end.
  const double xft = toolkit > 0 ? toolkit / fattore : 1;
  const double gdk = Numero(gdkScale);
  // Only a whole GDK_SCALE from 1 to 8 is accepted.
  const double gtk = (gdk >= 1 && gdk <= 8 && gdk == std::floor(gdk)) ? gdk : 1;
  return std::max(xft, gtk) * fattore;
}

double ScalaCheEntra(double desktop, int areaW, int areaH, int w, int h) {
  if (desktop <= 1 || w <= 0 || h <= 0) return desktop;
  const double entra = std::min(static_cast<double>(areaW) / w, static_cast<double>(areaH) / h);
  if (desktop <= entra) return desktop;
  // The fit is rounded down to hundredths: with desktop 2 and a fit of 1.537 this gives 1.53; a
  // fit below 1 gives 1.
  return std::max(1.0, std::floor(entra * 100) / 100);
}

void CampionaScalato(const Immagine& im, int W, int H, int dx, int dy, int dw, int dh, std::vector<std::uint8_t>& out) {
  // A negative size gives an empty buffer.
  out.resize(static_cast<std::size_t>(std::max(dw, 0)) * std::max(dh, 0) * 3);
  if (dw <= 0 || dh <= 0 || im.w <= 0 || im.h <= 0) return;
  const auto px = Passi(im.w, W, dx, dw), py = Passi(im.h, H, dy, dh);
  std::uint8_t* o = out.data();
  for (const Passo& y : py) {
    const std::uint8_t* r0 = im.Pixel(0, y.a);
    const std::uint8_t* r1 = im.Pixel(0, y.b);
    for (const Passo& x : px) {
      for (int c = 0; c < 3; ++c) {
        const int sopra = r0[x.a * 3 + c] * (256 - x.peso) + r0[x.b * 3 + c] * x.peso;
        const int sotto = r1[x.a * 3 + c] * (256 - x.peso) + r1[x.b * 3 + c] * x.peso;
        *o++ = static_cast<std::uint8_t>((sopra * (256 - y.peso) + sotto * y.peso + (1 << 15)) >> 16);
      }
    }
  }
}

}  // namespace mq

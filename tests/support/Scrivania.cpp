/*
 * Runs shell commands and collects their output, sends xdotool input with a pause, and copies the
 * X root window into an Immagine pixel by pixel.
 */
#include "Scrivania.h"

#include <cstdio>

// Last: Xlib defines macros (None, Status) that clash with other headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace prova {

std::string Esegui(const std::string& comando) {
  std::string out;
  if (FILE* p = ::popen(comando.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ::pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

void Xdo(const std::string& argomenti) {
  Esegui("xdotool " + argomenti);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
}

mq::Immagine Schermo() {
  Display* d = XOpenDisplay(nullptr);
  mq::Immagine im;
  if (!d) return im;
  const Window root = DefaultRootWindow(d);
  XWindowAttributes a;
  XGetWindowAttributes(d, root, &a);
  XImage* x =
      XGetImage(d, root, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
  im = mq::Immagine(a.width, a.height);
  for (int j = 0; j < a.height; ++j)
    for (int i = 0; i < a.width; ++i) {
      // Red, green and blue are taken from bits 16–23, 8–15 and 0–7 of the pixel value: 0x336699
      // gives (0x33, 0x66, 0x99).
      const unsigned long p = XGetPixel(x, i, j);
      im.Imposta(
          i, j,
          {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8), static_cast<unsigned char>(p)});
    }
  XDestroyImage(x);
  XCloseDisplay(d);
  return im;
}

}  // namespace prova

#pragma once
// The programs on dense screens: the scale they are shown at, and pixel buffers drawn sharp at it.
#include "Immagine.h"

namespace mq {

// The screen the program opens on, in device pixels, and the desktop's scale (Scala.h).
struct Schermo {
  int w = 0, h = 0;          // the whole screen
  int areaW = 0, areaH = 0;  // its work area (without the desktop's panels)
  double scala = 1;
};

// Measures the first screen; opens the display if need be.
Schermo MisuraSchermo();

// Shows every window of the program at the scale at which one of w by h fits the first screen's
// work area (ScalaCheEntra), and turns off the toolkit's Ctrl +/- zoom, which would take a window of
// fixed size off the screen. Returns the scale.
double ImpostaDensita(const Schermo& schermo, int w, int h);

// Draws the picture with its top-left corner at (x0, y0), only within the clip: at scale 1 pixel
// for pixel, else resampled to the device's pixels, so that a part drawn again matches the rest.
void DisegnaPixel(const Immagine& im, int x0, int y0);

}  // namespace mq

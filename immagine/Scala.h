#pragma once
// Drawing at a screen's density: which scale a window is shown at, and a picture's pixels
// resampled for it. No window here; player/ui/Densita.h applies them.
#include <cstdint>
#include <vector>

#include "Immagine.h"

namespace mq {

// The desktop's scale: the toolkit's reading (the X resource Xft.dpi over 96, times
// FLTK_SCALING_FACTOR when that is set), or GTK's whole-number GDK_SCALE when it is larger,
// still times FLTK_SCALING_FACTOR. GNOME and KDE at 200 % set Xft.dpi to 192, and some desktops
// set only GDK_SCALE; the two are never multiplied together. Unreadable values count as unset.
double ScalaDesktop(double toolkit, const char* fattoreFltk, const char* gdkScale);

// The scale a window of w by h (at scale 1) is shown at in a work area of areaW by areaH device
// pixels: the desktop's, unless the window would not fit at it; then the largest scale, in
// hundredths, at which it fits, never below 1 (at scale 1 a window is as it always was).
double ScalaCheEntra(double desktop, int areaW, int areaH, int w, int h);

// The picture stretched to W by H device pixels, bilinear, and of that the dw by dh rectangle
// at (dx, dy) into `out`, 3 bytes a pixel. The same pixel comes out wherever a rectangle starts,
// so a part drawn again matches the rest. At W == im.w and H == im.h the pixels are the picture's.
void CampionaScalato(const Immagine& im, int W, int H, int dx, int dy, int dw, int dh, std::vector<std::uint8_t>& out);

}  // namespace mq

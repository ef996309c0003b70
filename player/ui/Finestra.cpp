#include "Finestra.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/platform.H>

namespace mq::giocatore {

void Massimizza(Fl_Window& finestra) {
  finestra.maximize();
  // Then, in the Motif hints every common window manager reads: what the window allows (window
  // managers show a button only for what a window allows): everything but being minimized; it
  // keeps being maximizable, since a window manager undoes the maximizing of a window that no
  // longer allows it. And, for the window managers that read them, every decoration but the
  // minimize (32) and maximize (64) buttons.
  const long hints[5] = {1 | 2 /* functions, decorations */, 2 | 4 | 16 | 32 /* resize, move, maximize, close */,
                         1 | 32 | 64, 0, 0};
  const Atom motif = XInternAtom(fl_display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(fl_display, fl_xid(&finestra), motif, motif, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints), 5);
}

}  // namespace mq::giocatore

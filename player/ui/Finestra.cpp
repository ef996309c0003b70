#include "Finestra.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/platform.H>

namespace mq::giocatore {

void Massimizza(Fl_Window& finestra) {
  finestra.maximize();
  // The frame's buttons, as the Motif hints say them (which every common window manager reads):
  // all decorations but the minimize (32) and maximize (64) buttons; every function kept, so
  // that the window manager still maximizes the window.
  const long hints[5] = {2 /* decorations */, 0, 1 | 32 | 64, 0, 0};
  const Atom motif = XInternAtom(fl_display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(fl_display, fl_xid(&finestra), motif, motif, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints), 5);
}

}  // namespace mq::giocatore

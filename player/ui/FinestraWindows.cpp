#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/platform.H>

#include "Finestra.h"

namespace mq::giocatore {

void Massimizza(Fl_Window& finestra) {
  finestra.maximize();
  // No minimize or maximize box on the frame: the window stays as it was made, maximized.
  HWND h = fl_xid(&finestra);
  ::SetWindowLongPtrW(h, GWL_STYLE, ::GetWindowLongPtrW(h, GWL_STYLE) & ~(WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
  ::SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

}  // namespace mq::giocatore

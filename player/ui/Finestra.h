#pragma once
// What the game asks of the window manager for its window.
class Fl_Window;

namespace mq::giocatore {

// Asks the window manager to maximize the shown window, with no minimize button on its frame,
// and no maximize button where the window manager honours that. With no window manager the
// window takes the screen's work area.
void Massimizza(Fl_Window& finestra);

}  // namespace mq::giocatore

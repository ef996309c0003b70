#pragma once
// The toolkit's events, made up in the test and handed to a window as if the X server had sent
// them: the window under test runs in-process and its handlers see an ordinary mouse or key.
#include <string_view>

class Fl_Widget;
class Fl_Window;

namespace prova {

// An event at (x, y) of the window with the mouse buttons `stato` held (FL_BUTTON1...); `tasto`
// is the mouse button pressed or released (FL_LEFT_MOUSE...), 0 for a move or a drag.
void Evento(Fl_Window* w, int evento, int x, int y, int stato, int tasto = 0);
// A left click at (x, y) of the window: the pointer comes there, presses and lets go.
void ClicA(Fl_Window* w, int x, int y);
// A left click in the middle of the widget.
void Clic(Fl_Widget* widget);
// A key (FL_Enter, 'a'...) and the text it types.
void Tasto(Fl_Window* w, int tasto, const char* testo = "");
// Types the text, a key for each character, a UTF-8 one as well.
void Digita(Fl_Window* w, std::string_view testo);

}  // namespace prova

/*
 * Feeds made-up mouse and keyboard events to an FLTK window by setting the toolkit's global event
 * fields and calling Fl::handle directly. ClicA and Clic build on Evento, and Digita splits text
 * into UTF-8 characters and sends each one through Tasto.
 */
#include "Eventi.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <cstring>
#include <string>

namespace prova {

void Evento(Fl_Window* w, int evento, int x, int y, int stato, int tasto) {
  Fl::e_x = x;
  Fl::e_y = y;
  Fl::e_x_root = w->x() + x;
  Fl::e_y_root = w->y() + y;
  Fl::e_state = stato;
  // A mouse button is reported as FL_Button plus the button number.
  if (tasto) Fl::e_keysym = FL_Button + tasto;
  Fl::handle(evento, w);
}

void ClicA(Fl_Window* w, int x, int y) {
  // Marks the release as a click. The move before the press lets the widget under the pointer see
  // the pointer first.
  Fl::e_is_click = 1;
  Evento(w, FL_MOVE, x, y, 0);
  Evento(w, FL_PUSH, x, y, FL_BUTTON1, FL_LEFT_MOUSE);
  Evento(w, FL_RELEASE, x, y, 0, FL_LEFT_MOUSE);
}

void Clic(Fl_Widget* widget) { ClicA(widget->window(), widget->x() + widget->w() / 2, widget->y() + widget->h() / 2); }

void Tasto(Fl_Window* w, int tasto, const char* testo) {
  Fl::e_keysym = tasto;
  Fl::e_state = 0;
  Fl::e_text = const_cast<char*>(testo);
  Fl::e_length = static_cast<int>(std::strlen(testo));
  Fl::handle(FL_KEYBOARD, w);
  // Clears the text afterwards, so later events do not see the caller's string.
  Fl::e_text = const_cast<char*>("");
  Fl::e_length = 0;
}

void Digita(Fl_Window* w, std::string_view testo) {
  for (std::size_t i = 0; i < testo.size();) {
    // Counts the bytes of one character: UTF-8 continuation bytes have the form 10xxxxxx.
    std::size_t n = 1;
    while (i + n < testo.size() && (static_cast<unsigned char>(testo[i + n]) & 0xC0) == 0x80) ++n;
    const std::string carattere(testo.substr(i, n));
    // For example "A" is sent as key 'a' with text "A", while the two bytes of "è" go as one event
    // with key 0.
    const unsigned char c = static_cast<unsigned char>(carattere[0]);
    // The toolkit names a letter's key by its small letter; a character of several bytes has no key of its own.
    Tasto(w, n > 1 ? 0 : (c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c), carattere.c_str());
    i += n;
  }
}

}  // namespace prova

/*
 * A clickable box that changes the pointer through the replaceable puntatore hook on entry and
 * exit. It fires its callback on a press and release inside it, and can underline its label.
 */
#include "Collegamento.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

namespace mq {

Collegamento::Collegamento(int x, int y, int w, int h, const char* l) : Fl_Box(x, y, w, h, l) {}

void Collegamento::Mano(Fl_Window* finestra, bool sopra) {
  if (finestra) finestra->cursor(sopra ? FL_CURSOR_HAND : FL_CURSOR_DEFAULT);
}

int Collegamento::handle(int evento) {
  switch (evento) {
    case FL_ENTER:
      puntatore(window(), true);
      return 1;
    case FL_LEAVE:
      puntatore(window(), false);
      return 1;
    case FL_PUSH:
      // Claiming the press is what makes the toolkit deliver the matching release to this box.
      return 1;
    case FL_RELEASE:
      // A release outside the box cancels the click.
      if (Fl::event_inside(this)) do_callback();
      return 1;
    default:
      return Fl_Box::handle(evento);
  }
}

void Collegamento::draw() {
  Fl_Box::draw();
  if (!sottolineato || !label()) return;
  fl_font(labelfont(), labelsize());
  int larghezza = 0, altezza = 0;
  fl_measure(label(), larghezza, altezza, 1);
  // Where the box put the text: at its left or right end (the toolkit leaves 3 pixels there),
  // else in its middle.
  int x0 = x() + (w() - larghezza) / 2;
  if (align() & FL_ALIGN_LEFT) x0 = x() + 3;
  if (align() & FL_ALIGN_RIGHT) x0 = x() + w() - 3 - larghezza;
  // The line goes one pixel below the baseline of a single line of text centred vertically in the
  // box.
  const int base = y() + (h() + fl_height()) / 2 - fl_descent() + 1;
  fl_color(labelcolor());
  fl_line(x0, base, x0 + larghezza - 1, base);
}

}  // namespace mq

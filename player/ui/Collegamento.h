#pragma once
// A link, in the player's about box and on the wizard's information page: a label or picture
// that acts on a click (its callback) and shows a pointing hand while the pointer is over it.
#include <FL/Fl_Box.H>

class Fl_Window;

namespace mq {

class Collegamento : public Fl_Box {
 public:
  Collegamento(int x, int y, int w, int h, const char* l = nullptr);
  // The text is underlined, under as much of the box as it takes.
  bool sottolineato = false;
  // Shows the pointer over the link (`sopra`) or the ordinary one: the toolkit's hand unless
  // replaced (the player has a hand of its own).
  void (*puntatore)(Fl_Window* finestra, bool sopra) = Mano;
  int handle(int evento) override;
  void draw() override;

 private:
  static void Mano(Fl_Window* finestra, bool sopra);
};

}  // namespace mq

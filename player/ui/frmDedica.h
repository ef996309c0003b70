#pragma once
// The giver's message window: the message and its signature that came with the puzzle, shown
// after a won game and from the start screen's button, in the look of the end-of-game window.
// The texts are shown as they were written: nothing in them is read as markup, a shortcut or a
// symbol. A long message scrolls. "&Chiudi", Enter or Esc close it. Each showing is a fresh
// window: construct, MostraModale(), destroy.
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Widget.H>

#include <string>
#include <string_view>
#include <vector>

#include "Dedica.h"

class Fl_Box;
class Fl_Scrollbar;

namespace mq::giocatore {

class Bottone;

// One line of text drawn as it is, against the right edge, in the widget's label font, size and
// colour: nothing in it is a symbol or a shortcut. A text too wide for it is drawn smaller.
class RigaDiTesto : public Fl_Widget {
 public:
  RigaDiTesto(int x, int y, int w, int h, std::string testo);
  const std::string& testo() const { return testo_; }
  void draw() override;

 private:
  std::string testo_;
};

// A text of several lines drawn as it is, in the widget's label font, size and colour on its
// colour, wrapped at its width (ACapo), from the line scrolled to: with a scroll bar at its right
// when it is longer than the box; the wheel scrolls it too.
class TestoDedica : public Fl_Group {
 public:
  TestoDedica(int x, int y, int w, int h, std::string testo);
  const std::string& testo() const { return testo_; }
  // The lines it is laid out in, how many the box shows, and the first one shown.
  int righe();
  int visibili();
  int prima() const { return prima_; }
  // Shows the text from line `riga` on (kept within the text).
  void Scorri(int riga);
  Fl_Scrollbar* barra = nullptr;
  void draw() override;
  int handle(int evento) override;

 private:
  void Disponi();
  std::string testo_;
  std::vector<std::string_view> righe_;
  bool disposto_ = false;
  int prima_ = 0;
};

class frmDedica : public Fl_Double_Window {
 public:
  // Centred over the owner (over the screen without one).
  frmDedica(Fl_Window* proprietario, const Dedica& dedica);

  // Shows the window modally and returns when it has closed.
  void MostraModale();
  int handle(int evento) override;

  Fl_Box* Label1[2] = {};
  TestoDedica* txtDedica = nullptr;
  RigaDiTesto* lblFirma = nullptr;  // hidden for a message without a signature
  Bottone* Command1 = nullptr;
};

}  // namespace mq::giocatore

#pragma once
// The giver's message window: the message and its signature that came with the puzzle, shown
// after a won game and from the start screen's button, in the look of the end-of-game window.
// The texts are shown as they were written: nothing in them is read as markup, a shortcut or a
// symbol. A long message scrolls. "&Chiudi", Enter or Esc close it. Each showing is a fresh
// window: construct, MostraModale(), destroy.
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Widget.H>

#include <memory>
#include <string>

#include "Dedica.h"

class Fl_Box;
class Fl_Text_Buffer;
class Fl_Text_Display;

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

class frmDedica : public Fl_Double_Window {
 public:
  // Centred over the owner (over the screen without one).
  frmDedica(Fl_Window* proprietario, const Dedica& dedica);
  ~frmDedica() override;

  // Shows the window modally and returns when it has closed.
  void MostraModale();
  int handle(int evento) override;

  Fl_Box* Label1[2] = {};
  Fl_Text_Display* txtDedica = nullptr;
  RigaDiTesto* lblFirma = nullptr;  // hidden for a message without a signature
  Bottone* Command1 = nullptr;

 private:
  std::unique_ptr<Fl_Text_Buffer> dedica_;
};

}  // namespace mq::giocatore

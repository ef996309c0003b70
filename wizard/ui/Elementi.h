// The wizard window's own widgets: frames, the tab strip's page, the progress bar, the preview,
// the name box, the boxes of the giver's message.
#pragma once
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Widget.H>

#include <cstddef>
#include <string>

#include "Etichetta.h"
#include "Immagine.h"
#include "Progresso.h"

namespace mq::procedura {

// The preview shows the board this many times smaller.
inline constexpr int kRiduzioneAnteprima = 3;

class Quorvane;

// An etched frame line drawn in one colour.
class Riquadro : public Fl_Widget {
 public:
  Riquadro(int x, int y, int w, int h, Fl_Color c);
  void draw() override;
};

// picTab: the drawn tab strip and the frame of the page area; the pages are children.
class PaginaSchede : public Fl_Group {
 public:
  PaginaSchede(Quorvane& finestra, int x, int y, int w, int h);
  void draw() override;
  int handle(int evento) override;
  std::string Tag = "1";

 private:
  Quorvane& finestra_;
};

// pnlProgress: shows a pixel buffer of its own, or the button face when it is empty.
class BarraProgresso : public Fl_Widget {
 public:
  BarraProgresso(int x, int y, int w, int h);
  void draw() override;
  // Clears all drawing: the box takes the button-face colour.
  void Pulisci();
  bool Vuota() const { return immagine_.rgb.empty(); }
  Tampone immagine_;
};

// The preview: the friend's board, kRiduzioneAnteprima times smaller, or a mark and the
// reason when the picture cannot go into the puzzle; empty with no picture.
class AnteprimaTavola : public Fl_Widget {
 public:
  AnteprimaTavola(int x, int y, int w, int h);
  void draw() override;
  // Shows the board's square `tavola`, made smaller.
  void Mostra(const Immagine& tavola);
  void Errore(const std::string& motivo);
  void Svuota();
  // What is shown: the smaller board (empty when there is none) or the reason.
  Immagine immagine;
  std::string motivo;
};

// ExeName: tells the window when the focus leaves it for another control of the
// window, also when its page is hidden under it.
class CasellaNome : public Fl_Input {
 public:
  CasellaNome(Quorvane& finestra, int x, int y, int w, int h);
  int handle(int evento) override;

 private:
  Quorvane& finestra_;
};

// A caption that underlines its '&' letter, as a button's does: the letter of the control it
// stands for.
class Didascalia : public Fl_Widget {
 public:
  Didascalia(int x, int y, int w, int h, const char* l);
  void draw() override { draw_label(); }
};

// The giver's message (`aCapo`: several lines, wrapped) or its signature (one line): a character
// CarattereAmmesso refuses is never put in, typed, pasted or dropped, and neither is one past
// `massimo` characters (Digitato). The callback runs after each change that stays, with the
// text as it stays.
class CasellaDedica : public Fl_Input {
 public:
  CasellaDedica(int x, int y, int w, int h, bool aCapo, std::size_t massimo);
  int handle(int evento) override;

 private:
  bool aCapo_;
  std::size_t massimo_;
};

}  // namespace mq::procedura

#pragma once
// The game window's kinds of controls: picture boxes that keep what is drawn on them, buttons that
// show the pointing hand, and the tile windows.
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Widget.H>

#include <functional>
#include <memory>

#include "Immagine.h"
#include "Maschera.h"
#include "Taglio.h"

namespace mq::giocatore {

// A button with the pointing-hand pointer; option and toggle buttons are this with another type().
class Bottone : public Fl_Button {
 public:
  Bottone(int x, int y, int w, int h, const char* l = nullptr);
  int handle(int e) override;
};

// A picture box with persistent drawing: it shows its own pixel buffer, and its children over it.
class Pannello : public Fl_Group {
 public:
  Pannello(int x, int y, int w, int h, Colore sfondo);
  Immagine immagine;  // same size as the widget
  void draw() override;
};

// The board: a focusable picture box showing its pixel buffer.
class Lavagna : public Fl_Widget {
 public:
  Lavagna(int x, int y, int w, int h);
  Immagine immagine;
  void draw() override;
  int handle(int e) override;
};

// shpMask's kind: an opaque rectangle over the board that shows the board's pixels under it
// inverted; the board's own picture stays as it is.
class Negativo : public Fl_Widget {
 public:
  explicit Negativo(const Lavagna& sotto);
  // What it shows at (x, y) of the window.
  Colore At(int x, int y) const;
  void draw() override;
  int handle(int) override { return 0; }  // presses reach the board and the tiles

 private:
  const Lavagna& sotto_;
};

// The time bar: white with a single border, its filled part combined with the white under it.
class BarraTempo : public Fl_Group {
 public:
  BarraTempo(int x, int y, int w, int h);
  int riempimento = 0;  // shpProgress's width
  Colore colore{0, 255, 0};
  void draw() override;
};

// A tile window: 77 by 77, drawn and hit only inside its outline.
class Tessera : public Fl_Widget {
 public:
  struct Gestori {
    std::function<void(int indice, int tasto, int x, int y)> giu, muovi, su;
  };
  Tessera(int indice, const Maschera& sagoma, const Gestori& g);
  int indice() const { return indice_; }
  const Maschera& sagoma() const { return sagoma_; }
  // The tile's picture as TagliaImmagine cut it, drawn at its top left. A tile has none until the
  // first game cuts the picture (it is hidden until then).
  void ImpostaImmagine(FiguraTessera figura);
  const FiguraTessera& Quadrato() const { return quadrato_; }
  void draw() override;
  int handle(int e) override;

 private:
  int indice_;
  Maschera sagoma_;
  Gestori gestori_;
  FiguraTessera quadrato_;
  std::unique_ptr<Fl_RGB_Image> figura_;
};

// The mouse button as the tile handlers take it: 1 the left, 2 the right, 4 the middle. A press or
// release names the button pressed or released, whatever other button is held; a move names every
// button held, added up, so the left with another is not 1 and moves nothing.
int TastoPremuto();
int TastiTenuti();

// A timer: while enabled, calls its handler every `intervallo` milliseconds.
class Temporizzatore {
 public:
  Temporizzatore(int intervallo, std::function<void()> gestore);
  ~Temporizzatore();
  Temporizzatore(const Temporizzatore&) = delete;
  Temporizzatore& operator=(const Temporizzatore&) = delete;
  void Enabled(bool attivo);
  bool Enabled() const { return attivo_; }

 private:
  static void Scatta(void* self);
  int intervallo_;
  std::function<void()> gestore_;
  bool attivo_ = false;
};

}  // namespace mq::giocatore

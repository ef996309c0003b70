#include "Cursori.h"

#include <FL/Fl_Window.H>

#include <map>
#include <memory>
#include <string>

#include "Figure.h"

namespace mq::giocatore {
namespace {

const PuntoCaldo* Trova(int id) {
  for (const PuntoCaldo& c : kPuntiCaldi)
    if (c.cursore == id) return &c;
  return nullptr;
}

// The desktop's pointer used when the picture is missing.
Fl_Cursor Riserva(int id) { return id == kManoChiusa ? FL_CURSOR_MOVE : FL_CURSOR_HAND; }

int impostato = 0;

}  // namespace

int CursoreImpostato() { return impostato; }

const Fl_RGB_Image* ImmagineCursore(int cursore, int& hx, int& hy) {
  static std::map<int, std::unique_ptr<Fl_RGB_Image>> caricati;
  const PuntoCaldo* c = Trova(cursore);
  if (!c) return nullptr;
  hx = c->hx;
  hy = c->hy;
  auto [it, nuovo] = caricati.try_emplace(cursore);
  if (nuovo) {
    const std::string nome = "cursore" + std::to_string(cursore);
    auto im = FiguraRisorsa(nome.c_str());
    // The pointer needs an alpha channel to be anything but a square.
    if (im && im->w() > 0 && im->d() == 4) it->second = std::move(im);
  }
  return it->second.get();
}

void ImpostaCursore(Fl_Window* finestra, int cursore) {
  if (!finestra) return;
  // The pointer belongs to the top-level window, whichever subwindow the control is in.
  Fl_Window* alto = finestra->top_window() ? finestra->top_window() : finestra;
  if (!alto->shown()) return;
  const PuntoCaldo* c = Trova(cursore);
  impostato = c ? cursore : 0;
  if (!c) {
    alto->cursor(FL_CURSOR_DEFAULT);
    return;
  }
  int hx = 0, hy = 0;
  if (const Fl_RGB_Image* im = ImmagineCursore(cursore, hx, hy))
    alto->cursor(im, hx, hy);
  else
    alto->cursor(Riserva(cursore));
}

}  // namespace mq::giocatore

/*
 * Waits on the FLTK event loop with timers rather than blocking: Quando polls a heap-held
 * condition every 10 ms until it holds or 500 checks pass, while Sorvegliante re-arms a 5 ms timer
 * on itself that hides the modal window then up and counts it. Bottoni lists button captions.
 */
#include "Modali.h"

#include <FL/Fl_Button.H>
#include <gtest/gtest.h>

namespace prova {

namespace {

struct Attesa {
  std::function<bool()> pronto;
  std::function<void()> azione;
  int giri = 0;
};

// Controlla owns the Attesa and deletes it on both ending paths; 500 checks of 0.01 s give about
// five seconds.
void Controlla(void* dati) {
  auto* a = static_cast<Attesa*>(dati);
  if (a->pronto()) {
    a->azione();
    delete a;
  } else if (++a->giri < 500) {
    Fl::repeat_timeout(0.01, Controlla, a);
  } else {
    ADD_FAILURE() << "the awaited window never came";
    while (Fl_Window* w = Fl::first_window()) w->hide();
    delete a;
  }
}

}  // namespace

void Quando(std::function<bool()> pronto, std::function<void()> azione) {
  Fl::add_timeout(0.0, Controlla, new Attesa{std::move(pronto), std::move(azione)});
}

Sorvegliante::Sorvegliante(std::function<bool(Fl_Window&)> vista) : vista_(std::move(vista)) {
  Fl::add_timeout(0.0, Guarda, this);
}

// Removing the timer keeps Guarda from running on a destroyed object.
Sorvegliante::~Sorvegliante() { Fl::remove_timeout(Guarda, this); }

void Sorvegliante::Guarda(void* self) {
  auto* s = static_cast<Sorvegliante*>(self);
  if (Fl_Window* m = Modale()) {
    if (!s->vista_ || s->vista_(*m)) {
      m->hide();
      ++s->chiuse_;
    }
  }
  Fl::repeat_timeout(0.005, Guarda, self);
}

std::vector<std::string> Bottoni(const Fl_Window& w) {
  std::vector<std::string> v;
  for (int i = 0; i < w.children(); ++i)
    if (const auto* b = dynamic_cast<const Fl_Button*>(w.child(i)); b && b->label()) v.push_back(b->label());
  return v;
}

}  // namespace prova

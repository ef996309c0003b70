#pragma once
// Driving the player's windows in-process: synthesised keys and clicks, and actions run from
// inside a modal window's own event loop.
#include <FL/Fl.H>
#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace prova_record {

inline void Tasto(Fl_Window* w, int tasto, const char* testo = "") {
  Fl::e_keysym = tasto;
  Fl::e_state = 0;
  Fl::e_text = const_cast<char*>(testo);
  Fl::e_length = int(std::strlen(testo));
  Fl::handle(FL_KEYBOARD, w);
}

inline void Digita(Fl_Window* w, const char* parola) {
  for (const char* p = parola; *p; ++p) {
    const char t[2] = {*p, 0};
    Tasto(w, static_cast<unsigned char>(*p), t);
  }
}

// A left click in the middle of the widget.
inline void Clic(Fl_Widget* widget) {
  Fl_Window* w = widget->window();
  Fl::e_x = widget->x() + widget->w() / 2;
  Fl::e_y = widget->y() + widget->h() / 2;
  Fl::e_x_root = w->x() + Fl::e_x;
  Fl::e_y_root = w->y() + Fl::e_y;
  Fl::e_keysym = FL_Button + FL_LEFT_MOUSE;
  Fl::e_state = FL_BUTTON1;
  Fl::e_is_click = 1;
  Fl::handle(FL_MOVE, w);
  Fl::handle(FL_PUSH, w);
  Fl::e_state = 0;
  Fl::handle(FL_RELEASE, w);
}

struct Attesa {
  std::function<bool()> pronto;
  std::function<void()> azione;
  int giri = 0;
};

inline void Controlla(void* dati) {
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

// Runs `azione` from the event loop as soon as `pronto` holds (a modal window is up, say); gives
// up after a few seconds, closing every window so a broken test fails instead of hanging.
inline void Quando(std::function<bool()> pronto, std::function<void()> azione) {
  Fl::add_timeout(0.0, Controlla, new Attesa{std::move(pronto), std::move(azione)});
}

// The modal window now up, when it is of type T.
template <class T>
T* Modale() {
  return Fl::modal() && Fl::modal()->shown() ? dynamic_cast<T*>(Fl::modal()) : nullptr;
}

}  // namespace prova_record

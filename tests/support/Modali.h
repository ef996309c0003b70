#pragma once
// Modal windows in tests: the call that shows one runs its own event loop and returns only when it
// closes, so the test answers or reads it from that loop.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <functional>
#include <string>
#include <vector>

namespace prova {

// The modal window now up and shown, when it is of type T.
template <class T = Fl_Window>
T* Modale() {
  return Fl::modal() && Fl::modal()->shown() ? dynamic_cast<T*>(Fl::modal()) : nullptr;
}

// Runs `azione` from the event loop as soon as `pronto` holds (a modal window is up, say); gives
// up after a few seconds with a failure, closing every window so that a broken test fails instead
// of hanging.
void Quando(std::function<bool()> pronto, std::function<void()> azione);

// While it lives, hands every modal window that shows to `vista` and closes it when `vista` says
// so (without `vista`, every one), and counts those it closed.
class Sorvegliante {
 public:
  explicit Sorvegliante(std::function<bool(Fl_Window&)> vista = nullptr);
  ~Sorvegliante();
  Sorvegliante(const Sorvegliante&) = delete;
  Sorvegliante& operator=(const Sorvegliante&) = delete;
  int chiuse() const { return chiuse_; }

 private:
  static void Guarda(void* self);
  std::function<bool(Fl_Window&)> vista_;
  int chiuse_ = 0;
};

// The captions of the window's buttons, in order.
std::vector<std::string> Bottoni(const Fl_Window& w);

}  // namespace prova

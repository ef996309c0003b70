// The chosen picture read for the wizard's preview away from the window's thread, so that a large
// photo never holds the window: first the board as the photo's Exif thumbnail shows it, at once,
// then the picture read, checked and fitted as the puzzle will hold it. Each choice starts a reader
// of its own; a newer choice makes the older readers' results stale, and they are never handed on.
// Plain code: the window only wakes up when told, and takes the results.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Immagine.h"
#include "ImmagineScelta.h"

namespace mq {

// One result of a choice's reader: first, when the photo carries one, its thumbnail's board
// (TavolaMiniatura); last the picture itself.
struct Anteprima {
  unsigned scelta = 0;  // the number Avvia gave the choice
  Immagine miniatura;   // the thumbnail's board, in a first result; empty in the last
  // The last result: the picture read and fitted (its Adattata and AdattaPredefinita worked out).
  std::unique_ptr<ImmagineScelta> immagine;
};

class LettureAnteprima {
 public:
  // `avvisa` is called on a reader's thread each time a result waits, never once this is gone; it
  // must only wake the window's thread, which then calls Prendi.
  explicit LettureAnteprima(std::function<void()> avvisa);
  // The readers still at work finish alone; their results are dropped.
  ~LettureAnteprima();
  LettureAnteprima(const LettureAnteprima&) = delete;
  LettureAnteprima& operator=(const LettureAnteprima&) = delete;

  // Starts reading the picture at `percorso`; the number of this choice.
  unsigned Avvia(const std::string& percorso);
  // The picture was forgotten: no result of any earlier choice is handed on.
  void Annulla();
  // The waiting results of the newest choice, in the order they were made.
  std::vector<Anteprima> Prendi();
  // The newest choice's last result has not been taken yet.
  bool InAttesa() const;

 private:
  struct Stato;
  std::shared_ptr<Stato> stato_;
};

}  // namespace mq

#pragma once
// The game's arithmetic that needs no window: the clock, what a timer tick shows, the board's
// decorations and guides as raster work on pixel buffers.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "Costanti.h"
#include "Immagine.h"

namespace mq {

// A monotonic millisecond count; tests drive their own.
class Orologio {
 public:
  virtual ~Orologio() = default;
  virtual std::int64_t Millisecondi() const = 0;
};

class OrologioSistema : public Orologio {
 public:
  std::int64_t Millisecondi() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};

// Whole seconds since the start, as the 16-bit TempoGioco holds them: a game left running past
// 32767 seconds (about nine hours) stays at 32767 instead of turning negative.
std::int16_t SecondiTrascorsi(std::int64_t inizioMs, std::int64_t oraMs);

// What one timer tick shows.
struct Tick {
  std::string etichetta;  // lblTimer: time left (timed) or used (untimed), "mm:ss"
  int barra = 0;          // width of the filled part of the time bar, in pixels
  Colore colore{0, 255, 0};
  bool persa = false;  // the time limit of a timed game has been reached
};
Tick CalcolaTick(std::int16_t trascorsi, int limite, bool aTempo, int larghezzaBarra);

// The level's guide drawn on the board at a game start: 0 veils every other row with white lines,
// 1 shows the negative, 2 leaves the board empty (its light grey). A board of `densita` pixels
// per board pixel gets the same look: its lines are `densita` rows high.
void ApplicaGuida(Immagine& tavola, int livello, int densita = 1);

// A raised bevel of n + 1 grey lines inside the edges of a panel's picture.
void Rilievo(Immagine& pannello, int n);
// A filled rectangle of one colour: one straight line of a frame.
struct Tratto {
  int x, y, w, h;
  Colore c;
  friend bool operator==(const Tratto&, const Tratto&) = default;
};
// The lines of a 7-pixel grey frame around the rectangle (l, t, w, h), raised when incavata is false,
// sunken otherwise, in the order they are painted (later lines cover earlier ones at the corners).
std::vector<Tratto> TrattiCornice(int l, int t, int w, int h, bool incavata);
// The same frame painted on a picture.
void Cornice(Immagine& finestra, int l, int t, int w, int h, bool incavata);

}  // namespace mq

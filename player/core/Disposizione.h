#pragma once
// Where things go in the game window: the panels around the board, the 36 slots of the
// scatter, a tile's home place and the cell a dropped tile lands on. All in window pixels.
#include <array>
#include <cstdint>
#include <random>

#include "Palco.h"

namespace mq {

struct Punto {
  int x = 0, y = 0;
  friend bool operator==(const Punto&, const Punto&) = default;
};

// Rounding to the nearest integer, halves to the even neighbour.
int Arrotonda(double v);

// DisponiControlli: the places of the board and the panels for a window of W by H pixels.
struct Disposizione {
  Punto tavola;  // picPuzzle
  Punto titolo;  // lblTitolo(0); its shadow lblTitolo(1) stands 4 pixels right and down
  Punto ombra;
  Punto chiodo;    // imgchiodo
  Punto display;   // picDisplay
  Punto start;     // picStart
  Punto progress;  // picProgress
  Punto dedica;    // cmdDedica, the giver's message on the start screen
  int timerX = 0;  // lblTimer's left inside picProgress
};
Disposizione DisponiControlli(int W, int H);

// MescolaTessere's slots, e = 1 to 36 at index e - 1, for a window of Wf by Hf pixels on a screen
// Hs pixels high. Tile p[e] of the random order goes to slot e.
std::array<Punto, 36> PosizioniSlot(int Wf, int Hf, int Hs);
// MescolaTessere's scatter: the tiles in a random order, tile p[e] to slot e. Index i - 1 holds
// tile i's place.
std::array<Punto, 36> PostiMescolati(int Wf, int Hf, int Hs, std::mt19937& caso);
// The scatter's order: p[e - 1] is the tile that goes to slot e. PostiInOrdine puts each tile in
// its slot (index i - 1 holds tile i's place); PostiMescolati is both at once.
std::array<int, 36> OrdineMescolato(std::mt19937& caso);
std::array<Punto, 36> PostiInOrdine(const std::array<int, 36>& ordine, const std::array<Punto, 36>& slot);
// The gaps that the slots use (exposed for tests).
struct Spazi {
  std::int16_t gh, gv, y0;
};
Spazi CalcolaSpazi(int Wf, int Hf, int Hs);

// A stage of the web page: its size, the places of the board and panels, the panels' and the time
// bar's sizes, the scatter's 36 slots, and its texts' size in percent of the game window's. The
// landscape stage is the game window on the smallest screen the program accepts (800 by 600).
struct Palco {
  int w = 0, h = 0;
  Disposizione d;
  Punto startWH, displayWH, progressWH, dedicaWH;
  std::array<Punto, 36> slot;
  // The slots place the tiles' bodies rather than their windows' corners: on the upright stage's
  // tight tray no tile's body then lies under another's, whatever their knobs.
  bool slotDeiCorpi = false;
  int testo = 100;
};
Palco PalcoDi(Orientamento o);
// Where each tile's window stands on stage p when the scatter's order is `ordine` (index i - 1:
// tile i).
std::array<Punto, 36> PostiNelPalco(const Palco& p, const std::array<int, 36>& ordine);

// Tile i's home place: where its window stands when the tile is fixed.
Punto PosizioneCasa(int i, Punto tavola);

// The cell (row, column from 1) nearest to a tile window's corner; outside 1..6 off the board.
struct Cella {
  int riga, colonna;
};
Cella CellaDiRilascio(Punto angolo, Punto tavola);
// True when a tile dropped with its window's corner at angolo lands on its own cell.
bool RilascioInCasa(int i, Punto angolo, Punto tavola);

}  // namespace mq

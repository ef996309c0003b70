#pragma once
// The fixed jigsaw outline of each of the 36 tiles, and the geometry that ties a tile to its cell.
#include <array>
#include <vector>

#include "Maschera.h"

namespace mq {

enum class Lato { Piatto, Dente, Incavo };  // flat, knob, socket

struct Sagoma {
  int dx, dy;             // body offset in the tile window: 0 or 10 each
  Lato sx, su, dx_, giu;  // left, top, right, bottom side
  friend bool operator==(const Sagoma&, const Sagoma&) = default;
};

// Tile i (1 to 36), row by row from the board's top left.
const Sagoma& SagomaDi(int i);
inline int RigaDi(int i) { return (i - 1) / 6 + 1; }
inline int ColonnaDi(int i) { return (i - 1) % 6 + 1; }

// The outline of a tile window of lato by lato pixels for the sagoma: the body, with its knob
// discs added and its socket discs cut out. Nothing outside the 70 by 70 frame belongs to it.
// With `densita` above 1 the same outline is drawn `densita` times larger (on a window that many
// times larger): its discs stay round at that size, where the outline's own pixels grown would
// show as steps.
Maschera CostruisciSagoma(const Sagoma& s, int lato, int densita = 1);

// The tiles that share one outline, each group listed once, in tile order (23 groups).
std::vector<std::vector<int>> GruppiSagome();

// SagomaTessere: every tile's outline, index 0 for tile 1. Each group is built once and copied.
std::array<Maschera, 36> SagomaTessere(int lato, int densita = 1);

}  // namespace mq

#pragma once
// Cutting the board's picture into the 36 tiles' pictures: plain pixel work, no window.
#include <array>
#include <cstdint>
#include <vector>

#include "Costanti.h"
#include "Immagine.h"
#include "Maschera.h"

namespace mq {

// A tile's picture: lato by lato RGBA pixels (kCornice, or that many times the board's density),
// row by row; a pixel inside the tile's outline is opaque, any other is fully transparent.
struct FiguraTessera {
  std::vector<std::uint8_t> rgba;
  int lato = kCornice;
  Colore At(int x, int y) const {
    const auto* p = &rgba[(static_cast<std::size_t>(y) * lato + x) * 4];
    return {p[0], p[1], p[2]};
  }
  bool Opaco(int x, int y) const { return rgba[(static_cast<std::size_t>(y) * lato + x) * 4 + 3] != 0; }
};

// TagliaImmagine: tile i (index i - 1) takes the board's square at its home cell's corner less its
// body offset, white where that square leaves the board, seen through its outline. A board of
// `densita` pixels per board pixel (kLatoTavola * densita on a side) is cut the same, with the
// outlines built at that density (SagomaTessere).
std::array<FiguraTessera, 36> TagliaImmagine(const Immagine& tavola, const std::array<const Maschera*, 36>& sagome,
                                             int densita = 1);

}  // namespace mq

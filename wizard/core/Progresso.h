// The progress bar's raster work, on an RGB pixel buffer the caller owns.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mq {

// A colour of the bar (named apart from the player's own colour type, which the wizard
// links too).
struct ColoreRgb {
  std::uint8_t r, g, b;
  bool operator==(const ColoreRgb&) const = default;
};

inline constexpr ColoreRgb kBlu{0, 0, 128};
inline constexpr ColoreRgb kBianco{255, 255, 255};

// Rows of RGB pixels, top row first.
struct Tampone {
  int larghezza = 0;
  int altezza = 0;
  std::vector<std::uint8_t> rgb;

  Tampone() = default;
  Tampone(int w, int h, ColoreRgb c);
  ColoreRgb Pixel(int x, int y) const;
  void Imposta(int x, int y, ColoreRgb c);
};

// The number a percentage text holds (leading blanks allowed); 0 when there is none.
double ValorePercentuale(std::string_view testo);
// The text shown for `v`: the whole number with halves going up, then "%".
std::string TestoPercentuale(double v);

// NOT (pen XOR pixel) over the rectangle [x0, x1) x [y0, y1), clipped to the buffer:
// under a navy pen white turns navy and navy turns white.
void NotXor(Tampone& t, int x0, int y0, int x1, int y1, ColoreRgb penna);

// The bar for `v` per cent over a box of width `larghezza`: its right edge.
int FineBarra(double v, int larghezza);

}  // namespace mq

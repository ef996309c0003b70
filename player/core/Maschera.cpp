#include "Maschera.h"

#include <algorithm>

namespace mq {

int Maschera::Conta() const { return static_cast<int>(std::count(bit_.begin(), bit_.end(), 1)); }

void Maschera::Rettangolo(int l, int t, int r, int b, std::uint8_t v) {
  for (int y = std::max(t, 0); y < std::min(b, h_); ++y)
    for (int x = std::max(l, 0); x < std::min(r, w_); ++x) bit_[static_cast<std::size_t>(y) * w_ + x] = v;
}

void Maschera::Disco(int l, int t, int r, int b, std::uint8_t v) {
  // Work in half pixels so the test stays in integers: pixel centre (2x+1), box centre (l+r).
  const int raggio2 = (r - l) * (r - l);  // (2 * radius)^2 with radius = (r - l) / 2
  for (int y = std::max(t, 0); y < std::min(b, h_); ++y)
    for (int x = std::max(l, 0); x < std::min(r, w_); ++x) {
      const int ddx = 2 * x + 1 - (l + r), ddy = 2 * y + 1 - (t + b);
      if (ddx * ddx + ddy * ddy <= raggio2) bit_[static_cast<std::size_t>(y) * w_ + x] = v;
    }
}

}  // namespace mq

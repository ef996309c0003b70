#pragma once
// A region as a pixel mask: which pixels of a w by h area belong to it. Stands in for the
// rectangle and ellipse regions a tile's outline is built from.
#include <cstdint>
#include <vector>

namespace mq {

class Maschera {
 public:
  Maschera() = default;
  Maschera(int w, int h) : w_(w), h_(h), bit_(static_cast<std::size_t>(w) * h, 0) {}

  int w() const { return w_; }
  int h() const { return h_; }
  // False outside the area.
  bool Contiene(int x, int y) const {
    return x >= 0 && y >= 0 && x < w_ && y < h_ && bit_[static_cast<std::size_t>(y) * w_ + x];
  }
  // The rectangle (left, top, right, bottom), right and bottom excluded, joined to / cut from the mask.
  void UnisciRettangolo(int l, int t, int r, int b) { Rettangolo(l, t, r, b, 1); }
  // The disc inscribed in the 32-by-32 style box (left, top, right, bottom): a pixel belongs to it
  // when its centre lies within half the box's width of the box's centre.
  void UnisciDisco(int l, int t, int r, int b) { Disco(l, t, r, b, 1); }
  void SottraiDisco(int l, int t, int r, int b) { Disco(l, t, r, b, 0); }
  int Conta() const;

  friend bool operator==(const Maschera&, const Maschera&) = default;

 private:
  void Rettangolo(int l, int t, int r, int b, std::uint8_t v);
  void Disco(int l, int t, int r, int b, std::uint8_t v);
  int w_ = 0, h_ = 0;
  std::vector<std::uint8_t> bit_;
};

}  // namespace mq

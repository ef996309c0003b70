#pragma once
// The board as the wizard and the player both see it: the player shows a picture's top-left
// kLatoTavola by kLatoTavola pixels, on its grey where the picture ends, and the wizard fits
// a picture to that square and previews it so.
namespace mq {

inline constexpr int kLatoTavola = 360;  // the board is a 360 by 360 square

// Colours (red, green, blue).
struct Colore {
  unsigned char r, g, b;
  friend bool operator==(const Colore&, const Colore&) = default;
};
inline constexpr Colore kGrigioTavola{224, 224, 224};

}  // namespace mq

/*
 * Fills and reads an RGB buffer kept row by row, three bytes to a pixel, reads and writes the
 * percentage text, and inverts a clipped rectangle with NOT-XOR. FineBarra turns a percentage into
 * the bar's right edge within its box.
 */
#include "Progresso.h"

#include <algorithm>
#include <cmath>

namespace mq {

Tampone::Tampone(int w, int h, ColoreRgb c)
    : larghezza(w), altezza(h), rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3) {
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = c.r;
    rgb[i + 1] = c.g;
    rgb[i + 2] = c.b;
  }
}

ColoreRgb Tampone::Pixel(int x, int y) const {
  // The pixel's first byte sits at (y * width + x) * 3; nothing here checks bounds, so x and y
  // must lie inside the buffer.
  const auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(larghezza) + static_cast<std::size_t>(x)) * 3;
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

void Tampone::Imposta(int x, int y, ColoreRgb c) {
  const auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(larghezza) + static_cast<std::size_t>(x)) * 3;
  rgb[i] = c.r;
  rgb[i + 1] = c.g;
  rgb[i + 2] = c.b;
}

double ValorePercentuale(std::string_view testo) {
  while (!testo.empty() && (testo.front() == ' ' || testo.front() == '\t')) testo.remove_prefix(1);
  // Digits, then a '.' and more digits: the same in every locale.
  const bool meno = !testo.empty() && testo.front() == '-';
  if (meno) testo.remove_prefix(1);
  // peso is the place of the next decimal digit: "12.5" gives v 12, then peso 0.1 and v 12.5; any
  // other character ends the number.
  double v = 0, peso = 1;
  bool decimali = false;
  for (const char c : testo) {
    if (c == '.' && !decimali) {
      decimali = true;
    } else if (c >= '0' && c <= '9') {
      if (decimali) {
        peso /= 10;
        v += (c - '0') * peso;
      } else {
        v = v * 10 + (c - '0');
      }
    } else {
      break;
    }
  }
  return meno ? -v : v;
}

// floor(v + 0.5) sends halves up: 12.5 shows "13%", -0.5 shows "0%".
std::string TestoPercentuale(double v) { return std::to_string(static_cast<long long>(std::floor(v + 0.5))) + "%"; }

void NotXor(Tampone& t, int x0, int y0, int x1, int y1, ColoreRgb penna) {
  // Clipping first keeps every Pixel and Imposta call inside the buffer.
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, t.larghezza);
  y1 = std::min(y1, t.altezza);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const ColoreRgb c = t.Pixel(x, y);
      t.Imposta(x, y,
                {static_cast<std::uint8_t>(~(penna.r ^ c.r)), static_cast<std::uint8_t>(~(penna.g ^ c.g)),
                 static_cast<std::uint8_t>(~(penna.b ^ c.b))});
    }
}

int FineBarra(double v, int larghezza) {
  if (v <= 0) return 0;
  // Over 100 is held at 100, so the edge stays within the box: 50 over 200 pixels gives 100.
  return static_cast<int>(std::lround(std::min(v, 100.0) * larghezza / 100.0));
}

}  // namespace mq

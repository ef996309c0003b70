#include "Disposizione.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <numeric>

#include "Costanti.h"
#include "Tessere.h"

namespace mq {

int Arrotonda(double v) {
  // The default floating-point environment rounds to nearest, ties to even.
  return static_cast<int>(std::nearbyint(v));
}

Disposizione DisponiControlli(int W, int H) {
  Disposizione d;
  d.tavola = {Arrotonda((W - kLatoTavola) / 2.0 - 2), Arrotonda((H - kLatoTavola) / 2.0)};
  d.titolo = {d.tavola.x, 20};
  d.ombra = {d.titolo.x + 4, d.titolo.y + 4};
  d.chiodo = {Arrotonda((W - kChiodoW) / 2.0), d.tavola.y - kChiodoH - 7};
  d.display = {Arrotonda((W - kDisplayW) / 2.0), d.tavola.y - kDisplayH - 50};
  d.start = {Arrotonda((W - kStartW) / 2.0), d.tavola.y + kLatoTavola + 15};
  d.progress = {d.tavola.x - 8, d.tavola.y - kProgressH - 12};
  d.timerX = Arrotonda((kProgressW - kTimerW) / 2.0);
  return d;
}

Spazi CalcolaSpazi(int Wf, int Hf, int Hs) {
  Spazi s;
  s.gv = static_cast<std::int16_t>(Hs == 600 ? 4 : Arrotonda((Hs - 600) / 7.0));
  s.gh = static_cast<std::int16_t>(Arrotonda((Wf - 10.0 * kLatoTessera) / 11.0));
  s.y0 = static_cast<std::int16_t>(Arrotonda(Hf / 8.0 - 60));
  return s;
}

std::array<Punto, 36> PosizioniSlot(int Wf, int Hf, int Hs) {
  const Spazi s = CalcolaSpazi(Wf, Hf, Hs);
  const int Wt = kLatoTessera, Ht = kLatoTessera;
  std::array<Punto, 36> slot;
  // Left side: two columns of seven, then the first tile of the top row.
  std::int16_t x = s.gh, y = s.y0;
  for (int e = 1; e <= 15; ++e) {
    slot[e - 1] = {x, y};
    y = static_cast<std::int16_t>(Arrotonda(y + Ht + s.gv));
    if (e == 7 || e == 14) {
      y = s.y0;
      x = static_cast<std::int16_t>(Arrotonda(x + Wt + s.gh));
    }
  }
  slot[15] = {x + 5 * (Wt + s.gh), s.y0};
  // Right side: two columns of seven from the window's right edge.
  x = static_cast<std::int16_t>(Arrotonda(Wf - s.gh - Wt));
  y = s.y0;
  for (int e = 17; e <= 30; ++e) {
    slot[e - 1] = {x, y};
    y = static_cast<std::int16_t>(Arrotonda(y + Ht + s.gv));
    if (e == 23) {
      y = s.y0;
      x = static_cast<std::int16_t>(Arrotonda(x - Wt - s.gh));
    }
  }
  // Bottom row, between the side columns.
  x = static_cast<std::int16_t>(Arrotonda(2 * Wt + 3 * s.gh));
  for (int e = 31; e <= 36; ++e) {
    slot[e - 1] = {x, s.y0 + 6 * (Ht + s.gv)};
    x = static_cast<std::int16_t>(Arrotonda(x + Wt + s.gh));
  }
  return slot;
}

std::array<Punto, 36> PostiMescolati(int Wf, int Hf, int Hs, std::mt19937& caso) {
  std::array<int, 36> p;
  std::iota(p.begin(), p.end(), 1);
  std::shuffle(p.begin(), p.end(), caso);
  const auto slot = PosizioniSlot(Wf, Hf, Hs);
  std::array<Punto, 36> posti;
  for (int e = 0; e < kTessere; ++e) posti[p[e] - 1] = slot[e];
  return posti;
}

Punto PosizioneCasa(int i, Punto tavola) {
  const Sagoma& s = SagomaDi(i);
  return {tavola.x + kCella * (ColonnaDi(i) - 1) - s.dx, tavola.y + kCella * (RigaDi(i) - 1) - s.dy};
}

Cella CellaDiRilascio(Punto angolo, Punto tavola) {
  // The corner rounded to the nearest cell: half a cell before it still counts.
  const auto cella = [](int d) { return static_cast<int>(std::floor((d + kCella / 2) / double(kCella))) + 1; };
  return {cella(angolo.y - tavola.y), cella(angolo.x - tavola.x)};
}

bool RilascioInCasa(int i, Punto angolo, Punto tavola) {
  const Cella c = CellaDiRilascio(angolo, tavola);
  if (c.riga < 1 || c.riga > kLatoGriglia || c.colonna < 1 || c.colonna > kLatoGriglia) return false;
  return (c.riga - 1) * kLatoGriglia + c.colonna == i;
}

}  // namespace mq

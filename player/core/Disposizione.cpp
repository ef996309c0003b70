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
  d.dedica = {d.start.x + kStartW + 8, d.start.y + (kStartH - kDedicaLato) / 2};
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

std::array<int, 36> OrdineMescolato(std::mt19937& caso) {
  std::array<int, 36> p;
  std::iota(p.begin(), p.end(), 1);
  std::shuffle(p.begin(), p.end(), caso);
  return p;
}

std::array<Punto, 36> PostiInOrdine(const std::array<int, 36>& ordine, const std::array<Punto, 36>& slot) {
  std::array<Punto, 36> posti;
  for (std::size_t e = 0; e < ordine.size(); ++e) posti[static_cast<std::size_t>(ordine[e] - 1)] = slot[e];
  return posti;
}

std::array<Punto, 36> PostiMescolati(int Wf, int Hf, int Hs, std::mt19937& caso) {
  return PostiInOrdine(OrdineMescolato(caso), PosizioniSlot(Wf, Hf, Hs));
}

namespace {

// The upright stage, top to bottom: the game panel (during a game), the time bar, the board (with
// the title and the pin above it on the start screen), and below the board the tray of the 36
// slots, six by six, whose place the start panel takes on the start screen (the tiles are hidden
// there). Slots stand 64 pixels apart: a tile's body (60) never lies under its neighbour's, and the
// tile's 70-pixel picture stays on the stage.
constexpr int kVerticaleW = 410, kVerticaleH = 888;
constexpr int kPassoVassoio = 64, kMargineVassoio = 5;
// The tray's first body: a knob (10 pixels) from the stage's edge and from the tray's top.
constexpr int kCorpoVassoio = kMargineVassoio + 10;

Palco Verticale() {
  Palco p;
  p.w = kVerticaleW;
  p.h = kVerticaleH;
  p.displayWH = {kVerticaleW - 2 * kMargineVassoio, 70};
  p.progressWH = {kProgressW, 24};
  Disposizione& d = p.d;
  d.tavola = {(kVerticaleW - kLatoTavola) / 2, 110};
  d.titolo = {d.tavola.x, 10};
  d.ombra = {d.titolo.x + 4, d.titolo.y + 4};
  d.chiodo = {(kVerticaleW - kChiodoW) / 2, d.tavola.y - kChiodoH - 7};
  d.display = {kMargineVassoio, 4};
  d.progress = {d.tavola.x - 8, d.tavola.y - p.progressWH.y - 6};
  d.timerX = Arrotonda((kProgressW - kTimerW) / 2.0);
  const int vassoio = d.tavola.y + kLatoTavola + 12;
  d.start = {kMargineVassoio, vassoio};
  p.startWH = {kVerticaleW - 2 * kMargineVassoio, 152};
  // The giver's message under the start panel, large enough for a finger.
  p.dedicaWH = {kCella, kCella};
  d.dedica = {(kVerticaleW - p.dedicaWH.x) / 2, vassoio + p.startWH.y + 12};
  for (int e = 0; e < kTessere; ++e)
    p.slot[static_cast<std::size_t>(e)] = {kCorpoVassoio + kPassoVassoio * (e % kLatoGriglia),
                                           vassoio + 10 + kPassoVassoio * (e / kLatoGriglia)};
  p.slotDeiCorpi = true;
  p.testo = 155;
  return p;
}

}  // namespace

std::array<Punto, 36> PostiNelPalco(const Palco& p, const std::array<int, 36>& ordine) {
  std::array<Punto, 36> posti = PostiInOrdine(ordine, p.slot);
  if (p.slotDeiCorpi)
    for (int i = 1; i <= kTessere; ++i) {
      const Sagoma& s = SagomaDi(i);
      posti[static_cast<std::size_t>(i - 1)].x -= s.dx;
      posti[static_cast<std::size_t>(i - 1)].y -= s.dy;
    }
  return posti;
}

Palco PalcoDi(Orientamento o) {
  if (o == Orientamento::Verticale) return Verticale();
  Palco p;
  p.w = kSchermoMinimoW;
  p.h = kSchermoMinimoH;
  p.d = DisponiControlli(p.w, p.h);
  p.startWH = {kStartW, kStartH};
  p.displayWH = {kDisplayW, kDisplayH};
  p.progressWH = {kProgressW, kProgressH};
  p.dedicaWH = {kDedicaLato, kDedicaLato};
  p.slot = PosizioniSlot(p.w, p.h, p.h);
  return p;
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

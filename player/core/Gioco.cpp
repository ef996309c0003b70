/*
 * Computes the game clock's elapsed seconds and what each timer tick shows, and paints guides,
 * bevels and frames onto pixel buffers. CalcolaTick takes its seconds from SecondiTrascorsi.
 * Frames are built as Tratto rectangles, and later rectangles cover earlier ones at the corners.
 */
#include "Gioco.h"

#include <algorithm>
#include <cstdlib>

#include "NewPuzzle.h"

namespace mq {

std::int16_t SecondiTrascorsi(std::int64_t inizioMs, std::int64_t oraMs) {
  // A negative span gives 0, and integer division drops the partial second, so 1999 ms counts as
  // 1.
  const std::int64_t s = std::max<std::int64_t>(0, (oraMs - inizioMs) / 1000);
  return static_cast<std::int16_t>(std::min<std::int64_t>(s, 32767));
}

Tick CalcolaTick(std::int16_t trascorsi, int limite, bool aTempo, int larghezzaBarra) {
  Tick t;
  if (!aTempo) {
    t.etichetta = MinutiSecondi(trascorsi);
    return t;
  }
  // Time left, floored at zero so an overrun never shows a negative time.
  t.etichetta = MinutiSecondi(std::max(0, limite - trascorsi));
  // Fraction of the limit used times the bar width, truncated: 30 of 120 seconds on a 200-pixel
  // bar gives 50.
  t.barra = static_cast<int>(static_cast<double>(trascorsi) / limite * larghezzaBarra);
  const int resto = limite - trascorsi;
  // Red at 15 seconds or fewer left, yellow from 16 to 30, green above. Past the limit resto is
  // negative and stays red.
  t.colore = resto <= 15 ? Colore{255, 0, 0} : resto <= 30 ? Colore{255, 255, 0} : Colore{0, 255, 0};
  t.persa = trascorsi >= limite;
  return t;
}

void ApplicaGuida(Immagine& tavola, int livello, int densita) {
  switch (livello) {
    case 0:
      // Starts at row densita, so with densita 2, rows 2-3 and 6-7 turn white while rows 0-1 and
      // 4-5 keep the picture.
      for (int y = densita; y < tavola.h; y += 2 * densita) tavola.Riempi(0, y, tavola.w, densita, {255, 255, 255});
      break;
    case 1:
      tavola.Inverti(0, 0, tavola.w, tavola.h);
      break;
    default:
      // Level 2 and any other level clear the board to kGrigioTavola.
      tavola.Riempi(0, 0, tavola.w, tavola.h, kGrigioTavola);
      break;
  }
}

namespace {

// A straight horizontal or vertical line, both ends included.
Tratto Linea(int x0, int y0, int x1, int y1, Colore c) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  // Both ends are inclusive: (3,5) to (3,9) gives x 3, y 5, width 1, height 5.
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1, c};
}

void Linea(Immagine& im, int x0, int y0, int x1, int y1, Colore c) {
  const Tratto t = Linea(x0, y0, x1, y1, c);
  im.Riempi(t.x, t.y, t.w, t.h, t.c);
}

Colore Grigio(int v) {
  // Clamped because deep Rilievo rings can push the shade below 0.
  const auto g = static_cast<unsigned char>(std::clamp(v, 0, 255));
  return {g, g, g};
}

}  // namespace

void Rilievo(Immagine& p, int n) {
  const int w = p.w, h = p.h;
  for (int i = 0; i <= n; ++i) {
    const Colore scuro = Grigio(160 - 10 * i), chiaro = Grigio(160 + 10 * i);
    const int destra = w - n + i, basso = h - n + i - 1, sinistra = n - i - 1, alto = n - i - 1;
    Linea(p, destra, alto, destra, basso, scuro);
    Linea(p, destra, basso, sinistra, basso, scuro);
    Linea(p, sinistra, basso, sinistra, alto, chiaro);
    // Stops one short of destra so the dark right line, drawn first, keeps its corner pixel.
    Linea(p, sinistra, alto, destra - 1, alto, chiaro);
  }
}

std::vector<Tratto> TrattiCornice(int L, int T, int Wc, int Hc, bool incavata) {
  std::vector<Tratto> t;
  for (int i = 0; i <= 6; ++i) {
    const Colore scuro = Grigio(140 - 10 * i), chiaro = Grigio(140 + 10 * i);
    // Sunken swaps the shades: light on the right and bottom, dark on the left and top.
    const Colore primo = incavata ? chiaro : scuro, secondo = incavata ? scuro : chiaro;
    // Ring 0 touches the rectangle on every side, and each later ring lies one pixel further out,
    // so ring 6 is seven pixels out.
    const int destra = L + Wc + i, basso = T + Hc + i, sinistra = L - i - 1, alto = T - i - 1;
    t.push_back(Linea(destra, alto, destra, basso, primo));
    t.push_back(Linea(destra, basso, sinistra, basso, primo));
    t.push_back(Linea(sinistra, basso, sinistra, alto, secondo));
    t.push_back(Linea(sinistra, alto, destra - 1, alto, secondo));
  }
  return t;
}

void Cornice(Immagine& f, int L, int T, int Wc, int Hc, bool incavata) {
  for (const Tratto& t : TrattiCornice(L, T, Wc, Hc, incavata)) f.Riempi(t.x, t.y, t.w, t.h, t.c);
}

}  // namespace mq

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "Costanti.h"
#include "Disposizione.h"
#include "Palco.h"
#include "Tessere.h"

using namespace mq;

TEST(Disposizione, ControlliRelativiAllaFinestra) {
  struct Caso {
    int W, H;
    Punto tavola, chiodo, display, start, progress;
  };
  const Caso casi[] = {
      {1024, 768, {330, 204}, {496, 165}, {376, 100}, {278, 579}, {322, 173}},
      {808, 608, {222, 124}, {388, 85}, {268, 20}, {170, 499}, {214, 93}},
      {1025, 769, {330, 204}, {496, 165}, {376, 100}, {278, 579}, {322, 173}},
  };
  for (const auto& c : casi) {
    const Disposizione d = DisponiControlli(c.W, c.H);
    SCOPED_TRACE(testing::Message() << c.W << "x" << c.H);
    EXPECT_EQ(d.tavola, c.tavola);
    EXPECT_EQ(d.chiodo, c.chiodo);
    EXPECT_EQ(d.display, c.display);
    EXPECT_EQ(d.start, c.start);
    EXPECT_EQ(d.progress, c.progress);
    EXPECT_EQ(d.titolo, (Punto{d.tavola.x, 20}));
    EXPECT_EQ(d.ombra, (Punto{d.tavola.x + 4, 24}));
    // The time bar starts 8 pixels left of the board and is 18 pixels wider.
    EXPECT_EQ(d.progress.x + kProgressW, d.tavola.x + kLatoTavola + 10);
    EXPECT_EQ(d.timerX, 168);
  }
}

// The giver's message's button beside the start panel, in the window from the smallest screen on,
// off the panel and the board.
TEST(Disposizione, BottoneDellaDedicaAccantoAlPannello) {
  for (const auto& [W, H] : {std::pair{800, 600}, {1024, 768}, {1920, 1080}}) {
    SCOPED_TRACE(W);
    const Disposizione d = DisponiControlli(W, H);
    EXPECT_GE(d.dedica.x, d.start.x + kStartW);
    EXPECT_LE(d.dedica.x + kDedicaLato, W);
    EXPECT_GE(d.dedica.y, d.start.y);
    EXPECT_LE(d.dedica.y + kDedicaLato, std::min(H, d.start.y + kStartH));
    EXPECT_EQ(PalcoDi(Orientamento::Orizzontale).dedicaWH, (Punto{kDedicaLato, kDedicaLato}));
  }
}

TEST(Slot, EsempioSchermo600) {
  const Spazi s = CalcolaSpazi(808, 608, 600);
  EXPECT_EQ(s.gv, 4);
  EXPECT_EQ(s.gh, 3);
  EXPECT_EQ(s.y0, 16);
  const auto slot = PosizioniSlot(808, 608, 600);
  const int righe[7] = {16, 97, 178, 259, 340, 421, 502};
  for (int j = 0; j < 7; ++j) {
    EXPECT_EQ(slot[j], (Punto{3, righe[j]}));         // column 1
    EXPECT_EQ(slot[7 + j], (Punto{83, righe[j]}));    // column 2
    EXPECT_EQ(slot[16 + j], (Punto{728, righe[j]}));  // column 10
    EXPECT_EQ(slot[23 + j], (Punto{648, righe[j]}));  // column 9
  }
  EXPECT_EQ(slot[14], (Punto{163, 16}));  // column 3, top row
  EXPECT_EQ(slot[15], (Punto{563, 16}));  // column 8, top row
  for (int k = 0; k < 6; ++k) EXPECT_EQ(slot[30 + k], (Punto{163 + 80 * k, 502}));
  // The board lies between columns 2 and 9 and rows 1 and 7.
  const Disposizione d = DisponiControlli(808, 608);
  EXPECT_GT(d.tavola.x, 83 + kLatoTessera);
  EXPECT_LT(d.tavola.x + kLatoTavola, 648);
}

TEST(Slot, SpaziVerticaliPerAltezzaSchermo) {
  const std::pair<int, int> casi[] = {{600, 4}, {601, 0}, {768, 24}, {1024, 61}};
  for (auto [hs, gv] : casi) EXPECT_EQ(CalcolaSpazi(1024, 768, hs).gv, gv) << hs;
}

TEST(Slot, TrentaseiPostiDistinti) {
  for (auto [w, h, hs] : {std::tuple{808, 608, 600}, {1024, 768, 768}, {1920, 1080, 1080}}) {
    const auto slot = PosizioniSlot(w, h, hs);
    std::set<std::pair<int, int>> visti;
    for (const auto& p : slot) visti.insert({p.x, p.y});
    EXPECT_EQ(visti.size(), 36u);
    // A scatter puts each tile in one of these slots, every slot taken; the order changes.
    std::mt19937 caso(7);
    const auto posti = PostiMescolati(w, h, hs, caso);
    std::set<std::pair<int, int>> presi;
    for (const auto& p : posti) presi.insert({p.x, p.y});
    EXPECT_EQ(presi, visti);
    EXPECT_NE(PostiMescolati(w, h, hs, caso), posti);
  }
}

TEST(Aggancio, TabellaDeiRilasci) {
  const Punto tavola{330, 204};
  struct Caso {
    int tessera, ddx, ddy;
    bool fissa;
  };
  const Caso casi[] = {
      {17, 0, 0, true},   {17, 29, 0, true},  {17, 30, 0, false}, {17, -30, 0, true},   {17, -31, 0, false},
      {17, 0, 29, true},  {17, 0, 30, false}, {36, 39, 39, true}, {36, -20, -20, true}, {36, -21, 0, false},
      {36, 40, 0, false}, {1, 0, 0, true},    {1, 0, -20, true},  {1, 0, -21, false},  // dy = 10: above the board
  };
  for (const auto& c : casi) {
    const Punto casa = PosizioneCasa(c.tessera, tavola);
    EXPECT_EQ(RilascioInCasa(c.tessera, {casa.x + c.ddx, casa.y + c.ddy}, tavola), c.fissa)
        << "tile " << c.tessera << " at " << c.ddx << "," << c.ddy;
  }
  // Home places: tile 17 on its cell's corner, tile 36 ten pixels left of and above it.
  EXPECT_EQ(PosizioneCasa(17, tavola), (Punto{330 + 240, 204 + 120}));
  EXPECT_EQ(PosizioneCasa(36, tavola), (Punto{330 + 300 - 10, 204 + 300 - 10}));
  // Another tile's cell, and off the board on each side.
  EXPECT_FALSE(RilascioInCasa(17, PosizioneCasa(18, tavola), tavola));
  for (Punto fuori : {Punto{0, 0}, Punto{330 - 31, 204}, Punto{330 + 331, 204}, Punto{330, 204 + 331}})
    EXPECT_FALSE(RilascioInCasa(1, fuori, tavola));
}

// The upright stage: everything on the stage, nothing on top of anything it could hide, the
// tiles' bodies apart in the tray, the controls large enough for a finger, and on a 390 by 844 phone
// a tile's body at least 56 CSS pixels (9 mm) across.
TEST(PalcoVerticale, TuttoSulPalcoENullaSovrapposto) {
  const Palco p = PalcoDi(Orientamento::Verticale);
  const Disposizione& d = p.d;
  const auto Dentro = [&](Punto a, Punto wh) { return a.x >= 0 && a.y >= 0 && a.x + wh.x <= p.w && a.y + wh.y <= p.h; };
  const auto Sovrapposti = [](Punto a, Punto aw, Punto b, Punto bw) {
    return a.x < b.x + bw.x && b.x < a.x + aw.x && a.y < b.y + bw.y && b.y < a.y + aw.y;
  };
  const Punto tavolaWH{kLatoTavola + 6, kLatoTavola + 6}, tavolaA{d.tavola.x - 3, d.tavola.y - 3};  // with its frame
  EXPECT_TRUE(Dentro(tavolaA, tavolaWH));
  EXPECT_TRUE(Dentro(d.progress, p.progressWH));
  EXPECT_TRUE(Dentro(d.display, p.displayWH));
  EXPECT_TRUE(Dentro(d.start, p.startWH));
  EXPECT_TRUE(Dentro(d.titolo, {kTitoloW, kTitoloH}));
  EXPECT_TRUE(Dentro(d.ombra, {kTitoloW, kTitoloH}));
  // During a game: the panel, the bar, the board and the tray; on the start screen: the title, the
  // pin, the board and the start panel.
  EXPECT_FALSE(Sovrapposti(d.display, p.displayWH, d.progress, p.progressWH));
  EXPECT_FALSE(Sovrapposti(d.progress, p.progressWH, tavolaA, tavolaWH));
  EXPECT_FALSE(Sovrapposti(d.chiodo, {kChiodoW, kChiodoH}, tavolaA, tavolaWH));
  EXPECT_FALSE(Sovrapposti(d.start, p.startWH, tavolaA, tavolaWH));
  // The giver's message's button, on the start screen: on the stage, off the panel and the board,
  // as large as the panel's controls.
  EXPECT_TRUE(Dentro(d.dedica, p.dedicaWH));
  EXPECT_FALSE(Sovrapposti(d.dedica, p.dedicaWH, d.start, p.startWH));
  EXPECT_FALSE(Sovrapposti(d.dedica, p.dedicaWH, tavolaA, tavolaWH));
  EXPECT_GE(std::min(p.dedicaWH.x, p.dedicaWH.y), kCella);
  // Whatever the scatter's order, every tile's picture (70 by 70 from its window's corner) stays on
  // the stage, off the board and the game panel, and no tile's body (60 by 60, 0 or 10 pixels into
  // its window) lies under another's.
  std::mt19937 caso(5);
  for (int prova = 0; prova < 20; ++prova) {
    const auto posti = PostiNelPalco(p, OrdineMescolato(caso));
    for (int i = 1; i <= kTessere; ++i) {
      SCOPED_TRACE(i);
      const Punto s = posti[static_cast<std::size_t>(i - 1)];
      EXPECT_TRUE(Dentro(s, {kCornice, kCornice}));
      EXPECT_FALSE(Sovrapposti(s, {kCornice, kCornice}, tavolaA, tavolaWH));
      EXPECT_FALSE(Sovrapposti(s, {kCornice, kCornice}, d.display, p.displayWH));
      const Punto corpo{s.x + SagomaDi(i).dx, s.y + SagomaDi(i).dy};
      for (int j = 1; j < i; ++j) {
        const Punto t = posti[static_cast<std::size_t>(j - 1)];
        EXPECT_FALSE(
            Sovrapposti(corpo, {kCella, kCella}, {t.x + SagomaDi(j).dx, t.y + SagomaDi(j).dy}, {kCella, kCella}))
            << "tile " << j;
      }
    }
  }
  // Every control inside its panel, none on another, each at least 60 pixels on its shorter side
  // (a tile's body): the record's picture and its labels are no targets.
  for (const Comando& c : kComandi) {
    SCOPED_TRACE(c.nome);
    const Rettangolo r = RettangoloDi(c, Orientamento::Verticale);
    const Punto pannello = c.sede == Sede::Start ? p.startWH : p.displayWH;
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= pannello.x && r.y + r.h <= pannello.y);
    const bool bersaglio = c.nome != "Image2" && c.nome != "Label2" && c.nome != "lblWinner";
    if (bersaglio) {
      EXPECT_GE(std::min(r.w, r.h), kCella);
    }
    for (const Comando& altro : kComandi) {
      if (&altro == &c || altro.sede != c.sede) continue;
      const Rettangolo q = RettangoloDi(altro, Orientamento::Verticale);
      EXPECT_FALSE(Sovrapposti({r.x, r.y}, {r.w, r.h}, {q.x, q.y}, {q.w, q.h})) << altro.nome;
    }
  }
  const double scala = std::min(390.0 / p.w, 844.0 / p.h);
  EXPECT_GE(scala * kCella, 56.0);
  // The landscape stage is the game window's on the smallest screen.
  const Palco o = PalcoDi(Orientamento::Orizzontale);
  EXPECT_EQ(o.d.tavola, DisponiControlli(800, 600).tavola);
  EXPECT_EQ(o.slot, PosizioniSlot(800, 600, 600));
  for (const Comando& c : kComandi) EXPECT_EQ(RettangoloDi(c, Orientamento::Orizzontale), c.r);
}

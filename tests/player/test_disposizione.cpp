#include <gtest/gtest.h>

#include <set>

#include "Costanti.h"
#include "Disposizione.h"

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

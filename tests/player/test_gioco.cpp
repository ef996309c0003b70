/*
 * Checks the game's pure helpers: the countdown tick's label, colour, bar width and loss flag; the
 * saturating elapsed-seconds count; the guide overlay for each level; and the raised and sunken
 * frames and bevels drawn on pictures.
 */
#include <gtest/gtest.h>

#include "Gioco.h"

using namespace mq;

TEST(Tick, ColoriEBarraDelConteggioAllaRovescia) {
  struct Caso {
    int trascorsi;
    const char* etichetta;
    Colore colore;
    bool persa;
  };
  const Colore verde{0, 255, 0}, giallo{255, 255, 0}, rosso{255, 0, 0};
  // Thresholds traced: 149 of 180 seconds leaves 31, still green; 150 leaves 30, yellow; 165
  // leaves 15, red; from 180 on the label stays at 00:00 and the game is lost.
  const Caso casi[] = {
      {0, "03:00", verde, false},    {149, "00:31", verde, false}, {150, "00:30", giallo, false},
      {164, "00:16", giallo, false}, {165, "00:15", rosso, false}, {179, "00:01", rosso, false},
      {180, "00:00", rosso, true},   {200, "00:00", rosso, true},
  };
  for (const auto& c : casi) {
    const Tick t = CalcolaTick(static_cast<std::int16_t>(c.trascorsi), 180, true, 378);
    EXPECT_EQ(t.etichetta, c.etichetta) << c.trascorsi;
    EXPECT_EQ(t.colore, c.colore) << c.trascorsi;
    EXPECT_EQ(t.persa, c.persa) << c.trascorsi;
  }
  // The bar grows with elapsed time across the 378-pixel width: 90 of 180 seconds gives 189.
  EXPECT_EQ(CalcolaTick(90, 180, true, 378).barra, 189);
  EXPECT_EQ(CalcolaTick(180, 180, true, 378).barra, 378);
}

TEST(Tick, SenzaTempoContaInAvantiENonFinisce) {
  // Without a limit the label counts up and drops whole hours: 3725 seconds is 1 h 2 min 5 s,
  // shown as 02:05.
  const Tick t = CalcolaTick(3725, 180, false, 378);
  EXPECT_EQ(t.etichetta, "02:05");
  EXPECT_EQ(t.barra, 0);
  EXPECT_FALSE(t.persa);
  EXPECT_EQ(CalcolaTick(0, 300, false, 378).etichetta, "00:00");
}

TEST(Tick, SecondiSaturanoA32767) {
  // Arguments are start and now in milliseconds; only whole seconds count, and a now before the
  // start gives 0.
  EXPECT_EQ(SecondiTrascorsi(1000, 1999), 0);
  EXPECT_EQ(SecondiTrascorsi(1000, 2000), 1);
  EXPECT_EQ(SecondiTrascorsi(0, 32767999), 32767);
  EXPECT_EQ(SecondiTrascorsi(0, 40000000), 32767);  // nine hours and more stay at the top
  EXPECT_EQ(SecondiTrascorsi(5000, 0), 0);
  // Even at the saturated top, untimed play is never lost.
  EXPECT_FALSE(CalcolaTick(32767, 300, false, 378).persa);
}

TEST(Guide, PerLivello) {
  Immagine base(360, 360, {10, 20, 30});
  Immagine velo = base, negativo = base, vuota = base;
  ApplicaGuida(velo, 0);
  EXPECT_EQ(velo.At(5, 0), (Colore{10, 20, 30}));
  EXPECT_EQ(velo.At(5, 1), (Colore{255, 255, 255}));
  EXPECT_EQ(velo.At(359, 359), (Colore{255, 255, 255}));
  EXPECT_EQ(velo.At(359, 358), (Colore{10, 20, 30}));
  ApplicaGuida(negativo, 1);
  // Level 1 inverts each channel: 255 - 10 = 245, 255 - 20 = 235, 255 - 30 = 225.
  EXPECT_EQ(negativo.At(100, 100), (Colore{245, 235, 225}));
  ApplicaGuida(vuota, 2);
  // Level 2 replaces the picture with the board grey.
  EXPECT_EQ(vuota.At(100, 100), kGrigioTavola);
}

TEST(Decorazioni, CorniceRilevataEIncavata) {
  Immagine f(100, 100, {0, 0, 0});
  Cornice(f, 20, 20, 50, 50, false);
  // The frame is a seven-pixel band, x 13 to 19 on the left and 70 to 76 on the right, shading
  // from the outer tone to 140 next to the control.
  EXPECT_EQ(f.At(19, 40), (Colore{140, 140, 140}));  // left, innermost
  EXPECT_EQ(f.At(13, 40), (Colore{200, 200, 200}));  // left, outermost: light
  EXPECT_EQ(f.At(76, 40), (Colore{80, 80, 80}));     // right, outermost: dark
  EXPECT_EQ(f.At(40, 76), (Colore{80, 80, 80}));     // bottom
  EXPECT_EQ(f.At(40, 13), (Colore{200, 200, 200}));  // top
  EXPECT_EQ(f.At(40, 40), (Colore{0, 0, 0}));        // the control itself is untouched
  EXPECT_EQ(f.At(12, 40), (Colore{0, 0, 0}));        // 8 pixels out is untouched
  // Sunken swaps the light and dark outer tones.
  Cornice(f, 20, 20, 50, 50, true);
  EXPECT_EQ(f.At(13, 40), (Colore{80, 80, 80}));
  EXPECT_EQ(f.At(76, 40), (Colore{200, 200, 200}));
}

TEST(Decorazioni, Rilievo) {
  Immagine p(60, 40, {128, 128, 128});
  Rilievo(p, 4);
  // On the right edge the tone falls by 10 per step outward, 160 to 130; the left edge runs
  // lighter than the base.
  EXPECT_EQ(p.At(56, 20), (Colore{160, 160, 160}));  // right, innermost (i = 0)
  EXPECT_EQ(p.At(59, 20), (Colore{130, 130, 130}));  // right, i = 3
  EXPECT_EQ(p.At(0, 20), (Colore{190, 190, 190}));   // left, i = 3
  EXPECT_EQ(p.At(30, 39), (Colore{120, 120, 120}));  // bottom edge, i = 4
  EXPECT_EQ(p.At(30, 20), (Colore{128, 128, 128}));
}

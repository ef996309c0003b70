// The wizard window's arithmetic, without a window.
#include <gtest/gtest.h>

#include "Misure.h"

namespace {

// The total is the sum of the parts with the given thousands separator put in as it stands; a page
// of zero bytes leaves the tool tip empty, as in the first two cases.
TEST(Misure, SizeDisplayTellsTheTotalAndThePartsWithAPage) {
  struct Caso {
    std::uint64_t puzzle, pagina;
    const char* separatore;
    mq::TestiGrandezza atteso;
  };
  const Caso casi[] = {
      {196744, 0, ",", {"196,744 Bytes", ""}},
      {999, 0, ".", {"999 Bytes", ""}},
      {1000, 2500, ".", {"3.500 Bytes", "Puzzle: 1.000 Bytes, pagina web: 2.500 Bytes"}},
      {196744,
       1,
       "\xE2\x80\xAF",
       {"196\xE2\x80\xAF"
        "745 Bytes",
        "Puzzle: 196\xE2\x80\xAF"
        "744 Bytes, pagina web: 1 Bytes"}},
  };
  for (const Caso& c : casi)
    EXPECT_EQ(mq::TestiGrandezze(c.puzzle, c.pagina, c.separatore), c.atteso) << c.puzzle << " + " << c.pagina;
  // With the puzzle for Windows: every file counted, each named in the tool tip.
  EXPECT_EQ(mq::TestiGrandezze(1000, 0, ".", 3000),
            (mq::TestiGrandezza{"4.000 Bytes", "Puzzle: 1.000 Bytes, per Windows: 3.000 Bytes"}));
  // The tool tip names the parts in the order puzzle, Windows, page: 1000 + 3000 + 2500 gives the
  // 6.500 total.
  EXPECT_EQ(
      mq::TestiGrandezze(1000, 2500, ".", 3000),
      (mq::TestiGrandezza{"6.500 Bytes", "Puzzle: 1.000 Bytes, per Windows: 3.000 Bytes, pagina web: 2.500 Bytes"}));
}

// One name takes the singular; two are joined by "e"; with three or more, commas come before the
// last "e".
TEST(Misure, TheClosingMessageNamesEveryFileWritten) {
  EXPECT_EQ(mq::MessaggioCreati({"MARE"}), "Il file MARE è stato creato!");
  EXPECT_EQ(mq::MessaggioCreati({"MARE", "MARE.HTML"}), "I file MARE e MARE.HTML sono stati creati!");
  EXPECT_EQ(mq::MessaggioCreati({"MARE", "MARE.EXE", "MARE.HTML"}),
            "I file MARE, MARE.EXE e MARE.HTML sono stati creati!");
}

TEST(Misure, PuzzleLengthIsPayloadHeaderAndEntry) {
  // 166,724 bytes of payload and a 30,000-byte picture make 196,744.
  EXPECT_EQ(mq::LunghezzaPuzzle(166724, 30000), 196744u);
  // With no payload and no picture, the 20-byte header alone remains.
  EXPECT_EQ(mq::LunghezzaPuzzle(0, 0), 20u);
}

TEST(Misure, AControlGrowsToItsLeftKeepingItsRightEnd) {
  struct Caso {
    mq::Tratto prima;
    int serve;
    mq::Tratto dopo;
  };
  // The right end is x + width and stays put: {10, 20} ends at 30, so a width of 50 starts at -20,
  // below zero.
  const Caso casi[] = {
      {{174, 113}, 130, {157, 130}},  // wider: the right end stays at 287
      {{174, 113}, 113, {174, 113}},  // just enough
      {{174, 113}, 60, {174, 113}},   // never narrower
      {{10, 20}, 50, {-20, 50}},
  };
  for (const Caso& c : casi) EXPECT_EQ(mq::AllargaASinistra(c.prima, c.serve), c.dopo) << c.serve;
}

}  // namespace

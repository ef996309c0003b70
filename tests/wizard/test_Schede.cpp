#include <gtest/gtest.h>

#include "Schede.h"

namespace {

// Caption widths of the two tabs: tab 1 spans 3..3+40+16, its limit (with the gap
// pixel) is 3 + 40 + 17 = 60; tab 2 starts at 60 and its limit is 60 + 50 + 17 = 127.
constexpr int kT1 = 40;
constexpr int kT2 = 50;

struct Caso {
  int scheda;
  double x, y;
  int atteso;
};

TEST(Schede, ClickRuleTable) {
  const Caso casi[] = {
      {1, 0, 0, 1},    {2, 0, 0, 2},      // a tab number selects it
      {0, 10, 10, 1},  {0, 80, 10, 2},    // plain clicks on each tab
      {0, -5, 10, 1},  {0, 0, 10, 1},     // left of the first tab: tab 1
      {0, 59, 10, 1},  {0, 59.9, 10, 1},  // the gap pixel after tab 1
      {0, 60, 10, 2},                     // exactly at tab 1's limit: tab 2
      {0, 126, 10, 2}, {0, 127, 10, 0},   // at tab 2's limit: nothing
      {0, 300, 10, 0},                    // right of the strip
      {0, 10, 3, 1},   {0, 10, 21, 1},    // the row's edges are inside
      {0, 10, 2.9, 0}, {0, 10, 21.5, 0},  // above and below the row
      {0, 10, 0, 0},                      // upper 3 pixels, even on the raised tab
      {3, 0, 0, 0},    {3, 10, 10, 1},    // 3 or more is a click at (x, y)
      {-1, 10, 10, 1},                    // a negative number is a click too
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(testing::Message() << c.scheda << " @ " << c.x << "," << c.y);
    EXPECT_EQ(mq::SchedaScelta(c.scheda, c.x, c.y, kT1, kT2), c.atteso);
  }
}

TEST(Schede, SecondTabStartsOnePixelAfterTheFirst) {
  EXPECT_EQ(mq::SinistraScheda(1, kT1), 3);
  EXPECT_EQ(mq::SinistraScheda(2, kT1), 3 + kT1 + 16 + 1);
}

}  // namespace

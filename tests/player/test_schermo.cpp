#include <FL/Fl.H>
#include <gtest/gtest.h>

#include "NewPuzzle.h"

// Run under Xvfb screens of 800x600 (enough), 799x600 and 800x599 (too small).
namespace {
bool SchermoAttuale() {
  int x, y, w, h;
  Fl::screen_xywh(x, y, w, h, 0);
  return mq::SchermoSufficiente(w, h);
}
}  // namespace

TEST(Schermo, Sufficiente) { EXPECT_TRUE(SchermoAttuale()); }
TEST(Schermo, Insufficiente) { EXPECT_FALSE(SchermoAttuale()); }

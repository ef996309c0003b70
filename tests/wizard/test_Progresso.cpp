#include <gtest/gtest.h>

#include "Progresso.h"

namespace {

TEST(Progresso, PercentTextTable) {
  const struct {
    const char* testo;
    const char* atteso;
  } casi[] = {{"0", "0%"}, {" 30", "30%"}, {"29.5", "30%"}, {"29.4", "29%"}, {"100", "100%"}, {"", "0%"}};
  for (const auto& c : casi) EXPECT_EQ(mq::TestoPercentuale(mq::ValorePercentuale(c.testo)), c.atteso) << c.testo;
}

TEST(Progresso, NotXorTurnsWhiteNavyAndNavyWhite) {
  mq::Tampone t(10, 4, mq::kBianco);
  t.Imposta(2, 1, mq::kBlu);  // a pixel of text under the bar
  t.Imposta(8, 1, mq::kBlu);  // a pixel of text beyond it
  mq::NotXor(t, 0, 0, mq::FineBarra(50, 10), 4, mq::kBlu);
  EXPECT_EQ(t.Pixel(0, 0), mq::kBlu);
  EXPECT_EQ(t.Pixel(4, 3), mq::kBlu);
  EXPECT_EQ(t.Pixel(2, 1), mq::kBianco);
  EXPECT_EQ(t.Pixel(5, 0), mq::kBianco);  // right of the bar: untouched
  EXPECT_EQ(t.Pixel(8, 1), mq::kBlu);
}

TEST(Progresso, BarEnds) {
  EXPECT_EQ(mq::FineBarra(0, 289), 0);
  EXPECT_EQ(mq::FineBarra(-5, 289), 0);
  EXPECT_EQ(mq::FineBarra(30, 289), 87);
  EXPECT_EQ(mq::FineBarra(100, 289), 289);
  // A full bar over a box clipped at its edge leaves nothing outside the buffer.
  mq::Tampone t(3, 1, mq::kBianco);
  mq::NotXor(t, -2, -2, 10, 10, mq::kBlu);
  for (int x = 0; x < 3; ++x) EXPECT_EQ(t.Pixel(x, 0), mq::kBlu);
}

}  // namespace

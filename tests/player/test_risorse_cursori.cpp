// The hand pointers: pictures with their hot spots, set on a shown window for every id.
#include <FL/Fl.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Window.H>
#include <gtest/gtest.h>

#include "Cursori.h"

namespace {

TEST(Cursori, TreManiConIlLoroPuntoCaldo) {
  struct Caso {
    int id, hx, hy;
  } casi[] = {
      {mq::giocatore::kManoAperta, 16, 15}, {mq::giocatore::kManoChiusa, 15, 17}, {mq::giocatore::kIndice, 12, 1}};
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.id);
    int hx = -1, hy = -1;
    const Fl_RGB_Image* im = mq::giocatore::ImmagineCursore(k.id, hx, hy);
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(im->w(), 32);
    EXPECT_EQ(im->h(), 32);
    EXPECT_EQ(im->d(), 4);
    EXPECT_EQ(hx, k.hx);
    EXPECT_EQ(hy, k.hy);
    EXPECT_EQ(mq::giocatore::ImmagineCursore(k.id, hx, hy), im) << "loaded once";
  }
  int hx = 0, hy = 0;
  EXPECT_EQ(mq::giocatore::ImmagineCursore(0, hx, hy), nullptr);
  EXPECT_EQ(mq::giocatore::ImmagineCursore(103, hx, hy), nullptr);
}

TEST(Cursori, ImpostaSuFinestreMostrateENascosteSenzaDanni) {
  Fl_Window w(200, 200);
  Fl_Window sotto(10, 10, 50, 50);  // a subwindow: the pointer goes on the top-level window
  sotto.end();
  w.end();
  for (int id : {0, 100, 101, 102, 7}) mq::giocatore::ImpostaCursore(&w, id);  // not shown yet: ignored
  w.show();
  Fl::check();
  for (int id : {0, 100, 101, 102, 7}) {
    mq::giocatore::ImpostaCursore(&w, id);
    mq::giocatore::ImpostaCursore(&sotto, id);
  }
  mq::giocatore::ImpostaCursore(nullptr, 100);
  w.hide();
}

}  // namespace

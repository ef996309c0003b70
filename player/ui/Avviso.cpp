/*
 * Builds a message box sized to its text. The text is measured in 12-point Helvetica, wrapped at
 * 360 pixels, and framed with room for the icon, margins and button. The window is centred on the
 * screen's work area and runs its own wait loop until the OK button or a close hides it. Simbolo
 * draws the icon from plain shapes, and Testo draws the text without symbol parsing.
 */
#include "Avviso.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/platform.H>

#include <algorithm>

namespace mq {

namespace {

// The icon: a red disc with a white cross for failures, a yellow sign with "!" else.
class Simbolo : public Fl_Box {
 public:
  Simbolo(int x, int y, Icona i) : Fl_Box(x, y, 32, 32), icona_(i) {}
  void draw() override {
    if (icona_ == Icona::Critico) {
      fl_color(fl_rgb_color(200, 0, 0));
      fl_pie(x(), y(), 32, 32, 0, 360);
      fl_color(FL_WHITE);
      fl_line_style(FL_SOLID | FL_CAP_ROUND, 4);
      fl_line(x() + 10, y() + 10, x() + 22, y() + 22);
      fl_line(x() + 22, y() + 10, x() + 10, y() + 22);
      fl_line_style(0);
    } else {
      fl_color(fl_rgb_color(255, 210, 0));
      fl_polygon(x() + 16, y() + 1, x() + 31, y() + 30, x() + 1, y() + 30);
      fl_color(FL_BLACK);
      fl_loop(x() + 16, y() + 1, x() + 31, y() + 30, x() + 1, y() + 30);
      fl_font(FL_HELVETICA_BOLD, 18);
      fl_draw("!", x(), y() + 8, 32, 22, FL_ALIGN_CENTER);
    }
  }

 private:
  Icona icona_;
};

// The message, with no '@' symbols: paths and the system's texts may hold any character.
class Testo : public Fl_Box {
 public:
  using Fl_Box::Fl_Box;
  void draw() override {
    fl_font(labelfont(), labelsize());
    fl_color(labelcolor());
    // The final 0 is the flag that turns '@' symbol parsing off.
    fl_draw(label(), x(), y(), w(), h(), align(), nullptr, 0);
  }
};

}  // namespace

void MostraAvviso(const std::string& testo, const std::string& titolo, Icona icona) {
  fl_open_display();
  fl_font(FL_HELVETICA, 12);
  int tw = 360, th = 0;
  // fl_measure wraps at the 360 given in tw and returns the text's real width and height in tw and
  // th.
  fl_measure(testo.c_str(), tw, th, 0);
  tw = std::max(tw, 120);
  // The minimums keep the box at least as tall as the 32-pixel icon and wide enough for the
  // button.
  th = std::max(th, 32);
  // 76 is the text's left edge at 60 plus a 16-pixel right margin. 70 is 16 above the text, 16
  // between text and button, the 26-pixel button and 12 below it.
  const int w = tw + 76, h = th + 70;

  int sx, sy, sw, sh;
  Fl::screen_work_area(sx, sy, sw, sh);
  Fl_Window win(sx + (sw - w) / 2, sy + (sh - h) / 2, w, h);
  win.copy_label(titolo.c_str());
  // Widgets made between the window's construction and end() become its children, and the window
  // deletes them when it goes out of scope.
  new Simbolo(16, 16, icona);
  auto* t = new Testo(60, 16, tw, th);
  t->copy_label(testo.c_str());
  t->labelsize(12);
  t->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
  auto* ok = new Fl_Return_Button(w / 2 - 40, h - 38, 80, 26, "OK");
  // Hiding the window is what ends the wait loop below.
  ok->callback([](Fl_Widget* b, void*) { b->window()->hide(); });
  win.end();
  win.set_modal();
  win.show();
  while (win.shown()) Fl::wait();
}

}  // namespace mq

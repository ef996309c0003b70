/*
 * Draws a box's label itself, with symbols turned off, inside the box's border, and clips it there
 * only when taglia is set.
 */
#include "Etichetta.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

namespace mq::procedura {

Etichetta::Etichetta(int x, int y, int w, int h, const char* l) : Fl_Box(x, y, w, h, l) {
  align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
}

void Etichetta::draw() {
  draw_box();
  if (!label()) return;
  const int d = Fl::box_dx(box());
  if (taglia)
    fl_push_clip(x() + d, y() + d, w() - 2 * d, h() - 2 * d);
  else
    fl_push_no_clip();
  fl_font(labelfont(), labelsize());
  fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
  // With a border, the text starts 2 pixels further in. The clip bit is dropped because clipping
  // is already set up above.
  fl_draw(label(), x() + d + (d ? 2 : 0), y() + d, w() - 2 * d - (d ? 2 : 0), h() - 2 * d,
          static_cast<Fl_Align>(align() & ~FL_ALIGN_CLIP), nullptr, 0);
  // Both branches above push a clip, so this pop always balances them.
  fl_pop_clip();
}

}  // namespace mq::procedura

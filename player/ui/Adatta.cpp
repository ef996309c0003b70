/*
 * Shrinks a label's font one point at a time until its measured text fits the widget. Wrapping
 * labels are measured against the widget's width less two pixels.
 */
#include "Adatta.h"

#include <FL/Fl.H>
#include <FL/Fl_Widget.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

namespace mq::giocatore {

void RiduciCarattere(Fl_Widget* etichetta) {
  if (!etichetta->label() || !*etichetta->label()) return;
  fl_open_display();
  const bool a_capo = etichetta->align() & FL_ALIGN_WRAP;
  for (int dimensione = etichetta->labelsize(); dimensione >= 8; --dimensione) {
    fl_font(etichetta->labelfont(), dimensione);
    int w = a_capo ? etichetta->w() - 2 : 0, h = 0;
    fl_measure(etichetta->label(), w, h, 1);
    // The size is stored before the fit test, so a label that fits at no size ends at 8.
    etichetta->labelsize(dimensione);
    if (w <= etichetta->w() - 2 && h <= etichetta->h()) return;
  }
}

}  // namespace mq::giocatore

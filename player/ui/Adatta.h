#pragma once
// Fitting a label's text to its widget.
class Fl_Widget;

namespace mq::giocatore {

// Lowers the label's font size (from its own, not below 8) until its text fits inside the
// widget: the desktop's sans font may be wider than the one the layout was drawn for.
void RiduciCarattere(Fl_Widget* etichetta);

}  // namespace mq::giocatore

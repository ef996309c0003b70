/*
 * Walks every widget below a window recursively, measuring each visible label drawn inside its
 * control with measure_label in the label's font and comparing it with the control's size. Labels
 * that overflow are returned as readable lines. fl_open_display comes first because font measuring
 * needs the display.
 */
#include "TestiNeiControlli.h"

#include <FL/Fl.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input_.H>
#include <FL/Fl_Light_Button.H>
#include <FL/Fl_Round_Button.H>
#include <FL/fl_draw.H>
#include <FL/platform.H>

#include <algorithm>
#include <string>

namespace prova {
namespace {

void Controlla(Fl_Widget* w, const std::vector<std::string>& nomi, std::vector<std::string>& fuori) {
  const char* testo = w->label();
  const Fl_Align a = w->align();
  // A label counts as inside when it has FL_ALIGN_INSIDE or no side bit at all, that is centred.
  const bool dentro =
      (a & FL_ALIGN_INSIDE) || (a & (FL_ALIGN_LEFT | FL_ALIGN_RIGHT | FL_ALIGN_TOP | FL_ALIGN_BOTTOM)) == 0;
  const bool nome = testo && std::find(nomi.begin(), nomi.end(), testo) != nomi.end();
  if (testo && *testo && !nome && w->visible() && dentro && w->labeltype() != FL_NO_LABEL && !w->as_window()) {
    // Starting W at the control's width makes measure_label wrap to it; 0 measures one unbroken
    // line.
    int W = (a & FL_ALIGN_WRAP) ? w->w() : 0, H = 0;
    w->measure_label(W, H);
    fl_font(w->labelfont(), w->labelsize());
    // Height allows the font's leading beyond its size: size 14 with fl_height 17 allows h+3.
    int spazioW = w->w(), spazioH = w->h() + (fl_height() - w->labelsize());
    // A check, round or light button draws its box left of the label.
    if (dynamic_cast<Fl_Light_Button*>(w)) spazioW -= w->labelsize() + 4;
    if (W > spazioW || H > spazioH)
      fuori.push_back(std::string(w->tooltip() ? w->tooltip() : "") + " \"" + testo + "\": " + std::to_string(W) + "x" +
                      std::to_string(H) + " needed, " + std::to_string(spazioW) + "x" + std::to_string(spazioH) +
                      " there");
  }
  // Groups are descended whether or not their own label was checked, so nested controls are all
  // reached.
  if (Fl_Group* g = w->as_group())
    for (int i = 0; i < g->children(); ++i) Controlla(g->child(i), nomi, fuori);
}

}  // namespace

std::vector<std::string> TestiCheNonStanno(Fl_Group* finestra, const std::vector<std::string>& nomi) {
  std::vector<std::string> fuori;
  fl_open_display();
  for (int i = 0; i < finestra->children(); ++i) Controlla(finestra->child(i), nomi, fuori);
  return fuori;
}

}  // namespace prova

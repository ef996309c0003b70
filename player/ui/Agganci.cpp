#include "Agganci.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>

#include "FileRecord.h"
#include "frmAbout.h"
#include "frmMessaggi.h"
#include "Lingua.h"

namespace mq::giocatore {

std::string ImpostaFileRecord() { return PercorsoFileRecord(); }

void SalvaRecord(const std::string& percorso, int livello, const std::string& voce) {
  if (const Esito esito = ScriviRecord(percorso, livello, voce); !esito) {
    MessaggioErrore(Tr("Impossibile registrare il risultato\nErrore n\xC2\xB0  ") + std::to_string(esito.codice()) + "  (" +
                    esito.testo() + ")");
  }
}

std::string MostraMessaggi(Fl_Window* proprietario, int TipoMessaggio, int TempoGioco, int livello) {
  frmMessaggi finestra(proprietario, TipoMessaggio, TempoGioco, livello);
  return finestra.MostraModale();
}

void MessaggioErrore(const std::string& testo) {
  // Drawn here rather than by the toolkit, whose box says "Close" and opens under the pointer.
  fl_open_display();
  constexpr int kFont = 14, kIcona = 40, kMargine = 12, kBottoneW = 90, kBottoneH = 26;
  fl_font(FL_HELVETICA, kFont);
  int tw = 0, th = 0;
  fl_measure(testo.c_str(), tw, th, 0);
  const int W = std::max(kMargine + kIcona + kMargine + tw + kMargine, 2 * kMargine + kBottoneW);
  const int H = kMargine + std::max(kIcona, th) + kMargine + kBottoneH + kMargine;
  int sx, sy, sw, sh;
  Fl::screen_work_area(sx, sy, sw, sh);
  Fl_Window box(sx + (sw - W) / 2, sy + (sh - H) / 2, W, H, "Mosaiquarium");
  auto* icona = new Fl_Box(kMargine, kMargine, kIcona, kIcona, "X");  // the critical-error sign
  icona->box(FL_OVAL_BOX);
  icona->color(fl_rgb_color(255, 0, 0));
  icona->labelcolor(FL_WHITE);
  icona->labelfont(FL_HELVETICA_BOLD);
  icona->labelsize(24);
  auto* messaggio = new Fl_Box(2 * kMargine + kIcona, kMargine, tw, std::max(kIcona, th));
  messaggio->copy_label(testo.c_str());
  messaggio->labelsize(kFont);
  messaggio->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  auto* ok = new Fl_Return_Button((W - kBottoneW) / 2, H - kMargine - kBottoneH, kBottoneW, kBottoneH, "OK");
  ok->callback([](Fl_Widget* b, void*) { b->window()->hide(); });
  box.end();
  box.set_modal();
  box.show();
  while (box.shown()) Fl::wait();
}

void CorniceDialogo(Fl_Window& finestra) {
  finestra.box(FL_UP_BOX);
  finestra.redraw();
}

void MostraAbout(Fl_Window*) {
  frmAbout finestra;
  finestra.MostraModale();
}

}  // namespace mq::giocatore

/*
 * Builds the borderless end-of-game window, fills in its message, and hands back a record name
 * when it closes. Construction creates the shadowed title, three stacked hidden faces, the message
 * box, the hidden name prompt and Command1; Form_Load then asks mq::ComponiMessaggio for the text,
 * size, face and whether a name is wanted. The name is read in hide(), so every way of closing
 * (Command1, Enter, Esc, the window manager) stores it in NomeRecord, which MostraModale returns.
 */
#include "frmMessaggi.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Input.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include "Adatta.h"
#include "Agganci.h"
#include "Condivise.h"
#include "Controlli.h"
#include "Costanti.h"
#include "Figure.h"
#include "Lingua.h"
#include "NewPuzzle.h"
#include "Palco.h"

namespace mq::giocatore {
namespace {

// Sizes in pixels: the window's twips divided by 15, fonts in points at 96 dots per inch.
constexpr int kLarghezza = 380, kAltezza = 200;
constexpr int kFontTitolo = 16, kFontNome = 12;

// kFacceMessaggio[i] names the resource for face i; only i 0 to 2 are asked for.
std::unique_ptr<Fl_RGB_Image> Faccia(int i) { return FiguraRisorsa(kFacceMessaggio[i]); }

}  // namespace

frmMessaggi::frmMessaggi(Fl_Window* proprietario, int TipoMessaggio, int TempoGioco, int livello)
    : Fl_Double_Window(kLarghezza, kAltezza), tipo_(TipoMessaggio), secondi_(TempoGioco), livello_(livello) {
  if (proprietario)
    position(proprietario->x() + (proprietario->w() - w()) / 2, proprietario->y() + (proprietario->h() - h()) / 2);
  else
    position((Fl::w() - w()) / 2, (Fl::h() - h()) / 2);
  // Without a border the window manager's close button is absent; the callback below still routes
  // a close request to Command1_Click.
  clear_border();
  color(fl_rgb_color(255, 0, 0));
  CreaTitolo();
  CreaMessaggio();
  end();
  // Esc, and the window manager's close, end up here too.
  callback([](Fl_Widget*, void* f) { static_cast<frmMessaggi*>(f)->Command1_Click(); }, this);
  Form_Load();
}

// The title with its shadow, and the three faces.
void frmMessaggi::CreaTitolo() {
  // The black label first, so the yellow one is drawn over it and the title has a shadow.
  for (int i : {0, 1}) {
    // The black copy sits one pixel right and two down from the yellow one, which is created
    // second and so drawn over it.
    Label1[i] = i == 0 ? new Fl_Box(9, 10, 113, 17, "Mosaiquarium") : new Fl_Box(8, 8, 113, 17, "Mosaiquarium");
    Label1[i]->box(FL_NO_BOX);
    Label1[i]->labelfont(FL_HELVETICA_BOLD);
    Label1[i]->labelsize(kFontTitolo);
    Label1[i]->labelcolor(i == 0 ? FL_BLACK : fl_rgb_color(255, 255, 0));
    Label1[i]->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT | FL_ALIGN_NOWRAP);
  }
  for (int i = 0; i < 3; ++i) {
    // All three faces share one spot; at most one is shown, the one the message chooses.
    imgsmile[i] = new Fl_Box(168, 8, 32, 32);
    imgsmile[i]->box(FL_NO_BOX);
    facce_[i] = Faccia(i);
    imgsmile[i]->image(facce_[i].get());
    imgsmile[i]->hide();
  }
}

// The message, the name prompt and "&Chiudi".
void frmMessaggi::CreaMessaggio() {
  lblmessaggi = new Fl_Box(15, 48, 353, 81);
  lblmessaggi->box(FL_FLAT_BOX);
  lblmessaggi->color(fl_rgb_color(255, 0, 0));
  lblmessaggi->labelfont(FL_HELVETICA_BOLD);
  lblmessaggi->labelsize(kFontMessaggio);
  lblmessaggi->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP | FL_ALIGN_WRAP);

  // The prompt and the input stay hidden unless the message asks for a name.
  lblRecord = new Fl_Box(8, 136, 249, 19, Tr("Scrivi il tuo nome per registrare il record  >>>"));
  lblRecord->box(FL_BORDER_BOX);
  lblRecord->color(fl_rgb_color(255, 128, 128));
  lblRecord->labelcolor(FL_FOREGROUND_COLOR);
  lblRecord->labelfont(FL_HELVETICA_ITALIC);
  lblRecord->labelsize(kFontNome);

  txtRecord = new Fl_Input(264, 136, 105, 19);
  txtRecord->textfont(FL_HELVETICA);
  txtRecord->textsize(kFontNome);
  // Typing stops at kCaratteriNome characters.
  txtRecord->maximum_size(kCaratteriNome);

  Command1 = new Bottone(144, 168, 81, 25, Tr("&Chiudi"));
  Command1->color(fl_rgb_color(255, 255, 192));
  Command1->tooltip(Tr("Chiude la finestra"));
  Command1->callback([](Fl_Widget*, void* f) { static_cast<frmMessaggi*>(f)->Command1_Click(); }, this);
}

frmMessaggi::~frmMessaggi() {
  // The face pictures are members, destroyed before the base window deletes the boxes, so the
  // boxes drop them first.
  for (Fl_Box* im : imgsmile) im->image(nullptr);
}

void frmMessaggi::Form_Load() {
  CorniceDialogo(*this);
  lblRecord->hide();
  txtRecord->hide();
  // The prompt goes through RiduciCarattere before it is ever shown.
  RiduciCarattere(lblRecord);
  ComponiMessaggio();
}

void frmMessaggi::ComponiMessaggio() {
  // The message decides everything shown below: text, font size, whether to ask for a name, and
  // which face (or none, when faccia is negative).
  const Messaggio m = mq::ComponiMessaggio(tipo_, livello_, secondi_);
  testo_ = m.testo;
  lblmessaggi->labelsize(m.dimensione);
  if (m.richiesta) {
    lblRecord->show();
    txtRecord->show();
  }
  if (m.faccia >= 0) imgsmile[m.faccia]->show();
  // The label points into testo_, which outlives it as a member.
  lblmessaggi->label(testo_.c_str());
  RiduciCarattere(lblmessaggi);
}

void frmMessaggi::Form_Activate() {
  // Called after show(), since a window that is not shown cannot give its input the focus.
  if (tipo_ == kMessaggioNuovoRecord && txtRecord->visible()) txtRecord->take_focus();
}

void frmMessaggi::Command1_Click() { hide(); }

// NomeDieci takes whatever the input holds, even when it is hidden and empty.
void frmMessaggi::Form_Unload() { NomeRecord = NomeDieci(txtRecord->value()); }

void frmMessaggi::hide() {
  // Only a shown window takes the name, so a second hide() leaves NomeRecord as it was.
  if (shown()) Form_Unload();
  Fl_Double_Window::hide();
}

int frmMessaggi::handle(int evento) {
  // Command1 is both the default and the cancel button.
  if (evento == FL_SHORTCUT || evento == FL_KEYBOARD) {
    const int tasto = Fl::event_key();
    if (tasto == FL_Enter || tasto == FL_KP_Enter || tasto == FL_Escape) {
      // A focused child that takes Enter or Esc as a key press keeps it; otherwise the window
      // closes.
      if (evento == FL_KEYBOARD && Fl_Double_Window::handle(evento)) return 1;
      Command1_Click();
      return 1;
    }
  }
  // Every other event goes on to the base window.
  return Fl_Double_Window::handle(evento);
}

std::string frmMessaggi::MostraModale() {
  set_modal();
  show();
  Form_Activate();
  while (shown()) Fl::wait();
  // Ten blanks when no name was asked for, since NomeRecord starts that way.
  return NomeRecord;
}

}  // namespace mq::giocatore

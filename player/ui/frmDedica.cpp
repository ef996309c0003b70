#include "frmDedica.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/fl_draw.H>

#include <utility>

#include "Agganci.h"
#include "Controlli.h"
#include "Lingua.h"
#include "Messaggi.h"

namespace mq::giocatore {
namespace {

// Sizes in pixels, as the end-of-game window's; the message's box holds about seven lines before
// it scrolls, the signature's line stands under it, against the right edge.
constexpr int kLarghezza = 380, kAltezza = 268;
constexpr int kFontTitolo = 16, kFontFirma = 14;
const Fl_Color kRosso = fl_rgb_color(255, 0, 0);

}  // namespace

frmDedica::frmDedica(Fl_Window* proprietario, const Dedica& dedica)
    : Fl_Double_Window(kLarghezza, kAltezza, Tr("Una dedica per te")), dedica_(std::make_unique<Fl_Text_Buffer>()) {
  if (proprietario)
    position(proprietario->x() + (proprietario->w() - w()) / 2, proprietario->y() + (proprietario->h() - h()) / 2);
  else
    position((Fl::w() - w()) / 2, (Fl::h() - h()) / 2);
  clear_border();
  color(kRosso);
  // The title with its shadow, as the end-of-game window's: black first, the yellow over it.
  for (int i : {0, 1}) {
    Label1[i] = new Fl_Box(9 - i, 10 - 2 * i, 360, 17, label());
    Label1[i]->box(FL_NO_BOX);
    Label1[i]->labelfont(FL_HELVETICA_BOLD);
    Label1[i]->labelsize(kFontTitolo);
    Label1[i]->labelcolor(i == 0 ? FL_BLACK : fl_rgb_color(255, 255, 0));
    Label1[i]->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT | FL_ALIGN_NOWRAP);
  }
  // The message: wrapped at its box's width, with a scroll bar when it is longer than the box. A
  // text display shows its buffer's characters as they are.
  dedica_->text(dedica.testo.c_str());
  txtDedica = new Fl_Text_Display(15, 40, 353, 150);
  txtDedica->box(FL_FLAT_BOX);
  txtDedica->color(kRosso, fl_rgb_color(255, 128, 128));
  txtDedica->textfont(FL_HELVETICA_BOLD);
  txtDedica->textsize(kFontMessaggio);
  txtDedica->textcolor(FL_BLACK);
  txtDedica->buffer(dedica_.get());
  txtDedica->wrap_mode(Fl_Text_Display::WRAP_AT_BOUNDS, 0);
  lblFirma = new RigaDiTesto(15, 196, 353, 24, dedica.firma);
  lblFirma->labelfont(FL_HELVETICA_BOLD_ITALIC);
  lblFirma->labelsize(kFontFirma);
  if (dedica.firma.empty()) lblFirma->hide();
  Command1 = new Bottone(150, 232, 81, 25, Tr("&Chiudi"));
  Command1->color(fl_rgb_color(255, 255, 192));
  Command1->tooltip(Tr("Chiude la finestra"));
  Command1->callback([](Fl_Widget*, void* f) { static_cast<frmDedica*>(f)->hide(); }, this);
  end();
  // Esc, and the window manager's close, end up here too.
  callback([](Fl_Widget*, void* f) { static_cast<frmDedica*>(f)->hide(); }, this);
  CorniceDialogo(*this);
}

RigaDiTesto::RigaDiTesto(int x, int y, int w, int h, std::string testo)
    : Fl_Widget(x, y, w, h), testo_(std::move(testo)) {}

void RigaDiTesto::draw() {
  int dimensione = labelsize();
  fl_font(labelfont(), dimensione);
  while (dimensione > 8 && fl_width(testo_.c_str(), static_cast<int>(testo_.size())) > w())
    fl_font(labelfont(), --dimensione);
  const int largo = static_cast<int>(fl_width(testo_.c_str(), static_cast<int>(testo_.size())) + 0.5);
  fl_color(labelcolor());
  fl_push_clip(x(), y(), w(), h());
  // Drawn with its length: the plain form, which reads no "@" symbol nor "&" shortcut.
  fl_draw(testo_.c_str(), static_cast<int>(testo_.size()), x() + w() - largo,
          y() + (h() + fl_height()) / 2 - fl_descent());
  fl_pop_clip();
}

frmDedica::~frmDedica() {
  // The display goes before the buffer it shows.
  clear();
}

int frmDedica::handle(int evento) {
  // Command1 is both the default and the cancel button.
  if (evento == FL_SHORTCUT || evento == FL_KEYBOARD) {
    const int tasto = Fl::event_key();
    if (tasto == FL_Enter || tasto == FL_KP_Enter || tasto == FL_Escape) {
      hide();
      return 1;
    }
  }
  return Fl_Double_Window::handle(evento);
}

void frmDedica::MostraModale() {
  set_modal();
  show();
  Command1->take_focus();
  while (shown()) Fl::wait();
}

}  // namespace mq::giocatore

#include "frmDedica.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/fl_draw.H>
#include <FL/platform.H>

#include <algorithm>
#include <utility>

#include "ACapo.h"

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
    : Fl_Double_Window(kLarghezza, kAltezza, Tr("Una dedica per te")) {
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
  txtDedica = new TestoDedica(15, 40, 353, 150, dedica.testo);
  txtDedica->color(kRosso);
  txtDedica->labelfont(FL_HELVETICA_BOLD);
  txtDedica->labelsize(kFontMessaggio);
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

TestoDedica::TestoDedica(int x, int y, int w, int h, std::string testo)
    : Fl_Group(x, y, w, h), testo_(std::move(testo)) {
  box(FL_FLAT_BOX);
  barra = new Fl_Scrollbar(x + w - Fl::scrollbar_size(), y, Fl::scrollbar_size(), h);
  barra->type(FL_VERTICAL);
  barra->linesize(1);
  barra->clear_visible_focus();  // the keys stay the window's (TestoDedica scrolls by them)
  barra->callback(
      [](Fl_Widget* b, void* t) {
        static_cast<TestoDedica*>(t)->Scorri(static_cast<int>(static_cast<Fl_Scrollbar*>(b)->value()));
      },
      this);
  barra->hide();
  end();
}

// The lines at the box's width, and at the width beside the scroll bar when they are more than
// the box shows.
void TestoDedica::Disponi() {
  if (disposto_) return;
  fl_open_display();
  fl_font(labelfont(), labelsize());
  const auto misura = [](std::string_view s) { return fl_width(s.data(), static_cast<int>(s.size())); };
  righe_ = ACapo(testo_, w() - 4, misura);
  if (static_cast<int>(righe_.size()) > visibili()) {
    righe_ = ACapo(testo_, w() - 4 - barra->w(), misura);
    barra->show();
  }
  disposto_ = true;
  Scorri(prima_);
}

int TestoDedica::righe() {
  Disponi();
  return static_cast<int>(righe_.size());
}

int TestoDedica::visibili() {
  fl_font(labelfont(), labelsize());
  return std::max(1, h() / fl_height());
}

void TestoDedica::Scorri(int riga) {
  const int n = righe(), v = visibili();
  prima_ = std::clamp(riga, 0, std::max(0, n - v));
  barra->value(prima_, v, 0, n);
  redraw();
}

void TestoDedica::draw() {
  Disponi();
  fl_rectf(x(), y(), w(), h(), color());
  fl_font(labelfont(), labelsize());
  fl_color(labelcolor());
  fl_push_clip(x(), y(), w() - (barra->visible() ? barra->w() : 0), h());
  const int alto = fl_height();
  for (int i = prima_, k = 0; i < static_cast<int>(righe_.size()) && k * alto < h(); ++i, ++k) {
    const std::string_view r = righe_[static_cast<std::size_t>(i)];
    // Drawn with its length: the plain form, which reads no "@" symbol nor "&" shortcut.
    fl_draw(r.data(), static_cast<int>(r.size()), x() + 2, y() + (k + 1) * alto - fl_descent());
  }
  fl_pop_clip();
  if (barra->visible()) draw_child(*barra);
}

int TestoDedica::handle(int evento) {
  if (evento == FL_MOUSEWHEEL && Fl::e_dy && barra->visible()) {
    Scorri(prima_ + Fl::e_dy);
    return 1;
  }
  return Fl_Group::handle(evento);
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

int frmDedica::handle(int evento) {
  // Command1 is both the default and the cancel button.
  if (evento == FL_SHORTCUT || evento == FL_KEYBOARD) {
    const int tasto = Fl::event_key();
    if (tasto == FL_Enter || tasto == FL_KP_Enter || tasto == FL_Escape) {
      hide();
      return 1;
    }
    // The arrows and the page keys scroll the message.
    const int pagina = txtDedica->visibili() - 1;
    const int passo = tasto == FL_Up          ? -1
                      : tasto == FL_Down      ? 1
                      : tasto == FL_Page_Up   ? -pagina
                      : tasto == FL_Page_Down ? pagina
                                              : 0;
    if (passo && evento == FL_KEYBOARD) {
      txtDedica->Scorri(txtDedica->prima() + passo);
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

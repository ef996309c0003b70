#include "Elementi.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <string>
#include <string_view>

#include "Adattamento.h"
#include "Aspetto.h"
#include "LetturaDedica.h"
#include "Lingua.h"
#include "Quorvane.h"

namespace mq::procedura {

Riquadro::Riquadro(int x, int y, int w, int h, Fl_Color c) : Fl_Widget(x, y, w, h) { color(c); }

void Riquadro::draw() {
  fl_color(color());
  fl_rect(x(), y(), w(), h());
}

PaginaSchede::PaginaSchede(Quorvane& finestra, int x, int y, int w, int h) : Fl_Group(x, y, w, h), finestra_(finestra) {
  box(FL_FLAT_BOX);
  color(kGrigio);
  labelfont(FL_HELVETICA);
  labelsize(kCarattere);
}

void PaginaSchede::draw() {
  // The ground and the tabs only when the page itself is to be drawn: a control's own redraw
  // (a box's cursor, a line of text) draws that control alone, over what is already there.
  if ((damage() & ~FL_DAMAGE_CHILD) == 0) {
    for (int i = 0; i < children(); ++i) update_child(*child(i));
    return;
  }
  finestra_.picTab_Paint();
  draw_children();
}

int PaginaSchede::handle(int evento) {
  if (evento == FL_PUSH) {
    if (Fl_Group::handle(evento)) return 1;
    finestra_.picTab_MouseDown(Fl::event_x() - x(), Fl::event_y() - y());
    return 1;
  }
  return Fl_Group::handle(evento);
}

BarraProgresso::BarraProgresso(int x, int y, int w, int h) : Fl_Widget(x, y, w, h) {
  box(FL_DOWN_FRAME);
  labelfont(FL_HELVETICA);
  labelsize(kCarattere);
}

void BarraProgresso::draw() {
  const int d = Fl::box_dx(box());
  if (Vuota())
    fl_rectf(x() + d, y() + d, w() - 2 * d, h() - 2 * d, FL_BACKGROUND_COLOR);
  else
    fl_draw_image(immagine_.rgb.data(), x() + d, y() + d, immagine_.larghezza, immagine_.altezza, 3);
  draw_box();
}

void BarraProgresso::Pulisci() {
  immagine_ = Tampone();
  redraw();
}

AnteprimaTavola::AnteprimaTavola(int x, int y, int w, int h) : Fl_Widget(x, y, w, h) {
  box(FL_THIN_DOWN_BOX);
  color(FL_WHITE);
  labelfont(FL_HELVETICA);
  labelsize(kCarattere);
}

void AnteprimaTavola::Mostra(const Immagine& tavola) {
  immagine = Riduci(tavola, kRiduzioneAnteprima);
  motivo.clear();
  tooltip(nullptr);
  redraw();
}

void AnteprimaTavola::Errore(const std::string& m) {
  immagine = Immagine();
  motivo = m;
  copy_tooltip((Tr("Immagine non leggibile: ") + m).c_str());
  redraw();
}

void AnteprimaTavola::Svuota() {
  immagine = Immagine();
  motivo.clear();
  tooltip(nullptr);
  redraw();
}

void AnteprimaTavola::draw() {
  draw_box();
  const int d = Fl::box_dx(box());
  const int X = x() + d, Y = y() + d, W = w() - 2 * d, H = h() - 2 * d;
  if (immagine.w > 0) {
    fl_draw_image(immagine.rgb.data(), X + (W - immagine.w) / 2, Y + (H - immagine.h) / 2, immagine.w, immagine.h, 3);
    return;
  }
  if (motivo.empty()) return;
  // A red disc with a white cross, then the reason below it.
  fl_push_clip(X, Y, W, H);
  const int r = 15, cx = X + W / 2, cy = Y + 6 + r;
  fl_color(fl_rgb_color(200, 30, 30));
  fl_pie(cx - r, cy - r, 2 * r, 2 * r, 0, 360);
  fl_color(FL_WHITE);
  fl_line_style(FL_SOLID | FL_CAP_ROUND, 3);
  fl_line(cx - 6, cy - 6, cx + 6, cy + 6);
  fl_line(cx - 6, cy + 6, cx + 6, cy - 6);
  fl_line_style(0);
  fl_color(FL_BLACK);
  // Each text wrapped to the box's width, the reason under the heading.
  auto testo = [&](const char* t, int ty) {
    int tw = W - 6, th = 0;
    fl_measure(t, tw, th, 0);
    fl_draw(t, X + 3, ty, W - 6, th, FL_ALIGN_TOP | FL_ALIGN_WRAP, nullptr, 0);
    return ty + th;
  };
  fl_font(kFacciaGrassetta, labelsize());
  const int ry = testo(Tr("Immagine non leggibile"), cy + r + 4) + 2;
  fl_font(labelfont(), labelsize());
  testo(motivo.c_str(), ry);
  fl_pop_clip();
}

CasellaNome::CasellaNome(Quorvane& finestra, int x, int y, int w, int h) : Fl_Input(x, y, w, h), finestra_(finestra) {}

int CasellaNome::handle(int evento) {
  // Hiding the page takes the focus away; the page is already marked hidden then, and
  // the window is not (iconifying the window is no move to another control).
  if (evento == FL_HIDE && Fl::focus() == this && !visible_r() && finestra_.visible()) finestra_.NomeLasciato();
  const int r = Fl_Input::handle(evento);
  if (evento == FL_UNFOCUS && !Fl::modal()) {
    // Only a move to another control of this window counts: not one to a message box
    // or a dialog, nor the desktop giving the focus to another program.
    const Fl_Widget* nuovo = Fl::focus();
    const bool altroControllo = nuovo && nuovo != this && nuovo->top_window() == &finestra_;
    const bool paginaNascosta = nuovo == this && !visible_r() && finestra_.visible();
    if (altroControllo || paginaNascosta) finestra_.NomeLasciato();
  }
  return r;
}

Didascalia::Didascalia(int x, int y, int w, int h, const char* l) : Fl_Widget(x, y, w, h, l) {
  set_flag(SHORTCUT_LABEL);
  align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
}

CasellaDedica::CasellaDedica(int x, int y, int w, int h, bool aCapo, std::size_t massimo)
    : Fl_Input(x, y, w, h), aCapo_(aCapo), massimo_(massimo) {
  type(aCapo ? FL_MULTILINE_INPUT_WRAP : FL_NORMAL_INPUT);
  // The box's own callback would see the text before it is checked: handle calls it after.
  when(FL_WHEN_NEVER);
}

int CasellaDedica::handle(int evento) {
  const std::string prima(value(), static_cast<std::size_t>(size()));
  const int r = Fl_Input::handle(evento);
  const std::string_view dopo(value(), static_cast<std::size_t>(size()));
  if (dopo == prima) return r;
  std::size_t cursore = 0;
  const std::string resta = Digitato(prima, dopo, aCapo_, massimo_, cursore);
  if (resta != dopo) {
    value(resta.data(), static_cast<int>(resta.size()));
    insert_position(static_cast<int>(cursore));
  }
  if (resta != prima) do_callback();
  return r;
}

}  // namespace mq::procedura

/*
 * Implements the game window's widgets. Buttons and tiles change the pointer through
 * ImpostaCursore, and the picture boxes paint their own Immagine with DisegnaPixel. An overlay
 * shows the board's pixels inverted, and a bar fills to a given width. Tile events go out to the
 * Gestori callbacks with the tile's index, a button code and coordinates relative to the tile. The
 * timer rides on the toolkit's timeouts.
 */
#include "Controlli.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <utility>

#include "Costanti.h"
#include "Cursori.h"
#include "Densita.h"

namespace mq::giocatore {

Bottone::Bottone(int x, int y, int w, int h, const char* l) : Fl_Button(x, y, w, h, l) {
  align(FL_ALIGN_CENTER | FL_ALIGN_IMAGE_OVER_TEXT | FL_ALIGN_CLIP);
  labelsize(12);
}

int Bottone::handle(int e) {
  // A disabled button keeps the pointer as it is.
  if (e == FL_ENTER && active_r()) ImpostaCursore(window(), kIndice);
  if (e == FL_LEAVE && active_r()) ImpostaCursore(window(), 0);
  const int r = Fl_Button::handle(e);
  // Claiming FL_ENTER makes the toolkit send this button the later FL_LEAVE, which puts the
  // default pointer back.
  return (e == FL_ENTER || e == FL_LEAVE) ? 1 : r;
}

Pannello::Pannello(int x, int y, int w, int h, Colore sfondo) : Fl_Group(x, y, w, h), immagine(w, h, sfondo) {
  box(FL_NO_BOX);
}

void Pannello::draw() {
  DisegnaPixel(immagine, x(), y());
  // Children are drawn after the buffer, so they lie over it.
  draw_children();
}

Lavagna::Lavagna(int x, int y, int w, int h) : Fl_Widget(x, y, w, h), immagine(w, h, kGrigioTavola) {}

void Lavagna::draw() { DisegnaPixel(immagine, x(), y()); }

int Lavagna::handle(int e) {
  // The board takes the keyboard focus after a level is chosen, so no button keeps it.
  if (e == FL_FOCUS || e == FL_UNFOCUS) return 1;
  return Fl_Widget::handle(e);
}

Negativo::Negativo(const Lavagna& sotto) : Fl_Widget(sotto.x(), sotto.y(), sotto.w(), sotto.h()), sotto_(sotto) {
  box(FL_NO_BOX);
}

Colore Negativo::At(int x, int y) const {
  // Window coordinates are turned into the board buffer's own, and each channel is inverted; a red
  // of 200 shows as 55.
  Colore c = sotto_.immagine.At(x - sotto_.x(), y - sotto_.y());
  return {static_cast<unsigned char>(255 - c.r), static_cast<unsigned char>(255 - c.g),
          static_cast<unsigned char>(255 - c.b)};
}

void Negativo::draw() {
  // The pixels under this widget are copied into a buffer of its own size and inverted there, so
  // the board's buffer is only read.
  Immagine sotto(w(), h(), kGrigioTavola);
  sotto.Copia(sotto_.immagine, x() - sotto_.x(), y() - sotto_.y(), 0, 0, w(), h());
  sotto.Inverti(0, 0, w(), h());
  DisegnaPixel(sotto, x(), y());
}

BarraTempo::BarraTempo(int x, int y, int w, int h) : Fl_Group(x, y, w, h) {
  box(FL_BORDER_BOX);
  color(FL_WHITE);
}

void BarraTempo::draw() {
  draw_box();
  // The fill is clipped to the inside of the one-pixel border, so a riempimento wider than the bar
  // cannot cover it.
  fl_push_clip(x() + 1, y() + 1, w() - 2, h() - 2);
  if (riempimento > 0) {
    // The filled rectangle is ANDed with the white under it, which leaves its own colour.
    fl_color(colore.r, colore.g, colore.b);
    fl_rectf(x() + 1, y() + 1, riempimento, h() - 2);
  }
  fl_pop_clip();
  draw_children();
}

int TastoPremuto() {
  switch (Fl::event_button()) {
    case FL_LEFT_MOUSE:
      return 1;
    case FL_RIGHT_MOUSE:
      return 2;
    default:
      // Any button other than left or right is reported as 4.
      return 4;
  }
}

int TastiTenuti() {
  const int s = Fl::event_state();
  // FL_BUTTON3 is the right button and FL_BUTTON2 the middle one; left and right held together
  // give 3.
  return ((s & FL_BUTTON1) ? 1 : 0) | ((s & FL_BUTTON3) ? 2 : 0) | ((s & FL_BUTTON2) ? 4 : 0);
}

Temporizzatore::Temporizzatore(int intervallo, std::function<void()> gestore)
    : intervallo_(intervallo), gestore_(std::move(gestore)) {}

Temporizzatore::~Temporizzatore() { Enabled(false); }

void Temporizzatore::Enabled(bool attivo) {
  // Enabling twice arms only one timeout, and disabling twice removes nothing more.
  if (attivo == attivo_) return;
  attivo_ = attivo;
  if (attivo)
    Fl::add_timeout(intervallo_ / 1000.0, Scatta, this);
  else
    Fl::remove_timeout(Scatta, this);
}

void Temporizzatore::Scatta(void* p) {
  auto* self = static_cast<Temporizzatore*>(p);
  // A timeout that still arrives while disabled neither re-arms nor runs the handler.
  if (!self->attivo_) return;
  // Re-arming before the handler runs lets the handler disable the timer, because remove_timeout
  // then removes the timeout just set.
  Fl::repeat_timeout(self->intervallo_ / 1000.0, Scatta, self);
  self->gestore_();
}

Tessera::Tessera(int indice, const Maschera& sagoma, const Gestori& g)
    : Fl_Widget(0, 0, kLatoTessera, kLatoTessera), indice_(indice), sagoma_(sagoma), gestori_(g) {}

void Tessera::ImpostaImmagine(FiguraTessera figura) {
  quadrato_ = std::move(figura);
  // The toolkit image points at the rgba bytes held in quadrato_ without copying them, so it is
  // rebuilt each time quadrato_ is replaced.
  figura_ = std::make_unique<Fl_RGB_Image>(quadrato_.rgba.data(), kCornice, kCornice, 4);
  redraw();
}

void Tessera::draw() {
  if (figura_) figura_->draw(x(), y());
}

int Tessera::handle(int e) {
  // Every handler receives the pointer's position relative to the tile's top-left corner.
  const int mx = Fl::event_x() - x(), my = Fl::event_y() - y();
  switch (e) {
    case FL_PUSH:
      // A press outside the outline belongs to whatever lies beneath.
      if (!sagoma_.Contiene(mx, my)) return 0;
      if (gestori_.giu) gestori_.giu(indice_, TastoPremuto(), mx, my);
      return 1;
    case FL_DRAG:
      // Drags and releases are not checked against the outline, because the press has already made
      // this tile the pushed widget.
      if (gestori_.muovi) gestori_.muovi(indice_, TastiTenuti(), mx, my);
      return 1;
    case FL_RELEASE:
      if (gestori_.su) gestori_.su(indice_, TastoPremuto(), mx, my);
      return 1;
    case FL_ENTER:
    case FL_MOVE:
      if (!sagoma_.Contiene(mx, my)) return 0;
      if (!active_r()) {  // a fixed tile shows no hand
        // While a button is held, the pointer set for the drag is left alone.
        if (!Fl::pushed()) ImpostaCursore(window(), 0);
        return 1;
      }
      if (!Fl::pushed()) ImpostaCursore(window(), kManoAperta);
      return 1;
    case FL_LEAVE:
      if (!Fl::pushed()) ImpostaCursore(window(), 0);
      return 1;
    default:
      return Fl_Widget::handle(e);
  }
}

}  // namespace mq::giocatore

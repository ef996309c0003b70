// The wizard window's drawing: the progress bar's picture and the tab strip.
#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include "Aspetto.h"
#include "Lingua.h"
#include "Quorvane.h"
#include "Schede.h"

namespace mq::procedura {

namespace {

constexpr const char* kCreazione = N_("Creazione Puzzle");
constexpr const char* kIstruzioni = N_("Istruzioni e Informazioni");
constexpr int kTesto = kMargineScheda / 2;  // a caption stands in the middle of its tab's margin

// The width of a tab's caption in the current font.
int LarghezzaTitolo(const char* titolo) { return static_cast<int>(fl_width(Tr(titolo)) + 0.5); }

// The strip's lines and captions, in pixels from the strip's top-left corner.
struct Striscia {
  int X, Y, th;
  // A line from its first point up to its last one, which is left out: that is what
  // rounds off the corners where two lines meet.
  void Linea(Fl_Color c, int x0, int y0, int x1, int y1) const {
    const int dx = (x1 > x0) - (x1 < x0), dy = (y1 > y0) - (y1 < y0);
    if (dx == 0 && dy == 0) return;
    fl_color(c);
    fl_line(X + x0, Y + y0, X + x1 - dx, Y + y1 - dy);
  }
  void Scrivi(const char* t, int x0, int y0) const {
    fl_color(FL_BLACK);
    fl_draw(t, X + x0, Y + y0 + th - fl_descent());
  }
  // The tab that is not selected, lowered, from L to R.
  void SchedaBassa(int L, int R, const char* titolo) const {
    Linea(FL_WHITE, L + 1, kAltezzaRiga, L + 1, 3);
    Linea(FL_WHITE, L + 2, 3, R - 1, 3);
    Linea(kOmbra, R - 1, kAltezzaRiga, R - 1, 3);
    Linea(FL_BLACK, R, kAltezzaRiga, R, 4);
    Scrivi(titolo, L + kTesto, 2 + (kAltezzaRiga - th) / 2);
  }
  // The raised frame of the page area, W by H.
  void Cornice(int W, int H) const {
    Linea(FL_WHITE, 1, kAltezzaRiga, W, kAltezzaRiga);
    Linea(FL_WHITE, 0, kAltezzaRiga, 0, H);
    Linea(FL_BLACK, 0, H - 1, W, H - 1);
    Linea(FL_BLACK, W - 1, kAltezzaRiga, W - 1, H - 1);
    Linea(kOmbra, 1, H - 2, W - 1, H - 2);
    Linea(kOmbra, W - 2, kAltezzaRiga + 1, W - 2, H - 2);
  }
  // The selected tab at sx, `larghezza` wide: raised and three pixels wider on each side.
  void SchedaAlta(int sx, int larghezza, const char* titolo) const {
    const int L = sx - 3, R = sx + larghezza + 3;
    fl_rectf(X + L + 1, Y + 3, R - L - 2, kAltezzaRiga - 2, kGrigio);
    Linea(FL_WHITE, L, kAltezzaRiga, L, 1);
    Linea(FL_WHITE, L + 1, 1, R - 1, 1);
    Linea(FL_BLACK, R, kAltezzaRiga - 1, R, 2);
    Linea(kOmbra, R - 1, kAltezzaRiga, R - 1, 1);
    Scrivi(titolo, sx + kTesto, (kAltezzaRiga - th) / 2);
  }
};

}  // namespace

void Quorvane::Riempi(const std::string& sngPercent, BarraProgresso& box) {
  const double v = ValorePercentuale(sngPercent);
  const std::string t = TestoPercentuale(v);
  // Drawing starts inside the frame, but the text is centred and the bar measured on
  // the box's outer size.
  const int d = Fl::box_dx(box.box());
  const int Wi = box.w() - 2 * d, Hi = box.h() - 2 * d;
  const int W = box.w(), H = box.h();
  Tampone buf(Wi, Hi, kBianco);
  if (shown()) {
    make_current();
    Fl_Offscreen o = fl_create_offscreen(Wi, Hi);
    fl_begin_offscreen(o);
    fl_rectf(0, 0, Wi, Hi, fl_rgb_color(kBianco.r, kBianco.g, kBianco.b));
    fl_font(box.labelfont(), box.labelsize());
    const int tw = static_cast<int>(fl_width(t.c_str()) + 0.5);
    const int th = fl_height();
    const int x = W / 2 - tw / 2;
    const int y = H / 2 - th / 2;
    fl_color(fl_rgb_color(kBlu.r, kBlu.g, kBlu.b));
    fl_draw(t.c_str(), x, y - 2 + th - fl_descent());  // 30 twips above the centre
    fl_read_image(buf.rgb.data(), 0, 0, Wi, Hi);
    fl_end_offscreen();
    fl_delete_offscreen(o);
  }
  if (v > 0) NotXor(buf, 0, 0, FineBarra(v, W), Hi, kBlu);
  box.immagine_ = std::move(buf);
  box.redraw();
  Fl::flush();
}
void Quorvane::picTab_Paint() {
  PaginaSchede& box = *picTab;
  fl_font(box.labelfont(), box.labelsize());
  const int t1 = LarghezzaTitolo(kCreazione), t2 = LarghezzaTitolo(kIstruzioni);
  const int s = box.Tag == "2" ? 2 : 1;
  const int u = 3 - s;
  const int larghezza[3] = {0, t1 + kMargineScheda, t2 + kMargineScheda};
  const char* titolo[3] = {nullptr, Tr(kCreazione), Tr(kIstruzioni)};
  const Striscia striscia{box.x(), box.y(), fl_height()};
  fl_rectf(box.x(), box.y(), box.w(), box.h(), kGrigio);
  striscia.SchedaBassa(SinistraScheda(u, t1), SinistraScheda(u, t1) + larghezza[u], titolo[u]);
  striscia.Cornice(box.w(), box.h());
  striscia.SchedaAlta(SinistraScheda(s, t1), larghezza[s], titolo[s]);
}

void Quorvane::DisegnaSchede(int scheda, double x, double y) {
  fl_font(picTab->labelfont(), picTab->labelsize());
  const int s = SchedaScelta(scheda, x, y, LarghezzaTitolo(kCreazione), LarghezzaTitolo(kIstruzioni));
  if (s == 0) return;
  picTab->Tag = std::to_string(s);
  if (s == 1) {
    picContainer1->show();
    picContainer2->hide();
  } else {
    picContainer2->show();
    picContainer1->hide();
  }
  picTab->redraw();
}

}  // namespace mq::procedura

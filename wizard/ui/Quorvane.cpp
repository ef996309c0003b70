#include "Quorvane.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_PNG_Image.H>
#include <FL/filename.H>
#include <FL/fl_draw.H>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <span>
#include <string_view>

#include "Adattamento.h"
#include "Avviso.h"
#include "CostanteBuild.h"
#include "Costanti.h"
#include "Dialoghi.h"
#include "Lingua.h"
#include "Misure.h"
#include "Pagina.h"
#include "PuzzleBas.h"
#include "Schede.h"

namespace risorse_wizard {
std::span<const unsigned char> Trova(std::string_view nome);
}

namespace mq::procedura {

namespace {

// Layouts are kept in the old units: 15 twips to a pixel.
constexpr int T(int twips) { return (twips + 7) / 15; }

constexpr Fl_Fontsize kCarattere = 11;  // 8.25 points at 96 dots per inch
// The window was laid out for a narrow face; a condensed sans keeps its texts in their
// places at their size. Where the desktop has none, the desktop's sans stands in.
constexpr Fl_Font kFaccia = FL_FREE_FONT;
constexpr Fl_Font kFacciaGrassetta = FL_FREE_FONT + 1;

void ImpostaFacce() {
  Fl::set_font(kFaccia, " DejaVu Sans Condensed");
  Fl::set_font(kFacciaGrassetta, "BDejaVu Sans Condensed");
}

// Every text of `g` and its children in the window's faces.
void UsaFacce(Fl_Widget* o) {
  if (o->labelfont() == FL_HELVETICA) o->labelfont(kFaccia);
  if (o->labelfont() == FL_HELVETICA_BOLD) o->labelfont(kFacciaGrassetta);
  if (auto* in = dynamic_cast<Fl_Input*>(o); in && in->textfont() == FL_HELVETICA) in->textfont(kFaccia);
  if (Fl_Group* g = o->as_group())
    for (int i = 0; i < g->children(); ++i) UsaFacce(g->child(i));
}
const Fl_Color kGrigio = fl_rgb_color(192, 192, 192);
const Fl_Color kGrigioScuro = fl_rgb_color(64, 64, 64);
const Fl_Color kOmbra = fl_rgb_color(128, 128, 128);

constexpr const char* kCreazione = N_("Creazione Puzzle");
constexpr const char* kIstruzioni = N_("Istruzioni e Informazioni");
constexpr const char* kNomePredefinito = "MyPuzzle";
constexpr int kNomeMassimo = 255;  // bytes in a file name
// The filter's name, shown to the user, and its patterns.
constexpr const char* kNomeFiltro = N_("File Immagine (*.bmp;*.jpg;*.gif)");
constexpr const char* kModelliFiltro = "|*.bmp;*.jpg;*.gif";

// The preview's column, right of the page's frames: the window, the tab strip and the first
// page are this much wider than they were drawn.
constexpr int kColonna = 2190;

constexpr const char* kSito = "https://example.org/mosaiquarium/";
constexpr const char* kPostaAnna = "mailto:anna.esempio@example.org";
constexpr const char* kPostaBruno = "mailto:bruno.esempio@example.org";

Fl_RGB_Image* CaricaPng(const char* nome) {
  const auto d = risorse_wizard::Trova(nome);
  if (d.empty()) return nullptr;
  auto* png = new Fl_PNG_Image(nome, d.data(), static_cast<int>(d.size()));
  if (png->w() <= 0) {
    delete png;
    return nullptr;
  }
  return png;
}

// A transparent label placed by its top-left corner in twips inside `pagina`.
Etichetta* Testo(Fl_Group* pagina, int x, int y, int w, int h, const char* testo) {
  auto* e = new Etichetta(pagina->x() + T(x), pagina->y() + T(y), T(w), T(h), testo);
  e->labelfont(kFaccia);
  e->labelsize(kCarattere);
  return e;
}

// A button's handler. A loss of focus of the name box that the same press caused is
// handled first, as it happened first.
template <void (Quorvane::*gestore)()>
void Chiama(Fl_Widget*, void* q) {
  auto* f = static_cast<Quorvane*>(q);
  f->NomeLasciatoInSospeso();
  (f->*gestore)();
}

void NomeLasciatoDopo(void* q) { static_cast<Quorvane*>(q)->NomeLasciatoInSospeso(); }

// The puzzle's path: a folder and the name, which on this desktop carries no extension.
std::string PercorsoDa(std::string_view cartella, std::string_view nome) {
  return TogliBarra(cartella) + "/" + std::string(nome);
}

std::string CartellaCorrente() {
  char b[PATH_MAX];
  return getcwd(b, sizeof b) ? std::string(b) : std::string();
}

}  // namespace

// ---- small widgets ---------------------------------------------------------------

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

Collegamento::Collegamento(int x, int y, int w, int h, const char* l, std::function<void()> clic)
    : Etichetta(x, y, w, h, l), clic_(std::move(clic)) {}

int Collegamento::handle(int evento) {
  switch (evento) {
    case FL_ENTER:
      window()->cursor(FL_CURSOR_HAND);
      return 1;
    case FL_LEAVE:
      window()->cursor(FL_CURSOR_DEFAULT);
      return 1;
    case FL_PUSH:
      return 1;
    case FL_RELEASE:
      if (Fl::event_inside(this) && clic_) clic_();
      return 1;
    default:
      return Etichetta::handle(evento);
  }
}

void Collegamento::draw() {
  Etichetta::draw();
  if (!label()) return;
  fl_font(labelfont(), labelsize());
  fl_color(labelcolor());
  const int lw = static_cast<int>(fl_width(label()));
  const int base = y() + (h() + fl_height()) / 2 - fl_descent() + 1;
  fl_line(x(), base, x() + lw, base);
}

// ---- the window ------------------------------------------------------------------

Quorvane::Quorvane() : Fl_Double_Window(T(4890 + kColonna), T(5250), "Mosaiquarium") {
  fl_open_display();
  scegliFile = ScegliFile;
  scegliCartella = ScegliCartella;
  apriCollegamento = [](const std::string& d) { fl_open_uri(d.c_str(), nullptr, 0); };
  carico = {FileProprio(), CostanteP(), CostanteL()};
  cartellaPredefinita = CartellaUscita();

  ImpostaFacce();
  labelsize(kCarattere);
  picTab = new PaginaSchede(*this, T(60), T(60), T(4770 + kColonna), T(5085));
  {
    picContainer1 = new Fl_Group(picTab->x() + T(120), picTab->y() + T(375), T(4590 + kColonna), T(4620));
    picContainer1->box(FL_FLAT_BOX);
    picContainer1->color(kGrigio);
    picContainer1->labelsize(kCarattere);
    Fl_Group* p = picContainer1;
    auto fx = [p](int t) { return p->x() + T(t); };
    auto fy = [p](int t) { return p->y() + T(t); };

    Shape1[3] = new Riquadro(fx(75), fy(150), T(4380), T(1515), kGrigioScuro);
    Shape1[2] = new Riquadro(fx(90), fy(165), T(4380), T(1515), FL_WHITE);
    Label1[0] = Testo(p, 210, 330, 4095, 210, Tr("Seleziona l'immagine da caricare nel puzzle:"));
    Immagine = Testo(p, 210, 720, 4095, 315, nullptr);
    Immagine->box(FL_BORDER_BOX);
    Immagine->color(FL_WHITE);
    cmdAdd = new Fl_Button(fx(2610), fy(1140), T(1695), T(345), Tr("&Seleziona immagine"));

    Shape1[0] = new Riquadro(fx(60), fy(1890), T(4410), T(1395), kGrigioScuro);
    Shape1[1] = new Riquadro(fx(75), fy(1905), T(4410), T(1395), FL_WHITE);
    Label1[2] = Testo(p, 210, 1995, 2400, 210, Tr("Nome del file eseguibile:"));
    ExeName = new CasellaNome(*this, fx(195), fy(2250), T(2205), T(300));
    ExeName->value(kNomePredefinito);
    ExeName->textsize(kCarattere + 1);
    ExeName->when(FL_WHEN_CHANGED);
    // The final name and the hidden name the puzzle is first written under must both
    // fit a file name of the file system.
    ExeName->maximum_size(kNomeMassimo);
    // The puzzle file carries no extension on this desktop: the label beside the name
    // stays empty.
    ExeExt = Testo(p, 2520, 2340, 675, 240, nullptr);
    cmdBrowse = new Fl_Button(fx(3180), fy(2220), T(1095), T(375), Tr("&Sfoglia"));
    txtSetupFile = Testo(p, 210, 2640, 3165, 225, nullptr);
    Image1 = new Fl_Box(fx(3720), fy(2715), T(480), T(480));
    Label1[3] = Testo(p, 210, 2955, 1680, 210, Tr("Grandezza totale file:"));
    lblFinalSize = Testo(p, 1890, 2955, 1725, 210, nullptr);
    // The caption before the size may run into the size's place where the desktop's
    // face is wide: the caption is shown whole, and the size then keeps to the right
    // end of its place.
    fl_font(Label1[3]->labelfont(), Label1[3]->labelsize());
    Label1[3]->size(std::max(Label1[3]->w(), static_cast<int>(fl_width(Label1[3]->label()) + 1)), Label1[3]->h());
    if (Label1[3]->x() + Label1[3]->w() > lblFinalSize->x())
      lblFinalSize->align(FL_ALIGN_RIGHT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);

    cmdCreate = new Fl_Button(fx(345), fy(3540), T(1725), T(390), Tr("&Crea puzzle"));
    cmdCancel = new Fl_Button(fx(2580), fy(3540), T(1620), T(390), Tr("&Annulla"));
    cmdCreate->deactivate();
    cmdCancel->deactivate();
    pnlProgress = new BarraProgresso(fx(135), fy(4020), T(4335), T(315));
    for (Fl_Button* b : {cmdAdd, cmdBrowse, cmdCreate, cmdCancel}) {
      b->labelfont(kFaccia);
      b->labelsize(kCarattere);
    }
    // The desktop's sans is wider than the face the page was drawn for: the picture
    // button grows to the left, keeping its right edge, until its caption fits.
    fl_font(cmdAdd->labelfont(), cmdAdd->labelsize());
    std::string didascalia = cmdAdd->label();
    didascalia.erase(std::remove(didascalia.begin(), didascalia.end(), '&'), didascalia.end());
    const int serve = static_cast<int>(fl_width(didascalia.c_str()) + 0.5) + 2 * Fl::box_dx(cmdAdd->box()) + 6;
    const Tratto t = AllargaASinistra({cmdAdd->x(), cmdAdd->w()}, serve);
    cmdAdd->resize(t.inizio, cmdAdd->y(), t.lunghezza, cmdAdd->h());
    // Left of the picture button, in the picture's frame.
    chkAdatta =
        new Fl_Check_Button(fx(210), fy(1140), cmdAdd->x() - 4 - fx(210), T(345), Tr("&Adatta l'immagine al puzzle"));
    chkAdatta->labelfont(kFaccia);
    chkAdatta->labelsize(kCarattere);
    chkAdatta->value(1);
    chkAdatta->deactivate();
    // Before the picture button in the page's order, as on the page, so the focus goes from the
    // box to the button; and "&Annulla", later in the order, keeps Alt+A whenever it is enabled.
    picContainer1->insert(*chkAdatta, cmdAdd);

    // The preview's column: an etched frame from the picture frame's top to the output frame's
    // foot, with a caption at the height of the picture's caption and the preview at the height
    // of the picture's path.
    Shape3[0] = new Riquadro(fx(4575), fy(150), T(2100), T(3135), kGrigioScuro);
    Shape3[1] = new Riquadro(fx(4590), fy(165), T(2100), T(3135), FL_WHITE);
    lblAnteprima = Testo(p, 4710, 330, 1830, 210, Tr("Anteprima del puzzle:"));
    picAnteprima = new AnteprimaTavola(fx(4710), fy(720), kLatoTavola / kRiduzioneAnteprima + 2,
                                       kLatoTavola / kRiduzioneAnteprima + 2);
    picContainer1->end();
  }
  {
    // Stands where the first page stands; its size is its own.
    picContainer2 = new Fl_Group(picContainer1->x(), picContainer1->y(), T(4500), T(4605));
    picContainer2->box(FL_FLAT_BOX);
    picContainer2->color(kGrigio);
    Fl_Group* p = picContainer2;
    auto forma = [p](int x, int y, int w, int h, Fl_Color c) {
      return new Riquadro(p->x() + T(x), p->y() + T(y), T(w), T(h), c);
    };
    auto testoLungo = [p](int x, int y, int w, int h, const char* t) {
      Etichetta* e = Testo(p, x, y, w, h, t);
      e->align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
      return e;
    };
    Shape2[0] = forma(165, 210, 4125, 1800, kGrigioScuro);
    Shape2[1] = forma(180, 225, 4125, 1800, FL_WHITE);
    Label1[4] = Testo(p, 495, 120, 1500, 210, Tr("Istruzioni"));
    Label8 = testoLungo(345, 405, 3810, 720,
                        Tr("Selezionate un'immagine in formato bmp, gif o jpg. Selezionate quindi il nome e la "
                           "cartella incui volete salvare il vostro puzzle. Premete Crea Puzzle."));
    Label12 = testoLungo(285, 1095, 3870, 870,
                         Tr("Per un risultato ottimale si consiglia di selezionare immagini di dimensioni 360x360. "
                            "Se l'immagine è più grande verrà comunque visualizzata una porzione della stessa di "
                            "dimensioni 360x360."));

    Shape2[2] = forma(165, 2175, 4125, 2100, kGrigioScuro);
    Shape2[3] = forma(180, 2190, 4125, 2100, FL_WHITE);
    Label1[5] = Testo(p, 495, 2085, 1500, 210, Tr("Informazioni"));
    Image2 = new Fl_Box(p->x() + T(525), p->y() + T(2385), T(480), T(480));
    Label2[0] = Testo(p, 1695, 2250, 1905, 360, "Mosaiquarium");
    Label2[1] = Testo(p, 1710, 2265, 1905, 360, "Mosaiquarium");
    for (Etichetta* e : Label2) {
      e->taglia = false;  // the title is whole even where the face is wider than its place
      e->labelfont(kFacciaGrassetta);
      e->labelsize(18);  // 13.5 points at 96 dots per inch
    }
    Label2[0]->labelcolor(kGrigioScuro);
    Label2[1]->labelcolor(fl_rgb_color(255, 255, 0));
    Label3 = Testo(p, 1710, 2655, 2000, 210, Tr("Versione 2.1"));
    Label4 = Testo(p, 735, 3000, 3400, 210, Tr("Creatore di puzzle personalizzabili"));
    Label5 = Testo(p, 735, 3300, 3400, 210, Tr("Un regalo fatto con le vostre foto."));
    const Fl_Color blu = fl_rgb_color(0, 0, 192);
    Label9 = new Collegamento(p->x() + T(735), p->y() + T(3600), T(1500), T(210), "Anna Esempio",
                              [this] { Label9_Click(); });
    Label10 = Testo(p, 2280, 3600, 200, 210, Tr("e"));
    Label6 = new Collegamento(p->x() + T(2490), p->y() + T(3600), T(1600), T(210), "Bruno Esempio",
                              [this] { Label6_Click(); });
    Label7 = Testo(p, 735, 3930, 1000, 210, Tr("Sito Internet:"));
    Label11 = new Collegamento(p->x() + T(1755), p->y() + T(3930), T(2500), T(210), "example.org/mosaiquarium",
                               [this] { Label11_Click(); });
    Label11->tooltip(Tr("La pagina di Mosaiquarium"));
    for (Collegamento* c : {Label9, Label6, Label11}) {
      c->labelsize(kCarattere);
      c->labelcolor(blu);
    }
    Label11->labelcolor(fl_rgb_color(255, 0, 0));
    picContainer2->end();
  }
  picTab->end();
  end();
  UsaFacce(this);
  AggiungiPaginaWeb();

  icona_ = CaricaPng("icona.png");
  iconaEseguibile_ = CaricaPng("eseguibile.png");
  if (iconaEseguibile_) Image1->image(iconaEseguibile_);
  if (icona_) icon(icona_);
  size_range(w(), h(), w(), h());
  position((Fl::w() - w()) / 2, (Fl::h() - h()) / 2);
  // Only the window's close control ends the program; Esc means nothing here.
  callback([](Fl_Widget* f, void*) {
    if (Fl::event() == FL_CLOSE) f->hide();
  });
  Collega();
  Form_Load();
}

Quorvane::~Quorvane() {
  hide();  // while the window is whole: hiding moves the focus
  Fl::remove_timeout(NomeLasciatoDopo, this);
  delete icona_;
  delete iconaEseguibile_;
}

void Quorvane::AggiungiPaginaWeb() {
  const int riga = T(300);
  Fl_Group* const corrente = Fl_Group::current();
  picContainer1->begin();
  chkWeb = new Fl_Check_Button(picContainer1->x() + T(195), picContainer1->y() + T(3210), T(3000), T(240),
                               Tr("Anche come pagina &web (.html)"));
  chkWeb->labelfont(kFaccia);
  chkWeb->labelsize(kCarattere);
  chkWeb->tooltip(
      Tr("Scrive accanto al puzzle anche una pagina web con lo stesso gioco, "
         "che si apre in qualunque browser"));
  picContainer1->end();
  Fl_Group::current(corrente);
  for (Fl_Widget* o : {static_cast<Fl_Widget*>(Shape1[0]), static_cast<Fl_Widget*>(Shape1[1])})
    o->size(o->w(), o->h() + riga);
  for (Fl_Widget* o :
       {static_cast<Fl_Widget*>(cmdCreate), static_cast<Fl_Widget*>(cmdCancel), static_cast<Fl_Widget*>(pnlProgress)})
    o->position(o->x(), o->y() + riga);
  // The groups grow without moving or stretching what they hold.
  for (Fl_Group* g :
       {static_cast<Fl_Group*>(picContainer1), static_cast<Fl_Group*>(picTab), static_cast<Fl_Group*>(this)}) {
    Fl_Widget* const ridimensionabile = g->resizable();
    g->resizable(nullptr);
    g->size(g->w(), g->h() + riga);
    g->resizable(ridimensionabile);
  }
}

void Quorvane::Collega() {
  cmdAdd->callback(Chiama<&Quorvane::cmdAdd_Click>, this);
  cmdBrowse->callback(Chiama<&Quorvane::cmdBrowse_Click>, this);
  cmdCancel->callback(Chiama<&Quorvane::cmdCancel_Click>, this);
  cmdCreate->callback(Chiama<&Quorvane::cmdCreate_Click>, this);
  chkAdatta->callback(Chiama<&Quorvane::chkAdatta_Click>, this);
  ExeName->callback(Chiama<&Quorvane::ExeName_Change>, this);
  chkWeb->callback(Chiama<&Quorvane::CalcoloFile>, this);
}

void Quorvane::Form_Load() {
  fl_open_display();
  color(kGrigio);
  if (icona_) Image2->image(icona_);
  DisegnaSchede(1, 0, 0);
  PercorsoPuzzle = PercorsoDa(cartellaPredefinita, ExeName->value());
  txtSetupFile->copy_label(AdattaTesto(*txtSetupFile, PercorsoPuzzle, *picContainer1).c_str());
}

void Quorvane::cmdAdd_Click() {
  const std::string r = scegliFile(this, std::string(Tr(kNomeFiltro)) + kModelliFiltro,
                                   Tr("Seleziona l'immagine per il puzzle"), CartellaCorrente());
  if (!r.empty())
    Immagine->copy_label(AdattaTesto(*Immagine, r, *picContainer1).c_str());
  else
    Immagine->copy_label("");
  Immagine->redraw();
  PercorsoImmagine = r;
  // The picture is read and fitted now, so that the preview and the size show what will be
  // written; the check box starts as the picture needs.
  scelta_.reset();
  if (!r.empty()) {
    cursor(FL_CURSOR_WAIT);
    Fl::flush();
    scelta_ = std::make_unique<ImmagineScelta>(r);
    chkAdatta->value(scelta_->AdattaPredefinita());
    chkAdatta->activate();
    cursor(FL_CURSOR_DEFAULT);
  } else {
    chkAdatta->value(1);
    chkAdatta->deactivate();
    // Before the picture button in the page's order, as on the page, so the focus goes from the
    // box to the button; and "&Annulla", later in the order, keeps Alt+A whenever it is enabled.
    picContainer1->insert(*chkAdatta, cmdAdd);
  }
  MostraAnteprima();
  AbilitaCrea();
  CalcoloFile();
}

void Quorvane::chkAdatta_Click() {
  cursor(FL_CURSOR_WAIT);
  Fl::flush();
  MostraAnteprima();
  CalcoloFile();
  cursor(FL_CURSOR_DEFAULT);
}

void Quorvane::MostraAnteprima() {
  if (!scelta_) {
    picAnteprima->Svuota();
    return;
  }
  const ImmagineScelta::Vista& v = chkAdatta->value() ? scelta_->Adattata() : scelta_->Originale();
  if (v.letta)
    picAnteprima->Mostra(v.tavola);
  else
    picAnteprima->Errore(v.motivo);
}

void Quorvane::cmdBrowse_Click() {
  const std::string r = scegliCartella(this, Tr("Seleziona la cartella di destinazione:"));
  if (r.empty()) return;
  PercorsoPuzzle = PercorsoDa(r, ExeName->value());
  txtSetupFile->copy_label(AdattaTesto(*txtSetupFile, PercorsoPuzzle, *picContainer1).c_str());
  txtSetupFile->redraw();
}

void Quorvane::ExeName_Change() {
  // The name is a file's name: a "/" (or a NUL, which a paste may bring) would put folders into
  // the puzzle's path. It never enters the box, and the user is told why.
  const std::string scritto(ExeName->value(), static_cast<std::size_t>(ExeName->size()));
  if (scritto.find_first_of(std::string_view("/\0", 2)) != std::string::npos) {
    std::string pulito;
    int posizione = ExeName->position();
    for (std::size_t i = 0; i < scritto.size(); ++i) {
      if (scritto[i] != '/' && scritto[i] != '\0')
        pulito += scritto[i];
      else if (static_cast<int>(i) < ExeName->position())
        --posizione;
    }
    ExeName->value(pulito.c_str());
    ExeName->position(posizione);
    MostraAvviso(Tr("Il nome del file da creare non può contenere il carattere \"/\"!"), "Trovalume",
                 Icona::Esclamazione);
    ExeName->take_focus();
  }
  const std::string nome = ExeName->value();
  if (nome.empty())
    cmdCreate->deactivate();
  else
    cmdCreate->activate();
  PercorsoPuzzle = PercorsoPuzzle.substr(0, PercorsoPuzzle.size() - EstraiNomeFile(PercorsoPuzzle).size()) + nome;
  txtSetupFile->copy_label(AdattaTesto(*txtSetupFile, PercorsoPuzzle, *picContainer1).c_str());
  txtSetupFile->redraw();
}

void Quorvane::NomeLasciato() {
  if (nomeLasciato_) return;
  nomeLasciato_ = true;
  Fl::add_timeout(0.0, NomeLasciatoDopo, this);
}

void Quorvane::NomeLasciatoInSospeso() {
  if (!nomeLasciato_) return;
  if (!shown()) {
    // The window has been closed meanwhile.
    nomeLasciato_ = false;
    return;
  }
  if (Fl::modal()) {
    // Never while another box is up: after it.
    Fl::remove_timeout(NomeLasciatoDopo, this);
    Fl::add_timeout(0.05, NomeLasciatoDopo, this);
    return;
  }
  nomeLasciato_ = false;
  Fl::remove_timeout(NomeLasciatoDopo, this);
  ExeName_LostFocus();
}

void Quorvane::ExeName_LostFocus() {
  if (*ExeName->value() != '\0') return;
  MostraAvviso(Tr("Il nome del file da creare non può essere vuoto!"), "Trovalume", Icona::Esclamazione);
  ExeName->take_focus();
}

void Quorvane::cmdCancel_Click() {
  Immagine->copy_label("");
  Immagine->redraw();
  PercorsoImmagine.clear();
  scelta_.reset();
  chkAdatta->value(1);
  chkAdatta->deactivate();
  MostraAnteprima();
  if (std::string_view(ExeName->value()) != kNomePredefinito) {
    ExeName->value(kNomePredefinito);
    ExeName_Change();
  }
  PercorsoPuzzle = PercorsoDa(cartellaPredefinita, ExeName->value());
  txtSetupFile->copy_label(AdattaTesto(*txtSetupFile, PercorsoPuzzle, *picContainer1).c_str());
  txtSetupFile->redraw();
  lblFinalSize->copy_label("");
  lblFinalSize->redraw();
  cmdCancel->deactivate();
  AbilitaCrea();
}

void Quorvane::AbilitaCrea() {
  const char* l = Immagine->label();
  if (l && *l)
    cmdCreate->activate();
  else
    cmdCreate->deactivate();
}

void Quorvane::CalcoloFile() {
  const std::uint64_t l = carico.lunghezza.value_or(0);
  tooltipGrandezza_.clear();
  if (PercorsoImmagine.empty()) {
    lblFinalSize->copy_label("");
  } else {
    // The fitted picture is what the puzzle will hold; none when the picture cannot be fitted.
    // With the web page the total is of both files; the tool tip tells them apart.
    std::uint64_t puzzle = 0, pagina = 0;
    bool letta = true;
    if (scelta_ && chkAdatta->value()) {
      const ImmagineScelta::Vista& v = scelta_->Adattata();
      letta = v.letta;
      static constexpr unsigned char kInizioJpeg[2] = {0xFF, 0xD8};
      puzzle = LunghezzaPuzzle(l, v.lunghezza);
      if (chkWeb->value()) pagina = GrandezzaPagina(ModelloPagina(), v.lunghezza, kInizioJpeg);
    } else {
      puzzle = GrandezzaPuzzle(l, PercorsoImmagine);
      if (chkWeb->value()) pagina = GrandezzaPagina(PercorsoImmagine);
    }
    const TestiGrandezza t = TestiGrandezze(puzzle, pagina, SeparatoreMigliaia());
    lblFinalSize->copy_label(letta ? t.etichetta.c_str() : "");
    if (letta) tooltipGrandezza_ = t.suggerimento;
  }
  lblFinalSize->tooltip(tooltipGrandezza_.empty() ? nullptr : tooltipGrandezza_.c_str());
  lblFinalSize->redraw();
}

void Quorvane::cmdCreate_Click() { CreaFile(); }

void Quorvane::CreaFile() {
  cmdCreate->deactivate();
  if (PercorsoImmagine.empty()) {
    // The button can be enabled by typing a name before any picture is chosen.
    MostraAvviso(Tr("Nessuna immagine selezionata: scegliete prima l'immagine da caricare nel puzzle."), "Mosaiquarium",
                 Icona::Esclamazione);
    return;
  }
  Riempi("0", *pnlProgress);
  const std::string P = PercorsoPuzzle;
  int contatore = 0;
  bool preparato = false;
  Richiesta r{PercorsoImmagine, P, carico};
  r.modo = chkAdatta->value() ? ModoImmagine::Adattata : ModoImmagine::Originale;
  const Esito e = CreaPuzzle(
      r,
      [&](Fase f) {
        if (f == Fase::Preparato) return;
        contatore = std::min(contatore + 30, 100);
        Riempi(std::to_string(contatore), *pnlProgress);
      },
      preparato);
  // The web page comes after the program, and only once the program is written.
  const bool web = chkWeb->value() != 0;
  const Esito p = !e || !web ? Esito{} : CreaPagina(PercorsoImmagine, PercorsoPagina(), r.modo);
  if (!e || !p) {
    MostraAvviso(!e ? e.testo() : p.testo(), !e ? e.origine() : p.origine(), Icona::Critico);
    if (preparato) {
      // The inputs are still good: the user may free some room and try again.
      pnlProgress->Pulisci();
      cmdCreate->activate();
    }
    return;
  }
  Riempi("100", *pnlProgress);
  cmdCreate->activate();
  cmdCancel->activate();
  const std::string nome = Maiuscolo(EstraiNomeFile(P));
  MostraAvviso(web ? Tr("I file ") + nome + Tr(" e ") + nome + Tr(".HTML sono stati creati!")
                   : Tr("Il file ") + nome + Tr(" è stato creato!"),
               "Mosaiquarium", Icona::Esclamazione);
  pnlProgress->Pulisci();
}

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

void Quorvane::picTab_MouseDown(int x, int y) { DisegnaSchede(0, x, y); }

void Quorvane::picTab_Paint() {
  PaginaSchede& box = *picTab;
  const int X = box.x(), Y = box.y(), W = box.w(), H = box.h();
  fl_font(box.labelfont(), box.labelsize());
  const int t1 = static_cast<int>(fl_width(Tr(kCreazione)) + 0.5);
  const int t2 = static_cast<int>(fl_width(Tr(kIstruzioni)) + 0.5);
  const int th = fl_height();
  const int s = box.Tag == "2" ? 2 : 1;
  const int u = 3 - s;
  const int larghezza[3] = {0, t1 + kMargineScheda, t2 + kMargineScheda};
  const char* titolo[3] = {nullptr, Tr(kCreazione), Tr(kIstruzioni)};
  constexpr int kTesto = kMargineScheda / 2;  // a caption stands in the middle of its tab's margin
  // A line from its first point up to its last one, which is left out: that is what
  // rounds off the corners where two lines meet.
  auto linea = [&](Fl_Color c, int x0, int y0, int x1, int y1) {
    const int dx = (x1 > x0) - (x1 < x0), dy = (y1 > y0) - (y1 < y0);
    if (dx == 0 && dy == 0) return;
    fl_color(c);
    fl_line(X + x0, Y + y0, X + x1 - dx, Y + y1 - dy);
  };
  auto scrivi = [&](const char* t, int x0, int y0) {
    fl_color(FL_BLACK);
    fl_draw(t, X + x0, Y + y0 + th - fl_descent());
  };

  fl_rectf(X, Y, W, H, kGrigio);
  // The tab that is not selected, lowered.
  {
    const int L = SinistraScheda(u, t1), R = L + larghezza[u];
    linea(FL_WHITE, L + 1, kAltezzaRiga, L + 1, 3);
    linea(FL_WHITE, L + 2, 3, R - 1, 3);
    linea(kOmbra, R - 1, kAltezzaRiga, R - 1, 3);
    linea(FL_BLACK, R, kAltezzaRiga, R, 4);
    scrivi(titolo[u], L + kTesto, 2 + (kAltezzaRiga - th) / 2);
  }
  // The raised frame of the page area.
  linea(FL_WHITE, 1, kAltezzaRiga, W, kAltezzaRiga);
  linea(FL_WHITE, 0, kAltezzaRiga, 0, H);
  linea(FL_BLACK, 0, H - 1, W, H - 1);
  linea(FL_BLACK, W - 1, kAltezzaRiga, W - 1, H - 1);
  linea(kOmbra, 1, H - 2, W - 1, H - 2);
  linea(kOmbra, W - 2, kAltezzaRiga + 1, W - 2, H - 2);
  // The selected tab, raised and three pixels wider on each side.
  {
    const int sx = SinistraScheda(s, t1);
    const int L = sx - 3, R = sx + larghezza[s] + 3;
    fl_rectf(X + L + 1, Y + 3, R - L - 2, kAltezzaRiga - 2, kGrigio);
    linea(FL_WHITE, L, kAltezzaRiga, L, 1);
    linea(FL_WHITE, L + 1, 1, R - 1, 1);
    linea(FL_BLACK, R, kAltezzaRiga - 1, R, 2);
    linea(kOmbra, R - 1, kAltezzaRiga, R - 1, 1);
    scrivi(titolo[s], sx + kTesto, (kAltezzaRiga - th) / 2);
  }
}

void Quorvane::DisegnaSchede(int scheda, double x, double y) {
  fl_font(picTab->labelfont(), picTab->labelsize());
  const int t1 = static_cast<int>(fl_width(Tr(kCreazione)) + 0.5);
  const int t2 = static_cast<int>(fl_width(Tr(kIstruzioni)) + 0.5);
  const int s = SchedaScelta(scheda, x, y, t1, t2);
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

void Quorvane::ApriCollegamento(const char* destinazione) {
  cursor(FL_CURSOR_WAIT);
  Fl::flush();
  if (apriCollegamento) apriCollegamento(destinazione);
  cursor(FL_CURSOR_DEFAULT);
}

void Quorvane::Label11_Click() { ApriCollegamento(kSito); }
void Quorvane::Label6_Click() { ApriCollegamento(kPostaBruno); }
void Quorvane::Label9_Click() { ApriCollegamento(kPostaAnna); }

}  // namespace mq::procedura

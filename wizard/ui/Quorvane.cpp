#include "Quorvane.h"

#include <unistd.h>

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_PNG_Image.H>
#include <FL/filename.H>
#include <FL/fl_draw.H>

#include <climits>
#include <span>
#include <string_view>

#include "Avviso.h"
#include "CostanteBuild.h"
#include "Dialoghi.h"
#include "PuzzleBas.h"
#include "Schede.h"

namespace risorse_wizard {
std::span<const unsigned char> Trova(std::string_view nome);
}

namespace mq {

namespace {

// Layouts are kept in the old units: 15 twips to a pixel.
constexpr int T(int twips) { return (twips + 7) / 15; }

constexpr Fl_Fontsize kCarattere = 11;  // 8.25 points at 96 dots per inch
// The information page's texts were laid out for a narrower face than the desktop's
// sans: one pixel less keeps every line inside its place.
constexpr Fl_Fontsize kCarattereInfo = 10;
const Fl_Color kGrigio = fl_rgb_color(192, 192, 192);
const Fl_Color kGrigioScuro = fl_rgb_color(64, 64, 64);
const Fl_Color kOmbra = fl_rgb_color(128, 128, 128);

constexpr const char* kCreazione = "Creazione Puzzle";
constexpr const char* kIstruzioni = "Istruzioni e Informazioni";
constexpr const char* kNomePredefinito = "MyPuzzle";
constexpr const char* kFiltro = "File Immagine (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif";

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
  e->labelsize(kCarattere);
  return e;
}

template <void (Quorvane::*gestore)()>
void Chiama(Fl_Widget*, void* q) {
  (static_cast<Quorvane*>(q)->*gestore)();
}

std::string Maiuscolo(std::string s) {
  for (auto& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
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

PaginaSchede::PaginaSchede(Quorvane& finestra, int x, int y, int w, int h)
    : Fl_Group(x, y, w, h), finestra_(finestra) {
  box(FL_FLAT_BOX);
  color(kGrigio);
  labelfont(FL_HELVETICA);
  labelsize(kCarattere);
}

void PaginaSchede::draw() {
  const int X = x(), Y = y(), W = w(), H = h();
  fl_font(labelfont(), labelsize());
  const int t1 = static_cast<int>(fl_width(kCreazione) + 0.5);
  const int t2 = static_cast<int>(fl_width(kIstruzioni) + 0.5);
  const int th = fl_height();
  const int s = Tag == "2" ? 2 : 1;
  const int u = 3 - s;
  const int larghezza[3] = {0, t1 + kMargineScheda, t2 + kMargineScheda};
  const char* titolo[3] = {nullptr, kCreazione, kIstruzioni};
  auto linea = [&](Fl_Color c, int x0, int y0, int x1, int y1) {
    fl_color(c);
    fl_line(X + x0, Y + y0, X + x1, Y + y1);
  };
  auto scrivi = [&](const char* t, int x0, int y0) {
    fl_color(FL_BLACK);
    fl_draw(t, X + x0, Y + y0 + th - fl_descent());
  };

  fl_rectf(X, Y, W, H, kGrigio);
  // The tab that is not selected, lowered.
  {
    const int L = SinistraScheda(u, t1), R = L + larghezza[u];
    linea(FL_WHITE, L + 1, 21, L + 1, 3);
    linea(FL_WHITE, L + 2, 3, R - 1, 3);
    linea(kOmbra, R - 1, 21, R - 1, 3);
    linea(FL_BLACK, R, 21, R, 4);
    scrivi(titolo[u], L + 8, 2 + (21 - th) / 2);
  }
  // The raised frame of the page area.
  linea(FL_WHITE, 1, 21, W - 1, 21);
  linea(FL_WHITE, 0, 21, 0, H - 1);
  linea(FL_BLACK, 0, H - 1, W - 1, H - 1);
  linea(FL_BLACK, W - 1, 21, W - 1, H - 1);
  linea(kOmbra, 1, H - 2, W - 1, H - 2);
  linea(kOmbra, W - 2, 22, W - 2, H - 2);
  // The selected tab, raised and three pixels wider on each side.
  {
    const int sx = SinistraScheda(s, t1);
    const int L = sx - 3, R = sx + larghezza[s] + 3;
    fl_rectf(X + L + 1, Y + 3, R - L - 2, 19, kGrigio);
    linea(FL_WHITE, L, 21, L, 1);
    linea(FL_WHITE, L + 1, 1, R - 1, 1);
    linea(FL_BLACK, R, 20, R, 2);
    linea(kOmbra, R - 1, 21, R - 1, 1);
    scrivi(titolo[s], sx + 8, (21 - th) / 2);
  }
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

CasellaNome::CasellaNome(Quorvane& finestra, int x, int y, int w, int h)
    : Fl_Input(x, y, w, h), finestra_(finestra) {}

int CasellaNome::handle(int evento) {
  const int r = Fl_Input::handle(evento);
  if (evento == FL_UNFOCUS)
    // After the focus change is over: a message box now would take part in it.
    Fl::add_timeout(0.0, [](void* q) { static_cast<Quorvane*>(q)->ExeName_LostFocus(); }, &finestra_);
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

Quorvane::Quorvane() : Fl_Double_Window(T(4890), T(5205), "Mosaiquarium") {
  fl_open_display();
  scegliFile = ScegliFile;
  scegliCartella = ScegliCartella;
  apriCollegamento = [](const std::string& d) { fl_open_uri(d.c_str(), nullptr, 0); };
  carico = {FileProprio(), CostanteP(), CostanteL()};
  cartellaPredefinita = CartellaUscita();

  labelsize(kCarattere);
  picTab = new PaginaSchede(*this, T(60), T(60), T(4770), T(5085));
  {
    picContainer1 = new Fl_Group(picTab->x() + T(120), picTab->y() + T(375), T(4590), T(4620));
    picContainer1->box(FL_FLAT_BOX);
    picContainer1->color(kGrigio);
    picContainer1->labelsize(kCarattere);
    Fl_Group* p = picContainer1;
    auto fx = [p](int t) { return p->x() + T(t); };
    auto fy = [p](int t) { return p->y() + T(t); };

    new Riquadro(fx(75), fy(150), T(4380), T(1515), kGrigioScuro);
    new Riquadro(fx(90), fy(165), T(4380), T(1515), FL_WHITE);
    Testo(p, 210, 330, 4095, 210, "Seleziona l'immagine da caricare nel puzzle:");
    Immagine = Testo(p, 210, 720, 4095, 315, nullptr);
    Immagine->box(FL_BORDER_BOX);
    Immagine->color(FL_WHITE);
    cmdAdd = new Fl_Button(fx(2610), fy(1140), T(1695), T(345), "&Seleziona immagine");

    new Riquadro(fx(60), fy(1890), T(4410), T(1395), kGrigioScuro);
    new Riquadro(fx(75), fy(1905), T(4410), T(1395), FL_WHITE);
    Testo(p, 210, 1995, 2400, 210, "Nome del file eseguibile:");
    ExeName = new CasellaNome(*this, fx(195), fy(2250), T(2205), T(300));
    ExeName->value(kNomePredefinito);
    ExeName->textsize(kCarattere + 1);
    ExeName->when(FL_WHEN_CHANGED);
    ExeExt = Testo(p, 2520, 2340, 675, 240, ".EXE");
    cmdBrowse = new Fl_Button(fx(3180), fy(2220), T(1095), T(375), "&Sfoglia");
    txtSetupFile = Testo(p, 210, 2640, 3165, 225, nullptr);
    Image1 = new Fl_Box(fx(3720), fy(2715), T(480), T(480));
    Etichetta* grandezza = Testo(p, 210, 2955, 1800, 210, "Grandezza totale file:");
    lblFinalSize = Testo(p, 1890, 2955, 1725, 210, nullptr);
    fl_font(FL_HELVETICA, kCarattere);
    const int fine = grandezza->x() + static_cast<int>(fl_width(grandezza->label())) + 4;
    if (lblFinalSize->x() < fine) lblFinalSize->position(fine, lblFinalSize->y());

    cmdCreate = new Fl_Button(fx(345), fy(3540), T(1725), T(390), "&Crea puzzle");
    cmdCancel = new Fl_Button(fx(2580), fy(3540), T(1620), T(390), "&Annulla");
    cmdCreate->deactivate();
    cmdCancel->deactivate();
    pnlProgress = new BarraProgresso(fx(135), fy(4020), T(4335), T(315));
    for (Fl_Button* b : {cmdAdd, cmdBrowse, cmdCreate, cmdCancel}) b->labelsize(kCarattere);
    picContainer1->end();
  }
  {
    // Stands where the first page stands; its size is its own.
    picContainer2 = new Fl_Group(picContainer1->x(), picContainer1->y(), T(4500), T(4605));
    picContainer2->box(FL_FLAT_BOX);
    picContainer2->color(kGrigio);
    Fl_Group* p = picContainer2;
    auto cornice = [p](int x, int y, int w, int h) {
      new Riquadro(p->x() + T(x), p->y() + T(y), T(w), T(h), kGrigioScuro);
      new Riquadro(p->x() + T(x + 15), p->y() + T(y + 15), T(w), T(h), FL_WHITE);
    };
    auto titoletto = [p](int x, int y, const char* t) {
      Etichetta* e = Testo(p, x, y, 1500, 210, t);
      e->box(FL_FLAT_BOX);
      e->color(kGrigio);
      e->labelsize(kCarattereInfo);
      fl_font(FL_HELVETICA, kCarattereInfo);
      e->size(static_cast<int>(fl_width(t)) + 6, e->h());
    };
    cornice(165, 210, 4125, 1800);
    titoletto(495, 120, "Istruzioni");
    Testo(p, 345, 405, 3810, 720,
          "Selezionate un'immagine in formato bmp, gif o jpg. Selezionate quindi il nome e la cartella "
          "incui volete salvare il vostro puzzle. Premete Crea Puzzle.")
        ->align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
    Testo(p, 285, 1095, 3870, 870,
          "Per un risultato ottimale si consiglia di selezionare immagini di dimensioni 360x360. Se "
          "l'immagine è più grande verrà comunque visualizzata una porzione della stessa di dimensioni "
          "360x360.")
        ->align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);

    cornice(165, 2175, 4125, 2100);
    titoletto(495, 2085, "Informazioni");
    Image2 = new Fl_Box(p->x() + T(525), p->y() + T(2385), T(480), T(480));
    Etichetta* ombra = Testo(p, 1695, 2250, 2500, 360, "Mosaiquarium");
    Etichetta* titolo = Testo(p, 1710, 2265, 2500, 360, "Mosaiquarium");
    for (Etichetta* e : {ombra, titolo}) {
      e->labelfont(FL_HELVETICA_BOLD);
      e->labelsize(17);  // 13.5 points, a pixel less for the wider face
    }
    ombra->labelcolor(kGrigioScuro);
    titolo->labelcolor(fl_rgb_color(255, 255, 0));
    Testo(p, 1710, 2655, 2000, 210, "Versione 2.1");
    Testo(p, 735, 3000, 3400, 210, "Creatore di puzzle personalizzabili");
    Testo(p, 735, 3300, 3400, 210, "Un regalo fatto con le vostre foto.");
    const Fl_Color blu = fl_rgb_color(0, 0, 192);
    Label9 = new Collegamento(p->x() + T(735), p->y() + T(3600), T(1500), T(210), "Anna Esempio",
                              [this] { Label9_Click(); });
    Testo(p, 2280, 3600, 200, 210, "e");
    Label6 = new Collegamento(p->x() + T(2490), p->y() + T(3600), T(1600), T(210), "Bruno Esempio",
                              [this] { Label6_Click(); });
    Testo(p, 735, 3930, 1000, 210, "Sito Internet:");
    Label11 = new Collegamento(p->x() + T(1755), p->y() + T(3930), T(2500), T(210), "example.org/mosaiquarium",
                               [this] { Label11_Click(); });
    Label11->tooltip("La pagina di Mosaiquarium");
    for (Collegamento* c : {Label9, Label6, Label11}) {
      c->labelsize(kCarattere);
      c->labelcolor(blu);
    }
    Label11->labelcolor(fl_rgb_color(255, 0, 0));
    for (int i = 0; i < p->children(); ++i)
      if (p->child(i) != ombra && p->child(i) != titolo) p->child(i)->labelsize(kCarattereInfo);
    picContainer2->end();
  }
  picTab->end();
  end();

  icona_ = CaricaPng("icona.png");
  iconaEseguibile_ = CaricaPng("eseguibile.png");
  if (iconaEseguibile_) Image1->image(iconaEseguibile_);
  if (icona_) icon(icona_);
  size_range(w(), h(), w(), h());
  position((Fl::w() - w()) / 2, (Fl::h() - h()) / 2);
  Collega();
  Form_Load();
}

Quorvane::~Quorvane() {
  Fl::remove_timeout(nullptr, this);
  delete icona_;
  delete iconaEseguibile_;
}

void Quorvane::Collega() {
  cmdAdd->callback(Chiama<&Quorvane::cmdAdd_Click>, this);
  cmdBrowse->callback(Chiama<&Quorvane::cmdBrowse_Click>, this);
  cmdCancel->callback(Chiama<&Quorvane::cmdCancel_Click>, this);
  cmdCreate->callback(Chiama<&Quorvane::cmdCreate_Click>, this);
  ExeName->callback(Chiama<&Quorvane::ExeName_Change>, this);
}

void Quorvane::Form_Load() {
  fl_open_display();
  color(kGrigio);
  if (icona_) Image2->image(icona_);
  DisegnaSchede(1, 0, 0);
  PercorsoPuzzle = TogliBarra(cartellaPredefinita) + "/" + ExeName->value() + ".exe";
  txtSetupFile->copy_label(AdattaTesto(*txtSetupFile, PercorsoPuzzle, *picContainer1).c_str());
}

void Quorvane::cmdAdd_Click() {
  const std::string r = scegliFile(this, kFiltro, "Seleziona l'immagine per il puzzle", CartellaCorrente());
  if (!r.empty())
    Immagine->copy_label(AdattaTesto(*Immagine, r, *picContainer1).c_str());
  else
    Immagine->copy_label("");
  Immagine->redraw();
  PercorsoImmagine = r;
  AbilitaCrea();
  CalcoloFile();
}

void Quorvane::cmdBrowse_Click() {
  const std::string r = scegliCartella(this, "Seleziona la cartella di destinazione:");
  if (r.empty()) return;
  PercorsoPuzzle = TogliBarra(r) + "/" + ExeName->value() + ".exe";
  txtSetupFile->copy_label(AdattaTesto(*txtSetupFile, PercorsoPuzzle, *picContainer1).c_str());
  txtSetupFile->redraw();
}

void Quorvane::ExeName_Change() {
  const std::string nome = ExeName->value();
  if (nome.empty())
    cmdCreate->deactivate();
  else
    cmdCreate->activate();
  PercorsoPuzzle = PercorsoPuzzle.substr(0, PercorsoPuzzle.size() - EstraiNomeFile(PercorsoPuzzle).size()) + nome + ".exe";
  txtSetupFile->copy_label(AdattaTesto(*txtSetupFile, PercorsoPuzzle, *picContainer1).c_str());
  txtSetupFile->redraw();
}

void Quorvane::ExeName_LostFocus() {
  if (*ExeName->value() != '\0') return;
  MostraAvviso("Il nome del file da creare non può essere vuoto!", "Trovalume", Icona::Esclamazione);
  ExeName->take_focus();
}

void Quorvane::cmdCancel_Click() {
  Immagine->copy_label("");
  Immagine->redraw();
  PercorsoImmagine.clear();
  if (std::string_view(ExeName->value()) != kNomePredefinito) {
    ExeName->value(kNomePredefinito);
    ExeName_Change();
  }
  PercorsoPuzzle = TogliBarra(cartellaPredefinita) + "/" + ExeName->value() + ".exe";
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
  if (PercorsoImmagine.empty())
    lblFinalSize->copy_label("");
  else
    lblFinalSize->copy_label(
        TestoGrandezza(GrandezzaPuzzle(carico.lunghezza.value_or(0), PercorsoImmagine), SeparatoreMigliaia()).c_str());
  lblFinalSize->redraw();
}

void Quorvane::cmdCreate_Click() { CreaFile(); }

void Quorvane::CreaFile() {
  cmdCreate->deactivate();
  if (PercorsoImmagine.empty()) {
    // The button can be enabled by typing a name before any picture is chosen.
    MostraAvviso("Nessuna immagine selezionata: scegliete prima l'immagine da caricare nel puzzle.",
                 "Mosaiquarium", Icona::Esclamazione);
    return;
  }
  Riempi("0", *pnlProgress);
  const std::string P = PercorsoPuzzle;
  int contatore = 0;
  bool preparato = false;
  const Richiesta r{PercorsoImmagine, P, CartellaTemp(), carico};
  const Esito e = CreaPuzzle(
      r,
      [&](Fase f) {
        if (f == Fase::Preparato) return;
        contatore = std::min(contatore + 30, 100);
        Riempi(std::to_string(contatore), *pnlProgress);
      },
      preparato);
  CopiaTemporanea.clear();
  if (!e) {
    MostraAvviso(e.testo, e.titolo, Icona::Critico);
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
  MostraAvviso("Il file " + Maiuscolo(EstraiNomeFile(P)) + " è stato creato!", "Mosaiquarium", Icona::Esclamazione);
  pnlProgress->Pulisci();
}

void Quorvane::Riempi(const std::string& sngPercent, BarraProgresso& box) {
  const double v = ValorePercentuale(sngPercent);
  const std::string t = TestoPercentuale(v);
  const int d = Fl::box_dx(box.box());
  const int W = box.w() - 2 * d, H = box.h() - 2 * d;
  Tampone buf(W, H, kBianco);
  if (shown()) {
    make_current();
    Fl_Offscreen o = fl_create_offscreen(W, H);
    fl_begin_offscreen(o);
    fl_rectf(0, 0, W, H, fl_rgb_color(kBianco.r, kBianco.g, kBianco.b));
    fl_font(box.labelfont(), box.labelsize());
    const int tw = static_cast<int>(fl_width(t.c_str()) + 0.5);
    const int th = fl_height();
    const int x = W / 2 - tw / 2;
    const int y = H / 2 - th / 2;
    fl_color(fl_rgb_color(kBlu.r, kBlu.g, kBlu.b));
    fl_draw(t.c_str(), x, y - 2 + th - fl_descent());  // 30 twips above the centre
    fl_read_image(buf.rgb.data(), 0, 0, W, H);
    fl_end_offscreen();
    fl_delete_offscreen(o);
  }
  if (v > 0) NotXor(buf, 0, 0, FineBarra(v, W), H, kBlu);
  box.immagine_ = std::move(buf);
  box.redraw();
  Fl::flush();
}

void Quorvane::picTab_MouseDown(int x, int y) { DisegnaSchede(0, x, y); }

void Quorvane::DisegnaSchede(int scheda, double x, double y) {
  fl_font(picTab->labelfont(), picTab->labelsize());
  const int t1 = static_cast<int>(fl_width(kCreazione) + 0.5);
  const int t2 = static_cast<int>(fl_width(kIstruzioni) + 0.5);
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

}  // namespace mq

#include "frmPuzzle.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <numeric>

#include "Agganci.h"
#include "Condivise.h"
#include "Costanti.h"
#include "File.h"
#include "Figure.h"
#include "NewPuzzle.h"
#include "Suono.h"
#include "Tessere.h"
#include "cLoadResPicture.h"

#include <FL/x.H>  // last: its macros clash with names in the headers above

namespace mq {

namespace {

constexpr Fl_Color Rgb(int r, int g, int b) {
  return static_cast<Fl_Color>((static_cast<unsigned>(r) << 24) | (static_cast<unsigned>(g) << 16) |
                               (static_cast<unsigned>(b) << 8));
}

// Point sizes as pixels at 96 dots per inch.
constexpr int Px(double punti) { return static_cast<int>(punti * 96 / 72 + 0.5); }

// Message boxes show CR LF line breaks as plain new lines.
std::string Righe(std::string s) {
  std::erase(s, '\r');
  return s;
}

void Avviso(const std::string& testo) { MessaggioErrore(Righe(testo)); }

}  // namespace

frmPuzzle::frmPuzzle(int W, int H, int altezzaSchermo, Orologio& orologio)
    : Fl_Double_Window(W, H, "Mosaiquarium"), orologio_(orologio), altezzaSchermo_(altezzaSchermo),
      caso_(std::random_device{}()),
      Timer1(kIntervalloTimer, [this] { Timer1_Timer(); }) {
  color(Rgb(192, 192, 192));
  labelsize(Px(8.25));
  const Disposizione d = mq::DisponiControlli(W, H);

  auto figura = [this](const char* nome) -> Fl_Image* {
    figure_.push_back(FiguraRisorsa(nome));
    return figure_.back().get();
  };

  // The start panel and its seven controls.
  picStart = new Pannello(d.start.x, d.start.y, kStartW, kStartH, {128, 128, 128});
  {
    static const char* const titoli[3] = {"&Facile", "&Medio", "&Difficile"};
    static const char* const facce[3] = {"faccia-facile", "faccia-medio", "faccia-difficile"};
    const Fl_Color colori[3] = {Rgb(0, 128, 0), Rgb(255, 255, 0), Rgb(255, 0, 0)};
    const int xs[3] = {7, 71, 134};
    for (int i = 0; i < 3; ++i) {
      auto* b = new Bottone(picStart->x() + xs[i], picStart->y() + 7, 54, 53, titoli[i]);
      b->type(FL_RADIO_BUTTON);
      b->when(FL_WHEN_RELEASE_ALWAYS);  // a click on the level already chosen counts too
      b->labelcolor(colori[i]);
      b->image(figura(facce[i]));
      b->tooltip("Livello di difficoltà");
      b->callback([](Fl_Widget* w, void* f) {
        auto* self = static_cast<frmPuzzle*>(f);
        for (int k = 0; k < 3; ++k)
          if (self->optLevel[k] == w) self->optLevel_Click(k);
      }, this);
      optLevel[i] = b;
    }
    cmdStart = new Bottone(picStart->x() + 195, picStart->y() + 7, 80, 53, "&Gioca!");
    cmdStart->labelfont(FL_HELVETICA_BOLD);
    cmdStart->labelsize(Px(9.75));
    cmdStart->image(figura("tessere"));
    cmdStart->tooltip("Visualizza il puzzle");
    cmdStart->deactivate();
    cmdStart->callback([](Fl_Widget*, void* f) { static_cast<frmPuzzle*>(f)->cmdStart_Click(); }, this);

    cronometro_[0] = figura("cronometro");
    cronometro_[1] = figura("cronometro-barrato");
    chkTimer = new Bottone(picStart->x() + 282, picStart->y() + 8, 54, 53, "&Timer");
    chkTimer->type(FL_TOGGLE_BUTTON);
    chkTimer->image(cronometro_[0]);
    chkTimer->tooltip("Abilita o disabilita la temporizzazione");
    chkTimer->callback([](Fl_Widget*, void* f) { static_cast<frmPuzzle*>(f)->chkTimer_Click(); }, this);

    cmdInfo = new Bottone(picStart->x() + 345, picStart->y() + 8, 54, 53, "&?");
    cmdInfo->image(figura("info"));
    cmdInfo->tooltip("Informazioni");
    cmdInfo->callback([](Fl_Widget*, void* f) { static_cast<frmPuzzle*>(f)->cmdInfo_Click(); }, this);

    cmdEsci = new Bottone(picStart->x() + 408, picStart->y() + 8, 54, 53, "&Esci");
    cmdEsci->image(figura("esci"));
    cmdEsci->tooltip("Chiude il programma");
    cmdEsci->callback([](Fl_Widget*, void* f) { static_cast<frmPuzzle*>(f)->cmdEsci_Click(); }, this);
  }
  picStart->end();
  Rilievo(picStart->immagine, 4);

  // The time bar.
  picProgress = new BarraTempo(d.progress.x, d.progress.y, kProgressW, kProgressH);
  lblTimer = new Fl_Box(picProgress->x() + d.timerX, picProgress->y(), kTimerW, kTimerH, "00:00");
  lblTimer->box(FL_NO_BOX);
  lblTimer->align(FL_ALIGN_TOP | FL_ALIGN_INSIDE);
  lblTimer->labelfont(FL_HELVETICA_BOLD);
  lblTimer->labelsize(Px(9.75));
  lblTimer->hide();
  picProgress->end();
  picProgress->hide();

  // The game panel.
  picDisplay = new Pannello(d.display.x, d.display.y, kDisplayW, kDisplayH, {160, 160, 160});
  Image2 = new Fl_Box(picDisplay->x() + 8, picDisplay->y() + 10, 32, 32);
  Image2->box(FL_NO_BOX);
  Image2->image(figura("laureato"));
  Label2 = new Fl_Box(picDisplay->x() + 56, picDisplay->y() + 4, 113, 12, "Record");
  Label2->box(FL_NO_BOX);
  Label2->labelcolor(Rgb(64, 64, 64));
  Label2->labelfont(FL_HELVETICA_BOLD);
  Label2->labelsize(Px(9));
  lblWinner = new Fl_Box(picDisplay->x() + 56, picDisplay->y() + 18, 113, 29);
  lblWinner->box(FL_BORDER_BOX);
  lblWinner->color(Rgb(224, 224, 224));
  lblWinner->align(FL_ALIGN_TOP | FL_ALIGN_WRAP | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
  lblWinner->labelsize(Px(8.25));
  cmdBack = new Bottone(picDisplay->x() + 220, picDisplay->y() + 6, 42, 42);
  cmdBack->image(figura("nuovo"));
  cmdBack->tooltip("Nuovo gioco");
  cmdBack->callback([](Fl_Widget*, void* f) { static_cast<frmPuzzle*>(f)->cmdBack_Click(); }, this);
  picDisplay->end();
  picDisplay->hide();

  // Titles and pin; the board.
  lblTitolo[1] = new Fl_Box(d.ombra.x, d.ombra.y, kTitoloW, kTitoloH, "Mosaiquarium");
  lblTitolo[0] = new Fl_Box(d.titolo.x, d.titolo.y, kTitoloW, kTitoloH, "Mosaiquarium");
  const Fl_Color coloriTitolo[2] = {Rgb(255, 0, 0), Rgb(64, 64, 64)};
  for (int i = 0; i < 2; ++i) {
    lblTitolo[i]->box(FL_NO_BOX);
    lblTitolo[i]->align(FL_ALIGN_TOP | FL_ALIGN_INSIDE);
    lblTitolo[i]->labelcolor(coloriTitolo[i]);
    lblTitolo[i]->labelfont(FL_HELVETICA_BOLD_ITALIC);
    lblTitolo[i]->labelsize(Px(36));
  }
  imgchiodo = new Fl_Box(d.chiodo.x, d.chiodo.y, kChiodoW, kChiodoH);
  imgchiodo->box(FL_NO_BOX);
  imgchiodo->image(figura("chiodo"));
  picPuzzle = new Lavagna(d.tavola.x, d.tavola.y, kLatoTavola, kLatoTavola);
  shpMask = new Negativo(*picPuzzle);
  shpMask->hide();

  // The 36 tile windows, hidden, each with its own outline.
  const auto sagome = SagomaTessere(kLatoTessera);
  Tessera::Gestori g;
  g.giu = [this](int i, int t, int x, int y) { picTessera_MouseDown(i, t, x, y); };
  g.muovi = [this](int i, int t, int x, int y) { picTessera_MouseMove(i, t, x, y); };
  g.su = [this](int i, int t, int x, int y) { picTessera_MouseUp(i, t, x, y); };
  for (int i = 1; i <= kTessere; ++i) {
    picTessera[i - 1] = new Tessera(i, sagome[i - 1], g);
    picTessera[i - 1]->hide();
  }
  end();
  callback([](Fl_Widget*, void* f) { static_cast<frmPuzzle*>(f)->cmdEsci_Click(); }, this);
  size_range(W, H, W, H);
  if (auto* ic = dynamic_cast<Fl_RGB_Image*>(figura("icona"))) icon(ic);
  disp_ = d;
}

frmPuzzle::~frmPuzzle() {
  Timer1.Enabled(false);
  if (tramaX_ && fl_display) fl_delete_offscreen(tramaX_);
}

bool frmPuzzle::Form_Load(const std::string& cartellaProgramma) {
  Form_Resize();
  show();
  Fl::flush();
  PercorsoRecord = ImpostaFileRecord();
  const std::string nome = TrovaImmagine(BaseImmagine(cartellaProgramma));
  if (nome.empty()) {
    Avviso("Impossibile trovare l'immagine memorizzata");
    return false;
  }
  std::string errore;
  if (!CaricaRegione(nome, kLatoTavola, kLatoTavola, picSorgente, errore)) {
    Avviso("Impossibile leggere l'immagine memorizzata\r\n" + nome + " (" + errore + ")");
    return false;
  }
  MostraFigura();
  return true;
}

void frmPuzzle::MostraFigura() {
  // The picture at its natural size from the board's corner, the board's grey where it ends.
  picPuzzle->immagine = Immagine(kLatoTavola, kLatoTavola, kGrigioTavola);
  picPuzzle->immagine.Copia(picSorgente, 0, 0, 0, 0, picSorgente.w, picSorgente.h);
  picPuzzle->redraw();
}

void frmPuzzle::Form_Resize() {
  DisegnaSfondo();
  DisponiControlli();
  Cornice(false);
  Rilievo(picStart->immagine, 4);
  MescolaTessere();
}

void frmPuzzle::DisponiControlli() {
  disp_ = mq::DisponiControlli(w(), h());
  auto sposta = [](Fl_Widget* wd, Punto p) { wd->position(p.x, p.y); };
  sposta(picPuzzle, disp_.tavola);
  picPuzzle->show();
  sposta(lblTitolo[0], disp_.titolo);
  sposta(lblTitolo[1], disp_.ombra);
  lblTitolo[0]->show();
  lblTitolo[1]->show();
  sposta(imgchiodo, disp_.chiodo);
  imgchiodo->show();
  sposta(picDisplay, disp_.display);
  sposta(picStart, disp_.start);
  sposta(picProgress, disp_.progress);
  lblTimer->position(picProgress->x() + disp_.timerX, picProgress->y());
  redraw();
}

void frmPuzzle::DisegnaSfondo() {
  if (!caricatoreSfondo_) caricatoreSfondo_ = std::make_unique<cLoadResPicture>();
  try {
    trama_ = caricatoreSfondo_->LoadResPicture(310, "CUSTOM");
  } catch (const ErroreRisorsa&) {
    // Without its texture the window keeps its plain grey: the game does not need it.
    trama_ = Immagine();
  }
  if (tramaX_) fl_delete_offscreen(tramaX_);
  tramaX_ = 0;
  cornice_.clear();  // painted over
  redraw();
}

void frmPuzzle::Cornice(bool incavata) {
  cornice_ = TrattiCornice(picPuzzle->x(), picPuzzle->y(), picPuzzle->w(), picPuzzle->h(), incavata);
  Ridisegna(picPuzzle->x() - 8, picPuzzle->y() - 8, picPuzzle->w() + 16, picPuzzle->h() + 16);
}

void frmPuzzle::Ridisegna(int x, int y, int ww, int hh) { damage(FL_DAMAGE_ALL, x, y, ww, hh); }

void frmPuzzle::draw() {
  int X, Y, W, H;
  fl_clip_box(0, 0, w(), h(), X, Y, W, H);
  if (trama_.w > 0 && !tramaX_) {
    // The X server keeps the texture from now on; the decoded copy is no longer needed.
    tramaX_ = fl_create_offscreen(trama_.w, trama_.h);
    fl_begin_offscreen(tramaX_);
    fl_draw_image(trama_.rgb.data(), 0, 0, trama_.w, trama_.h, 3);
    fl_end_offscreen();
    trama_ = Immagine();
  }
  if (W > 0 && H > 0) {
    if (tramaX_) {
      XSetTile(fl_display, fl_gc, tramaX_);
      XSetTSOrigin(fl_display, fl_gc, 0, 0);
      XSetFillStyle(fl_display, fl_gc, FillTiled);
      XFillRectangle(fl_display, fl_window, fl_gc, X, Y, static_cast<unsigned>(W), static_cast<unsigned>(H));
      XSetFillStyle(fl_display, fl_gc, FillSolid);
    } else {
      fl_rectf(X, Y, W, H, kGrigioFinestra.r, kGrigioFinestra.g, kGrigioFinestra.b);
    }
  }
  for (const Tratto& t : cornice_) fl_rectf(t.x, t.y, t.w, t.h, t.c.r, t.c.g, t.c.b);
  draw_children();
}

int frmPuzzle::handle(int e) {
  // Esc is the cancel key of "&Esci", also during a game.
  if (e == FL_SHORTCUT && Fl::event_key() == FL_Escape) {
    cmdEsci_Click();
    return 1;
  }
  return Fl_Double_Window::handle(e);
}

// ---- Cutting and scattering.

void frmPuzzle::TagliaImmagine() {
  for (int i = 1; i <= kTessere; ++i) {
    const Sagoma& s = SagomaDi(i);
    Immagine q(kCornice, kCornice, {255, 255, 255});
    q.Copia(picPuzzle->immagine, kCella * (ColonnaDi(i) - 1) - s.dx, kCella * (RigaDi(i) - 1) - s.dy, 0, 0,
            kCornice, kCornice);
    picTessera[i - 1]->ImpostaImmagine(q);
  }
}

void frmPuzzle::MescolaTessere() {
  std::array<int, 36> p;
  std::iota(p.begin(), p.end(), 1);
  std::shuffle(p.begin(), p.end(), caso_);
  const auto slot = PosizioniSlot(w(), h(), altezzaSchermo_);
  for (int e = 0; e < kTessere; ++e) picTessera[p[e] - 1]->position(slot[e].x, slot[e].y);
  redraw();
}

void frmPuzzle::TornaInizio() {
  fl_cursor(FL_CURSOR_WAIT);
  picStart->show();
  picDisplay->hide();
  picProgress->hide();
  lblTimer->hide();
  lblTitolo[0]->show();
  lblTitolo[1]->show();
  imgchiodo->show();
  shpMask->hide();
  MostraFigura();
  for (auto* t : picTessera) {
    t->hide();
    t->activate();
  }
  MescolaTessere();
  fl_cursor(FL_CURSOR_DEFAULT);
  redraw();
}

// ---- Game flow.

void frmPuzzle::optLevel_Click(int indice) {
  for (int i = 0; i < 3; ++i) {
    optLevel[i]->labelfont(i == indice ? FL_HELVETICA_BOLD : FL_HELVETICA);
    optLevel[i]->value(i == indice);
    optLevel[i]->redraw();
  }
  Suona(203);
  Livello = indice;
  cmdStart->activate();
  picPuzzle->take_focus();
}

void frmPuzzle::chkTimer_Click() {
  chkTimer->image(cronometro_[chkTimer->value() ? 1 : 0]);
  chkTimer->redraw();
  picPuzzle->take_focus();
  Suona(203);
}

void frmPuzzle::cmdStart_Click() {
  if (inGioco_) return;
  fl_cursor(FL_CURSOR_WAIT);
  TagliaImmagine();
  OraFine = 0;
  TempoGioco = 0;
  TessereInserite = 0;
  picStart->hide();
  picDisplay->show();
  picProgress->show();
  picProgress->riempimento = 0;
  lblTimer->show();
  lblTitolo[0]->hide();
  lblTitolo[1]->hide();
  imgchiodo->hide();
  Cornice(true);
  Rilievo(picDisplay->immagine, 6);
  Suona(204);
  TempoLimite = kTempoLimite[std::clamp(Livello, 0, 2)];
  if (Livello == 0) {
    SfumaImmagine();
  } else if (Livello == 1) {
    shpMask->resize(picPuzzle->x(), picPuzzle->y(), picPuzzle->w(), picPuzzle->h());
    shpMask->show();
  } else {
    ApplicaGuida(picPuzzle->immagine, Livello);
  }
  picPuzzle->redraw();
  for (auto* t : picTessera) t->show();
  lblWinner->copy_label(MostraRecord(PercorsoRecord, Livello).c_str());
  TickInizio = orologio_.Millisecondi();
  OraFine += TempoLimite;
  lblTimer->label("");
  inGioco_ = true;
  Timer1.Enabled(true);
  fl_cursor(FL_CURSOR_DEFAULT);
  redraw();
}

void frmPuzzle::SfumaImmagine() { ApplicaGuida(picPuzzle->immagine, 0); }

void frmPuzzle::Timer1_Timer() {
  if (!Timer1.Enabled() || !inGioco_) return;
  TempoGioco = SecondiTrascorsi(TickInizio, orologio_.Millisecondi());
  const bool aTempo = chkTimer->value() == 0;
  // The time left counts down from OraFine, TempoLimite seconds after midnight.
  const Tick t = CalcolaTick(TempoGioco, OraFine, aTempo, picProgress->w());
  lblTimer->copy_label(t.etichetta.c_str());
  picProgress->riempimento = t.barra;
  picProgress->colore = t.colore;
  picProgress->redraw();
  if (!t.persa) return;
  // Time is up: the game is lost.
  Timer1.Enabled(false);
  inGioco_ = false;
  Suona(206);
  TipoMessaggio = 1;
  MostraMessaggi(this);
  FineGioco();
}

void frmPuzzle::cmdBack_Click() {
  if (!inGioco_) return;
  Timer1.Enabled(false);
  inGioco_ = false;
  Suona(208);
  FineGioco();
}

void frmPuzzle::FineGioco() {
  ++partiteConcluse_;
  Cornice(false);
  TornaInizio();
}

void frmPuzzle::cmdInfo_Click() {
  Suona(207);
  MostraAbout(this);
}

void frmPuzzle::cmdEsci_Click() { hide(); }

void frmPuzzle::Form_Unload() {
  Timer1.Enabled(false);
  caricatoreSfondo_.reset();
}

void frmPuzzle::hide() {
  if (shown()) Form_Unload();
  Fl_Double_Window::hide();
}

// ---- Dragging and snapping.

void frmPuzzle::Muovi(Tessera* t, int x, int y) {
  const int vx = t->x(), vy = t->y();
  t->position(x, y);
  Ridisegna(vx, vy, t->w(), t->h());
  Ridisegna(x, y, t->w(), t->h());
}

void frmPuzzle::picTessera_MouseDown(int indice, int tasto, int x, int y) {
  if (tasto != 1 || !inGioco_) return;
  Tessera* t = picTessera[indice - 1];
  PresaX = x, PresaY = y;
  OrigineX = t->x(), OrigineY = t->y();
  // On top of all other tiles and the board.
  insert(*t, children());
  Ridisegna(t->x(), t->y(), t->w(), t->h());
  ImpostaCursore(this, kManoChiusa);
  Suona(201);
}

void frmPuzzle::picTessera_MouseMove(int indice, int tasto, int x, int y) {
  if (tasto != 1 || !inGioco_) return;
  Tessera* t = picTessera[indice - 1];
  Muovi(t, x - PresaX + t->x(), y - PresaY + t->y());
}

void frmPuzzle::RimettiTessera(int indice) {
  Muovi(picTessera[indice - 1], OrigineX, OrigineY);
  Suona(202);
}

void frmPuzzle::picTessera_MouseUp(int indice, int tasto, int, int) {
  if (tasto != 1) return;
  if (!inGioco_) {  // the game ended while the tile was held
    ImpostaCursore(this, kManoAperta);
    return;
  }
  Tessera* t = picTessera[indice - 1];
  const Punto tavola{picPuzzle->x(), picPuzzle->y()};
  if (!RilascioInCasa(indice, {t->x(), t->y()}, tavola)) {
    RimettiTessera(indice);
    ImpostaCursore(this, kManoAperta);
    return;
  }
  const Punto casa = PosizioneCasa(indice, tavola);
  Muovi(t, casa.x, casa.y);
  t->deactivate();
  ImpostaCursore(this, 0);  // a fixed tile shows no hand
  Suona(201);
  if (++TessereInserite < kTessere) return;

  // The puzzle is solved.
  Suona(210);
  Cornice(false);
  Timer1.Enabled(false);
  inGioco_ = false;
  if (chkTimer->value() != 0) {
    TipoMessaggio = 2;
    MostraMessaggi(this);
  } else {
    ControllaRecord(PercorsoRecord, Livello, this);
  }
  ++partiteConcluse_;
  TornaInizio();
}

// ---- Start-up.

void ImpostaLingua() {
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
}

int Main() {
  ImpostaLingua();
  fl_open_display();
  int sx, sy, sw, sh;
  Fl::screen_xywh(sx, sy, sw, sh, 0);
  if (!SchermoSufficiente(sw, sh)) {
    Avviso(kMessaggioRisoluzione);
    return 1;
  }
  int wx, wy, ww, wh;
  Fl::screen_work_area(wx, wy, ww, wh, 0);
  OrologioSistema orologio;
  frmPuzzle finestra(ww, wh, sh, orologio);
  finestra.position(wx, wy);
  char cartella[PATH_MAX];
  CartellaPropria(cartella, sizeof cartella);
  if (!finestra.Form_Load(cartella)) return 1;
  return Fl::run();
}

}  // namespace mq

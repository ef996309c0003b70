/*
 * Drives the game window: it lays out the start panel, the time bar, the game panel, the board and
 * 36 tile windows at the places mq::DisponiControlli gives for the window's size. Each click, drag
 * and timer tick goes to the session partita_, and the Evento it returns is played out by Esegui:
 * the time bar, sounds, and steps such as the end-of-game message and the return to the start
 * screen. The window paints its own background (a tiled texture, or grey without one), then the
 * board's frame strokes, then its children. Main sets the locale and the screen's scale, builds
 * the window over the work area, and calls Form_Load before running the event loop.
 */
#include "frmPuzzle.h"

#include <FL/Fl.H>
#include <FL/Fl_Graphics_Driver.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cmath>

#include "Agganci.h"
#include "Costanti.h"
#include "Cursori.h"
#include "Densita.h"
#include "Figure.h"
#include "File.h"
#include "FileRecord.h"
#include "Finestra.h"
#include "Lingua.h"
#include "MappaControlli.h"
#include "Messaggi.h"
#include "NewPuzzle.h"
#include "Suono.h"
#include "Tessere.h"
#include "Trama.h"
#include "cLoadResPicture.h"

namespace mq::giocatore {

namespace {

// Packs the channels the way FLTK reads a 24-bit colour: Rgb(192, 192, 192) is 0xC0C0C000.
constexpr Fl_Color Rgb(int r, int g, int b) {
  return static_cast<Fl_Color>((static_cast<unsigned>(r) << 24) | (static_cast<unsigned>(g) << 16) |
                               (static_cast<unsigned>(b) << 8));
}

// Point sizes as pixels at 96 dots per inch.
constexpr int Px(double punti) { return static_cast<int>(punti * 96 / 72 + 0.5); }

// Message boxes show CR LF line breaks as plain new lines.
std::string Righe(std::string s) {
  // A text built with "\r\n", such as the read-error message below, shows one line break per pair.
  std::erase(s, '\r');
  return s;
}

void Avviso(const std::string& testo) { MessaggioErrore(Righe(testo)); }

}  // namespace

// The record lambda reads PercorsoRecord when it is called, not now, so it only finds the file
// once Form_Load has set the path.
frmPuzzle::frmPuzzle(int W, int H, int altezzaSchermo, Orologio& orologio)
    : Fl_Double_Window(W, H, "Mosaiquarium"),
      altezzaSchermo_(altezzaSchermo),
      caso_(std::random_device{}()),
      partita_(orologio, [this](int livello) { return VoceRecord(PercorsoRecord, livello); }),
      Timer1(kIntervalloTimer, [this] { Timer1_Timer(); }) {
  color(Rgb(192, 192, 192));
  labelsize(Px(8.25));
  // Computed before the Crea... calls, which all place their widgets from disp_.
  disp_ = mq::DisponiControlli(W, H);
  CreaPannelloStart();
  CreaBarraTempo();
  CreaPannelloDisplay();
  CreaTavola();
  CreaTessere();
  end();
  // The window manager's close and Esc (through handle) take the same way out as "&Esci".
  callback([](Fl_Widget*, void* f) { static_cast<frmPuzzle*>(f)->cmdEsci_Click(); }, this);
  // The window manager maximizes the window (Form_Load); when it changes the window's size, the
  // controls are laid out again (resize), never stretched.
  resizable(nullptr);
  // A limit only of 100 pixels, or less for a smaller window: with W 1280 the width can go down to
  // 100.
  size_range(std::min(W, 100), std::min(H, 100));
  if (auto* ic = dynamic_cast<Fl_RGB_Image*>(Figura("icona"))) icon(ic);
}

Fl_Image* frmPuzzle::Figura(std::string_view nome) {
  // The window owns every picture it hands out; the returned pointer stays valid when figure_
  // grows, and it is null for a missing resource.
  figure_.push_back(FiguraRisorsa(nome));
  return figure_.back().get();
}

Fl_Group* frmPuzzle::SedeDi(const Comando& c) const {
  // Any control that is not on the start panel belongs to the game panel.
  return c.sede == Sede::Start ? static_cast<Fl_Group*>(picStart) : static_cast<Fl_Group*>(picDisplay);
}

Bottone* frmPuzzle::CreaBottone(std::string_view nome, const char* titolo, const char* suggerimento,
                                Fl_Callback* gestore) {
  const Comando& c = ComandoDi(nome);
  const Fl_Group* p = SedeDi(c);
  // The layout's rectangle is relative to its panel, so the panel's position is added: a panel at
  // (20, 300) puts r.x 5 at x 25.
  auto* b = new Bottone(p->x() + c.r.x, p->y() + c.r.y, c.r.w, c.r.h, titolo);
  b->image(Figura(c.figura));
  b->tooltip(suggerimento);
  b->callback(gestore, this);
  return b;
}

Fl_Box* frmPuzzle::CreaScatola(std::string_view nome, const char* testo) {
  const Comando& c = ComandoDi(nome);
  const Fl_Group* p = SedeDi(c);
  auto* b = new Fl_Box(p->x() + c.r.x, p->y() + c.r.y, c.r.w, c.r.h, testo);
  b->box(FL_NO_BOX);
  // Only boxes that have a picture get one.
  if (!c.figura.empty()) b->image(Figura(c.figura));
  return b;
}

// The start panel and its seven controls.
void frmPuzzle::CreaPannelloStart() {
  // The panel is the open group until end() below, so the controls created meanwhile become its
  // children.
  picStart = new Pannello(disp_.start.x, disp_.start.y, kStartW, kStartH, {128, 128, 128});
  const char* const titoli[3] = {Tr("&Facile"), Tr("&Medio"), Tr("&Difficile")};
  static constexpr std::string_view nomi[3] = {"optLevel(0)", "optLevel(1)", "optLevel(2)"};
  const Fl_Color colori[3] = {Rgb(0, 128, 0), Rgb(255, 255, 0), Rgb(255, 0, 0)};
  for (int i = 0; i < 3; ++i) {
    optLevel[i] = CreaBottone(nomi[i], titoli[i], Tr("Livello di difficoltà"), [](Fl_Widget* w, void* f) {
      auto* self = static_cast<frmPuzzle*>(f);
      // The three buttons share one callback, which finds the index by comparing widgets.
      for (int k = 0; k < 3; ++k)
        if (self->optLevel[k] == w) self->optLevel_Click(k);
    });
    optLevel[i]->type(FL_RADIO_BUTTON);
    optLevel[i]->when(FL_WHEN_RELEASE_ALWAYS);  // a click on the level already chosen counts too
    optLevel[i]->labelcolor(colori[i]);
  }
  cmdStart = CreaBottone("cmdStart", Tr("&Gioca!"), Tr("Visualizza il puzzle"),
                         [](Fl_Widget*, void* f) { static_cast<frmPuzzle*>(f)->cmdStart_Click(); });
  cmdStart->labelfont(FL_HELVETICA_BOLD);
  cmdStart->labelsize(Px(9.75));
  // Stays inactive until a level is chosen (optLevel_Click).
  cmdStart->deactivate();
  chkTimer = CreaBottone("chkTimer", Tr("&Timer"), Tr("Abilita o disabilita la temporizzazione"),
                         [](Fl_Widget*, void* f) { static_cast<frmPuzzle*>(f)->chkTimer_Click(); });
  // Two faces for the timer button, swapped by chkTimer_Click: index 0 is its normal picture,
  // index 1 the pressed one.
  cronometro_[0] = chkTimer->image();
  cronometro_[1] = Figura(ComandoDi("chkTimer").premuta);
  chkTimer->type(FL_TOGGLE_BUTTON);
  cmdInfo = CreaBottone("cmdInfo", "&?", Tr("Informazioni"),
                        [](Fl_Widget*, void* f) { static_cast<frmPuzzle*>(f)->cmdInfo_Click(); });
  cmdEsci = CreaBottone("cmdEsci", Tr("&Esci"), Tr("Chiude il programma"),
                        [](Fl_Widget*, void* f) { static_cast<frmPuzzle*>(f)->cmdEsci_Click(); });
  picStart->end();
  Rilievo(picStart->immagine, 4);
  // On the window, beside the panel (the panel's row is full).
  cmdDedica = new Bottone(disp_.dedica.x, disp_.dedica.y, kDedicaLato, kDedicaLato);
  cmdDedica->image(Figura("busta"));
  cmdDedica->tooltip(Tr("Leggi la dedica"));
  cmdDedica->callback([](Fl_Widget*, void* f) { static_cast<frmPuzzle*>(f)->cmdDedica_Click(); }, this);
  // Form_Load shows it only when the puzzle came with a message.
  cmdDedica->hide();
}

// The time bar and its label.
void frmPuzzle::CreaBarraTempo() {
  picProgress = new BarraTempo(disp_.progress.x, disp_.progress.y, kProgressW, kProgressH);
  // Created while the bar's group is open, so it moves and hides with the bar.
  lblTimer = new Fl_Box(picProgress->x() + disp_.timerX, picProgress->y(), kTimerW, kTimerH, "00:00");
  lblTimer->box(FL_NO_BOX);
  lblTimer->align(FL_ALIGN_TOP | FL_ALIGN_INSIDE);
  lblTimer->labelfont(FL_HELVETICA_BOLD);
  lblTimer->labelsize(Px(9.75));
  lblTimer->hide();
  picProgress->end();
  // Both the bar and its label stay hidden until a game starts.
  picProgress->hide();
}

// The game panel: the record and "Nuovo gioco".
void frmPuzzle::CreaPannelloDisplay() {
  picDisplay = new Pannello(disp_.display.x, disp_.display.y, kDisplayW, kDisplayH, {160, 160, 160});
  Image2 = CreaScatola("Image2");
  Label2 = CreaScatola("Label2", Tr("Record"));
  Label2->labelcolor(Rgb(64, 64, 64));
  Label2->labelfont(FL_HELVETICA_BOLD);
  Label2->labelsize(Px(9));
  lblWinner = CreaScatola("lblWinner");
  lblWinner->box(FL_BORDER_BOX);
  lblWinner->color(Rgb(224, 224, 224));
  lblWinner->align(FL_ALIGN_TOP | FL_ALIGN_WRAP | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
  lblWinner->labelsize(Px(8.25));
  cmdBack = CreaBottone("cmdBack", nullptr, Tr("Nuovo gioco"),
                        [](Fl_Widget*, void* f) { static_cast<frmPuzzle*>(f)->cmdBack_Click(); });
  picDisplay->end();
  // Shown by cmdStart_Click and hidden again by TornaInizio.
  picDisplay->hide();
}

// Titles and pin; the board.
void frmPuzzle::CreaTavola() {
  // The shadow is created first, so the title is drawn over it.
  lblTitolo[1] = new Fl_Box(disp_.ombra.x, disp_.ombra.y, kTitoloW, kTitoloH, "Mosaiquarium");
  lblTitolo[0] = new Fl_Box(disp_.titolo.x, disp_.titolo.y, kTitoloW, kTitoloH, "Mosaiquarium");
  // Index 0 is the red title, index 1 its grey shadow.
  const Fl_Color coloriTitolo[2] = {Rgb(255, 0, 0), Rgb(64, 64, 64)};
  for (int i = 0; i < 2; ++i) {
    lblTitolo[i]->box(FL_NO_BOX);
    lblTitolo[i]->align(FL_ALIGN_TOP | FL_ALIGN_INSIDE);
    lblTitolo[i]->labelcolor(coloriTitolo[i]);
    lblTitolo[i]->labelfont(FL_HELVETICA_BOLD_ITALIC);
    lblTitolo[i]->labelsize(Px(36));
  }
  imgchiodo = new Fl_Box(disp_.chiodo.x, disp_.chiodo.y, kChiodoW, kChiodoH);
  imgchiodo->box(FL_NO_BOX);
  imgchiodo->image(Figura("chiodo"));
  picPuzzle = new Lavagna(disp_.tavola.x, disp_.tavola.y, kLatoTavola, kLatoTavola);
  // Lies over the board only during a game at level 1 (MostraGuida).
  shpMask = new Negativo(*picPuzzle);
  shpMask->hide();
}

// The 36 tile windows, hidden, each with its own outline.
void frmPuzzle::CreaTessere() {
  const auto sagome = SagomaTessere(kLatoTessera);
  Tessera::Gestori g;
  g.giu = [this](int i, int t, int x, int y) { picTessera_MouseDown(i, t, x, y); };
  g.muovi = [this](int i, int t, int x, int y) { picTessera_MouseMove(i, t, x, y); };
  g.su = [this](int i, int t, int x, int y) { picTessera_MouseUp(i, t, x, y); };
  // Tiles are numbered from 1 and stored from 0; the handlers receive the number, and the handlers
  // below subtract 1.
  for (int i = 1; i <= kTessere; ++i) {
    picTessera[i - 1] = new Tessera(i, sagome[i - 1], g);
    picTessera[i - 1]->hide();
  }
}

frmPuzzle::~frmPuzzle() {
  // Stopped first, so no tick reaches a window being torn down.
  Timer1.Enabled(false);
  // The texture lives on the display, so it can only be freed while the display is open.
  if (tramaX_ && fl_display) fl_delete_offscreen(tramaX_);
}

bool frmPuzzle::Form_Load(const std::string& cartellaProgramma) {
  // The first layout, at the constructed size, comes before the window is shown.
  Form_Resize();
  show();
  // Needs a shown window, whose native handle it changes.
  Massimizza(*this);
  // Puts the window on screen before the slower loading below.
  Fl::flush();
  PercorsoRecord = ImpostaFileRecord();
  const std::string nome = TrovaImmagine(BaseImmagine(cartellaProgramma));
  if (nome.empty()) {
    Avviso(Tr("Impossibile trovare l'immagine memorizzata"));
    // Main then returns 1 without running the event loop.
    return false;
  }
  // The stored picture is read at the board's size into picSorgente, which every game starts from.
  if (const Esito e = CaricaRegione(nome, kLatoTavola, kLatoTavola, picSorgente); !e) {
    Avviso(Tr("Impossibile leggere l'immagine memorizzata\r\n") + nome + " (" + e.testo() + ")");
    return false;
  }
  MostraFigura();
  dedica_ = LeggiDedica(cartellaProgramma);
  MostraBottoneDedica();
  return true;
}

void frmPuzzle::MostraBottoneDedica() {
  // Only on the start screen, and only for a puzzle that has a message.
  if (!dedica_.Vuota() && picStart->visible())
    cmdDedica->show();
  else
    cmdDedica->hide();
}

void frmPuzzle::MostraFigura() {
  // The board gets a new picture from picSorgente, so a guide applied to the last game's board
  // does not carry over.
  picPuzzle->immagine = SullaTavola(picSorgente);
  picPuzzle->redraw();
}

void frmPuzzle::resize(int X, int Y, int W, int H) {
  // Measured before the base class changes w() and h().
  const bool cambia = W != w() || H != h();
  Fl_Double_Window::resize(X, Y, W, H);
  // A new size lays the start screen out again; a game in progress keeps its places.
  if (cambia && shown() && picStart->visible()) Form_Resize();
}

void frmPuzzle::Form_Resize() {
  // The order matters: the background reload clears the frame, the controls move, and then the
  // frame is worked out around the board's new place.
  DisegnaSfondo();
  DisponiControlli();
  Cornice(false);
  Rilievo(picStart->immagine, 4);
  // A new size scatters the tiles again over the new area.
  MescolaTessere();
}

void frmPuzzle::DisponiControlli() {
  // Recomputed from the current size; every control is then moved, none resized.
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
  sposta(cmdDedica, disp_.dedica);
  sposta(picProgress, disp_.progress);
  lblTimer->position(picProgress->x() + disp_.timerX, picProgress->y());
  redraw();
}

void frmPuzzle::DisegnaSfondo() {
  if (!caricatoreSfondo_) caricatoreSfondo_ = std::make_unique<cLoadResPicture>();
  // Without its texture the window keeps its plain grey: the game does not need it.
  if (!caricatoreSfondo_->LoadResPicture(310, "CUSTOM", trama_)) trama_ = Immagine();
  // The old texture on the display is dropped; draw makes a new one from trama_.
  if (tramaX_) fl_delete_offscreen(tramaX_);
  tramaX_ = 0;
  cornice_.clear();  // painted over
  redraw();
}

void frmPuzzle::Cornice(bool incavata) {
  // The frame is drawn 8 pixels around the board, and only that ring is repainted.
  cornice_ = TrattiCornice(picPuzzle->x(), picPuzzle->y(), picPuzzle->w(), picPuzzle->h(), incavata);
  Ridisegna(picPuzzle->x() - 8, picPuzzle->y() - 8, picPuzzle->w() + 16, picPuzzle->h() + 16);
}

// Marks only this rectangle for repainting, so a moved tile does not redraw the whole window.
void frmPuzzle::Ridisegna(int x, int y, int ww, int hh) { damage(FL_DAMAGE_ALL, x, y, ww, hh); }

void frmPuzzle::draw() {
  int X, Y, W, H;
  // X, Y, W, H become the part of the window inside the current clip, the only part repainted.
  fl_clip_box(0, 0, w(), h(), X, Y, W, H);
  // The texture is put on the display lazily, at the first draw, when a drawing context exists.
  if (trama_.w > 0 && !tramaX_) {
    // The display keeps the texture from now on; the decoded copy is no longer needed.
    tramaX_ = fl_create_offscreen(trama_.w, trama_.h);
    fl_begin_offscreen(tramaX_);
    fl_draw_image(trama_.rgb.data(), 0, 0, trama_.w, trama_.h, 3);
    fl_end_offscreen();
    tramaW_ = trama_.w, tramaH_ = trama_.h;
    trama_ = Immagine();
  }
  // An empty clip paints no background, but the frame and the children are still drawn.
  if (W > 0 && H > 0) {
    if (tramaX_)
      RiempiDiTrama(tramaX_, tramaW_, tramaH_, X, Y, W, H);
    else
      fl_rectf(X, Y, W, H, kGrigioFinestra.r, kGrigioFinestra.g, kGrigioFinestra.b);
  }
  // The frame strokes go over the background and under the children.
  for (const Tratto& t : cornice_) fl_rectf(t.x, t.y, t.w, t.h, t.c.r, t.c.g, t.c.b);
  draw_children();
}

int frmPuzzle::handle(int e) {
  // Esc is the cancel key of "&Esci", which stands on the start panel: during a game the panel is
  // hidden and a hidden button takes no key, so Esc does nothing (and never reaches the toolkit,
  // which would close the window and lose the game).
  if (e == FL_SHORTCUT && Fl::event_key() == FL_Escape) {
    // The button must be both on screen and active for Esc to count.
    if (cmdEsci->visible_r() && cmdEsci->active_r()) cmdEsci_Click();
    return 1;
  }
  return Fl_Double_Window::handle(e);
}

// ---- Cutting and scattering.

void frmPuzzle::TagliaImmagine() {
  // Each tile cuts its own piece of the board's picture with its own outline.
  std::array<const Maschera*, 36> sagome;
  for (int i = 0; i < kTessere; ++i) sagome[i] = &picTessera[i]->sagoma();
  auto figure = mq::TagliaImmagine(picPuzzle->immagine, sagome);
  // Each tile takes ownership of its piece.
  for (int i = 0; i < kTessere; ++i) picTessera[i]->ImpostaImmagine(std::move(figure[i]));
}

void frmPuzzle::MescolaTessere() {
  // The places depend on the window's size, the screen's height and the shared generator.
  const auto posti = PostiMescolati(w(), h(), altezzaSchermo_, caso_);
  for (int i = 0; i < kTessere; ++i) picTessera[i]->position(posti[i].x, posti[i].y);
  redraw();
}

void frmPuzzle::TornaInizio() {
  // The wait cursor lasts while the board is rebuilt and the tiles are scattered.
  fl_cursor(FL_CURSOR_WAIT);
  picStart->show();
  MostraBottoneDedica();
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
    // Tiles fixed during the game were deactivated, so each one is made active again for the next
    // game.
    t->activate();
  }
  MescolaTessere();
  fl_cursor(FL_CURSOR_DEFAULT);
  redraw();
}

// ---- Game flow: the session decides, the window shows.

void frmPuzzle::Esegui(const Evento& e) {
  // A tick carries the time label, the fill of the bar and its colour.
  if (e.tick) {
    // copy_label, since the event's string does not outlive this call.
    lblTimer->copy_label(e.tick->etichetta.c_str());
    picProgress->riempimento = e.tick->barra;
    picProgress->colore = e.tick->colore;
    picProgress->redraw();
  }
  // Once the game is over, no further tick reaches the session.
  if (e.finita) Timer1.Enabled(false);
  for (const std::int16_t suono : e.suoni) Suona(suono);
  // Steps run in the order the session lists them, so the message comes before the return to the
  // start screen.
  for (const Passo passo : e.passi) {
    switch (passo) {
      case Passo::RialzaCornice:
        Cornice(false);
        break;
      case Passo::Messaggio: {
        // The level is read before the message, which can block for a while, and is the same level
        // the record is saved under.
        const int livello = partita_.Livello();
        const std::string nome = MostraMessaggi(this, e.TipoMessaggio, partita_.TempoGioco(), livello);
        // RegistraRecord gives an entry only when the name makes a record; the file is written
        // only then.
        if (const auto voce = partita_.RegistraRecord(nome)) SalvaRecord(PercorsoRecord, livello, *voce);
        // A solved puzzle shows the giver's message, once the record's name is taken.
        if (e.TipoMessaggio != kMessaggioTempoScaduto && !dedica_.Vuota()) MostraDedica(this, dedica_);
        break;
      }
      case Passo::TornaInizio:
        TornaInizio();
        break;
    }
  }
}

void frmPuzzle::optLevel_Click(int indice) {
  const Evento e = partita_.ScegliLivello(indice);
  // A choice the session refuses changes nothing here.
  if (!e.accolto) return;
  for (int i = 0; i < 3; ++i) {
    optLevel[i]->labelfont(i == indice ? FL_HELVETICA_BOLD : FL_HELVETICA);
    // Only the chosen level is set and drawn in bold; the other two are cleared.
    optLevel[i]->value(i == indice);
    optLevel[i]->redraw();
  }
  Esegui(e);
  // Start becomes possible once the session holds a level.
  if (partita_.livelloScelto()) cmdStart->activate();
  picPuzzle->take_focus();
}

void frmPuzzle::chkTimer_Click() {
  const Evento e = partita_.CommutaTimer();
  // The toggle shows the session's switch, whatever the click did to the button.
  chkTimer->value(partita_.senzaTempo() ? 1 : 0);
  chkTimer->image(cronometro_[partita_.senzaTempo() ? 1 : 0]);
  chkTimer->redraw();
  picPuzzle->take_focus();
  Esegui(e);
}

void frmPuzzle::cmdStart_Click() {
  const Evento inizio = partita_.Inizia();
  // A refused start leaves the start screen as it is.
  if (!inizio.accolto) return;
  fl_cursor(FL_CURSOR_WAIT);
  TagliaImmagine();  // before the guide changes the board
  picStart->hide();
  MostraBottoneDedica();
  picDisplay->show();
  picProgress->show();
  picProgress->riempimento = 0;
  lblTimer->show();
  lblTitolo[0]->hide();
  lblTitolo[1]->hide();
  imgchiodo->hide();
  // The frame is drawn sunken during a game and raised again by Passo::RialzaCornice.
  Cornice(true);
  Rilievo(picDisplay->immagine, 6);
  Esegui(inizio);
  // The guide is applied after the cut, so the tiles hold the plain picture.
  MostraGuida();
  for (auto* t : picTessera) t->show();
  lblWinner->copy_label(partita_.MostraRecord().c_str());
  lblTimer->label("");
  picProgress->redraw();  // the time written above is cleared from the screen too
  // The timer runs only from here until the session reports the game as finished.
  Timer1.Enabled(true);
  fl_cursor(FL_CURSOR_DEFAULT);
  redraw();
}

void frmPuzzle::MostraGuida() {
  const int livello = partita_.Livello();
  // Level 0 fades the picture, level 1 lays the mask over the board, and any higher level applies
  // its guide to the picture.
  if (livello == 0) {
    SfumaImmagine();
  } else if (livello == 1) {
    // The mask takes the board's place, which may have moved since it was made.
    shpMask->resize(picPuzzle->x(), picPuzzle->y(), picPuzzle->w(), picPuzzle->h());
    shpMask->show();
  } else {
    ApplicaGuida(picPuzzle->immagine, livello);
  }
  picPuzzle->redraw();
}

void frmPuzzle::SfumaImmagine() { ApplicaGuida(picPuzzle->immagine, 0); }

void frmPuzzle::Timer1_Timer() {
  // A tick that arrives after the timer was stopped is ignored; the bar's width lets the session
  // scale the fill.
  if (Timer1.Enabled()) Esegui(partita_.Timer1_Timer(picProgress->w()));
}

void frmPuzzle::cmdBack_Click() { Esegui(partita_.Abbandona()); }

void frmPuzzle::cmdInfo_Click() {
  // The session hears of it first; the window then blocks until the information window closes.
  Esegui(partita_.Info());
  MostraAbout(this);
}

// Once the window is hidden, Fl::run in Main returns.
void frmPuzzle::cmdEsci_Click() { hide(); }

void frmPuzzle::cmdDedica_Click() {
  if (!dedica_.Vuota() && picStart->visible()) MostraDedica(this, dedica_);
}

void frmPuzzle::Form_Unload() {
  Timer1.Enabled(false);
  // The background loader is released with the window's closing.
  caricatoreSfondo_.reset();
}

void frmPuzzle::hide() {
  // Only a shown window unloads, so a second hide() does nothing more.
  if (shown()) Form_Unload();
  Fl_Double_Window::hide();
}

// ---- Dragging and snapping.

void frmPuzzle::Muovi(Tessera* t, int x, int y) {
  const int vx = t->x(), vy = t->y();
  t->position(x, y);
  // Both the old place and the new one are repainted, so the tile leaves no trail.
  Ridisegna(vx, vy, t->w(), t->h());
  Ridisegna(x, y, t->w(), t->h());
}

void frmPuzzle::picTessera_MouseDown(int indice, int tasto, int x, int y) {
  // Only button 1 grabs a tile.
  if (tasto != 1) return;
  Tessera* t = picTessera[indice - 1];
  // The session gets the tile's place before the move and can refuse the grab.
  const Evento e = partita_.Presa(indice, {t->x(), t->y()});
  if (!e.accolto) return;
  // The grab point, in the tile's own offsets, is kept so the tile follows the pointer.
  PresaX = x, PresaY = y;
  // On top of all other tiles and the board.
  insert(*t, children());
  Ridisegna(t->x(), t->y(), t->w(), t->h());
  ImpostaCursore(this, kManoChiusa);
  Esegui(e);
}

void frmPuzzle::picTessera_MouseMove(int indice, int tasto, int x, int y) {
  // Only a tile the session holds as taken moves.
  if (tasto != 1 || partita_.Stato(indice) != StatoTessera::Presa) return;
  Tessera* t = picTessera[indice - 1];
  // The tile shifts by how far the pointer has left the grab point: grabbed at (10, 5) with the
  // pointer now at (14, 5), it moves 4 right.
  Muovi(t, x - PresaX + t->x(), y - PresaY + t->y());
}

void frmPuzzle::RimettiTessera(int indice, Punto origine) { Muovi(picTessera[indice - 1], origine.x, origine.y); }

void frmPuzzle::picTessera_MouseUp(int indice, int tasto, int, int) {
  // Only a release of button 1 counts.
  if (tasto != 1) return;
  Tessera* t = picTessera[indice - 1];
  const Punto tavola{picPuzzle->x(), picPuzzle->y()};
  // The session decides from the tile's place and the board's corner whether the tile goes back or
  // is fixed.
  const Evento e = partita_.Rilascio(indice, {t->x(), t->y()}, tavola);
  if (!e.accolto) return;
  // A tile put back returns to the place the session gives.
  if (e.rimessa) RimettiTessera(indice, *e.posto);
  if (e.fissata) {
    // A fixed tile snaps to its exact place on the board.
    Muovi(t, e.posto->x, e.posto->y);
    t->deactivate();  // a fixed tile no longer reacts to the mouse
  }
  ImpostaCursore(this, e.fissata ? 0 : kManoAperta);  // a fixed tile shows no hand
  Esegui(e);
}

// ---- Start-up.

// The user's language for the texts and the system's messages; numbers are read the C way.
void ImpostaLocale() {
  std::setlocale(LC_ALL, "");
  // The decimal point stays '.' whatever the user's language.
  std::setlocale(LC_NUMERIC, "C");
  ScegliLingua();
}

int Main() {
  ImpostaLocale();
  // The screen is measured in its own pixels; the game is then shown at the desktop's scale, or
  // at the largest at which it fits.
  const Schermo schermo = MisuraSchermo();
  // A screen that is too small ends the program with a message before any window exists.
  if (!SchermoSufficiente(schermo.w, schermo.h)) {
    Avviso(Tr(kMessaggioRisoluzione));
    return 1;
  }
  // Applied before anything is measured below, so these sizes come in the scaled units.
  ImpostaDensita(schermo, kSchermoMinimoW, kSchermoMinimoH);
  int sx, sy, sw, sh;
  // The full screen's height is what the tile scatter is given.
  Fl::screen_xywh(sx, sy, sw, sh, 0);
  int wx, wy, ww, wh;
  // The window is sized to the work area, not the whole screen.
  Fl::screen_work_area(wx, wy, ww, wh, 0);
  OrologioSistema orologio;
  frmPuzzle finestra(ww, wh, sh, orologio);
  finestra.position(wx, wy);
  char cartella[PATH_MAX];
  CartellaPropria(cartella, sizeof cartella);
  // Without a readable picture the program stops with exit code 1.
  if (!finestra.Form_Load(cartella)) return 1;
  ScriviMappaControlli<Fl_Widget>({{"optLevel(0)", finestra.optLevel[0]},
                                   {"optLevel(1)", finestra.optLevel[1]},
                                   {"optLevel(2)", finestra.optLevel[2]},
                                   {"cmdStart", finestra.cmdStart},
                                   {"chkTimer", finestra.chkTimer},
                                   {"cmdInfo", finestra.cmdInfo},
                                   {"cmdEsci", finestra.cmdEsci},
                                   {"cmdDedica", finestra.cmdDedica},
                                   {"cmdBack", finestra.cmdBack},
                                   {"picPuzzle", finestra.picPuzzle}});
  // Runs until every window is hidden, normally through cmdEsci_Click.
  return Fl::run();
}

}  // namespace mq::giocatore

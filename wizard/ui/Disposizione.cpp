// The wizard window's widgets and their places: the constructor and the pages it builds.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_PNG_Image.H>
#include <FL/filename.H>
#include <FL/fl_draw.H>
#include <FL/fl_utf8.h>
#include <FL/platform.H>

#include <algorithm>
#include <span>
#include <string_view>

#include "Aspetto.h"
#include "CostanteBuild.h"
#include "Dialoghi.h"
#include "Lingua.h"
#include "Misure.h"
#include "PuzzleBas.h"
#include "Quorvane.h"
#include "Sistema.h"
#include "Tavola.h"

namespace risorse_wizard {
std::span<const unsigned char> Trova(std::string_view nome);
}

namespace mq::procedura {

namespace {

// The preview's column, right of the page's frames: the window, the tab strip and the first
// page are this much wider than they were drawn.
constexpr int kColonna = 2190;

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

// Places in twips inside `pagina`, in the window's pixels.
int Px(const Fl_Group* pagina, int x) { return pagina->x() + T(x); }
int Py(const Fl_Group* pagina, int y) { return pagina->y() + T(y); }

// A transparent label placed by its top-left corner in twips inside `pagina`.
Etichetta* Testo(Fl_Group* pagina, int x, int y, int w, int h, const char* testo) {
  auto* e = new Etichetta(Px(pagina, x), Py(pagina, y), T(w), T(h), testo);
  e->labelfont(kFaccia);
  e->labelsize(kCarattere);
  return e;
}

// A label whose text runs over several lines.
Etichetta* TestoLungo(Fl_Group* pagina, int x, int y, int w, int h, const char* testo) {
  Etichetta* e = Testo(pagina, x, y, w, h, testo);
  e->align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
  return e;
}

Riquadro* Forma(Fl_Group* pagina, int x, int y, int w, int h, Fl_Color c) {
  return new Riquadro(Px(pagina, x), Py(pagina, y), T(w), T(h), c);
}

Fl_Button* Bottone(Fl_Group* pagina, int x, int y, int w, int h, const char* testo) {
  auto* b = new Fl_Button(Px(pagina, x), Py(pagina, y), T(w), T(h), testo);
  b->labelfont(kFaccia);
  b->labelsize(kCarattere);
  return b;
}

// A link one line high; the window connects what it does.
Collegamento* Link(Fl_Group* pagina, int x, int y, int w, const char* testo) {
  auto* c = new Collegamento(Px(pagina, x), Py(pagina, y), T(w), T(210), testo);
  c->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
  c->sottolineato = true;
  return c;
}

// A page of the tab strip, in the strip's grey.
Fl_Group* Pagina(int x, int y, int w, int h) {
  auto* p = new Fl_Group(x, y, w, h);
  p->box(FL_FLAT_BOX);
  p->color(kGrigio);
  p->labelsize(kCarattere);
  return p;
}

}  // namespace

Quorvane::Quorvane() : Fl_Double_Window(T(4890 + kColonna), T(5250), "Mosaiquarium") {
  fl_open_display();
  scegliFile = ScegliFile;
  scegliCartella = ScegliCartella;
  apriCollegamento = [](const std::string& d) { fl_open_uri(d.c_str(), nullptr, 0); };
  carico = {FileProprio(), CostanteP(), CostanteL(), CostanteWP()};
  caricoAltro = {FileProprio(), CostanteWP(), CostanteWL(), std::nullopt};
  cartellaPredefinita = CartellaUscita();

  ImpostaFacce();
  labelsize(kCarattere);
  picTab = new PaginaSchede(*this, T(60), T(60), T(4770 + kColonna), T(5085));
  picContainer1 = Pagina(picTab->x() + T(120), picTab->y() + T(375), T(4590 + kColonna), T(4620));
  CreaRiquadroImmagine();
  CreaRiquadroNome();
  CreaComandi();
  CreaAnteprima();
  picContainer1->end();
  // Stands where the first page stands; its size is its own.
  picContainer2 = Pagina(picContainer1->x(), picContainer1->y(), T(4500), T(4605));
  CreaIstruzioni();
  CreaInformazioni();
  picContainer2->end();
  picTab->end();
  end();
  UsaFacce(this);
  AggiungiPaginaWeb();
  AggiungiDedica();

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

void Quorvane::CreaRiquadroImmagine() {
  Fl_Group* p = picContainer1;
  Shape1[3] = Forma(p, 75, 150, 4380, 1515, kGrigioScuro);
  Shape1[2] = Forma(p, 90, 165, 4380, 1515, FL_WHITE);
  Label1[0] = Testo(p, 210, 330, 4095, 210, Tr("Seleziona l'immagine da caricare nel puzzle:"));
  Immagine = Testo(p, 210, 720, 4095, 315, nullptr);
  Immagine->box(FL_BORDER_BOX);
  Immagine->color(FL_WHITE);
  cmdAdd = Bottone(p, 2610, 1140, 1695, 345, Tr("&Seleziona immagine"));
  // The desktop's sans is wider than the face the page was drawn for: the picture
  // button grows to the left, keeping its right edge, until its caption fits.
  fl_font(cmdAdd->labelfont(), cmdAdd->labelsize());
  std::string didascalia = cmdAdd->label();
  didascalia.erase(std::remove(didascalia.begin(), didascalia.end(), '&'), didascalia.end());
  const int serve = static_cast<int>(fl_width(didascalia.c_str()) + 0.5) + 2 * Fl::box_dx(cmdAdd->box()) + 6;
  const Tratto t = AllargaASinistra({cmdAdd->x(), cmdAdd->w()}, serve);
  cmdAdd->resize(t.inizio, cmdAdd->y(), t.lunghezza, cmdAdd->h());
  // Left of the picture button, in the picture's frame.
  chkAdatta = new Fl_Check_Button(Px(p, 210), Py(p, 1140), cmdAdd->x() - 4 - Px(p, 210), T(345),
                                  Tr("&Adatta l'immagine al puzzle"));
  chkAdatta->labelfont(kFaccia);
  chkAdatta->labelsize(kCarattere);
  chkAdatta->value(1);
  chkAdatta->deactivate();
  // Before the picture button in the page's order, as on the page, so the focus goes from the
  // box to the button; and "&Annulla", later in the order, keeps Alt+A whenever it is enabled.
  p->insert(*chkAdatta, cmdAdd);
}

void Quorvane::CreaRiquadroNome() {
  Fl_Group* p = picContainer1;
  Shape1[0] = Forma(p, 60, 1890, 4410, 1395, kGrigioScuro);
  Shape1[1] = Forma(p, 75, 1905, 4410, 1395, FL_WHITE);
  Label1[2] = Testo(p, 210, 1995, 2400, 210, Tr("Nome del file eseguibile:"));
  ExeName = new CasellaNome(*this, Px(p, 195), Py(p, 2250), T(2205), T(300));
  ExeName->value(kNomePredefinito);
  ExeName->textsize(kCarattere + 1);
  ExeName->when(FL_WHEN_CHANGED);
  // The final name and the hidden name the puzzle is first written under must both
  // fit a file name of the file system.
  ExeName->maximum_size(kNomeMassimo);
  // Beside the name, the extension the puzzle takes: none on Linux, where the label stays empty.
  ExeExt = Testo(p, 2520, 2340, 675, 240, EstensioneMostrata());
  cmdBrowse = Bottone(p, 3180, 2220, 1095, 375, Tr("&Sfoglia"));
  txtSetupFile = Testo(p, 210, 2640, 3165, 225, nullptr);
  Image1 = new Fl_Box(Px(p, 3720), Py(p, 2715), T(480), T(480));
  Label1[3] = Testo(p, 210, 2955, 1680, 210, Tr("Grandezza totale file:"));
  lblFinalSize = Testo(p, 1890, 2955, 1725, 210, nullptr);
  // The caption before the size may run into the size's place where the desktop's
  // face is wide: the caption is shown whole, and the size then keeps to the right
  // end of its place.
  fl_font(Label1[3]->labelfont(), Label1[3]->labelsize());
  Label1[3]->size(std::max(Label1[3]->w(), static_cast<int>(fl_width(Label1[3]->label()) + 1)), Label1[3]->h());
  if (Label1[3]->x() + Label1[3]->w() > lblFinalSize->x())
    lblFinalSize->align(FL_ALIGN_RIGHT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
}

void Quorvane::CreaComandi() {
  Fl_Group* p = picContainer1;
  cmdCreate = Bottone(p, 345, 3540, 1725, 390, Tr("&Crea puzzle"));
  cmdCancel = Bottone(p, 2580, 3540, 1620, 390, Tr("&Annulla"));
  cmdCreate->deactivate();
  cmdCancel->deactivate();
  pnlProgress = new BarraProgresso(Px(p, 135), Py(p, 4020), T(4335), T(315));
}

// The preview's column: an etched frame from the picture frame's top to the output frame's
// foot, with a caption at the height of the picture's caption and the preview at the height
// of the picture's path.
void Quorvane::CreaAnteprima() {
  Fl_Group* p = picContainer1;
  Shape3[0] = Forma(p, 4575, 150, 2100, 3135, kGrigioScuro);
  Shape3[1] = Forma(p, 4590, 165, 2100, 3135, FL_WHITE);
  lblAnteprima = Testo(p, 4710, 330, 1830, 210, Tr("Anteprima del puzzle:"));
  picAnteprima = new AnteprimaTavola(Px(p, 4710), Py(p, 720), kLatoTavola / kRiduzioneAnteprima + 2,
                                     kLatoTavola / kRiduzioneAnteprima + 2);
}

void Quorvane::CreaIstruzioni() {
  Fl_Group* p = picContainer2;
  Shape2[0] = Forma(p, 165, 210, 4125, 1800, kGrigioScuro);
  Shape2[1] = Forma(p, 180, 225, 4125, 1800, FL_WHITE);
  Label1[4] = Testo(p, 495, 120, 1500, 210, Tr("Istruzioni"));
  Label8 = TestoLungo(p, 345, 405, 3810, 720,
                      Tr("Selezionate un'immagine in formato bmp, gif o jpg. Selezionate quindi il nome e la "
                         "cartella incui volete salvare il vostro puzzle. Premete Crea Puzzle."));
  Label12 = TestoLungo(p, 285, 1095, 3870, 870,
                       Tr("Per un risultato ottimale si consiglia di selezionare immagini di dimensioni 360x360. "
                          "Se l'immagine è più grande verrà comunque visualizzata una porzione della stessa di "
                          "dimensioni 360x360."));
}

void Quorvane::CreaInformazioni() {
  Fl_Group* p = picContainer2;
  Shape2[2] = Forma(p, 165, 2175, 4125, 2100, kGrigioScuro);
  Shape2[3] = Forma(p, 180, 2190, 4125, 2100, FL_WHITE);
  Label1[5] = Testo(p, 495, 2085, 1500, 210, Tr("Informazioni"));
  Image2 = new Fl_Box(Px(p, 525), Py(p, 2385), T(480), T(480));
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
  Label9 = Link(p, 735, 3600, 1500, "Anna Esempio");
  Label10 = Testo(p, 2280, 3600, 200, 210, Tr("e"));
  Label6 = Link(p, 2490, 3600, 1600, "Bruno Esempio");
  Label7 = Testo(p, 735, 3930, 1000, 210, Tr("Sito Internet:"));
  Label11 = Link(p, 1755, 3930, 2500, "example.org/mosaiquarium");
  Label11->tooltip(Tr("La pagina di Mosaiquarium"));
  for (Collegamento* c : {Label9, Label6, Label11}) {
    c->labelsize(kCarattere);
    c->labelcolor(fl_rgb_color(0, 0, 192));
  }
  Label11->labelcolor(fl_rgb_color(255, 0, 0));
}

void Quorvane::AggiungiPaginaWeb() {
  chkWeb = AggiungiOpzione(Tr("Anche come pagina &web (.html)"),
                           Tr("Scrive accanto al puzzle anche una pagina web con lo stesso gioco, "
                              "che si apre in qualunque browser"));
  if (caricoAltro.inizio) chkAltro = AggiungiOpzione(Tr(Altro().casella), Tr(Altro().suggerimento));
}

Fl_Check_Button* Quorvane::AggiungiOpzione(const char* titolo, const char* suggerimento) {
  const int riga = T(300);
  Fl_Group* const corrente = Fl_Group::current();
  picContainer1->begin();
  auto* chk = new Fl_Check_Button(picContainer1->x() + T(195), picContainer1->y() + T(3210) + opzioni_++ * riga,
                                  T(3000), T(240), titolo);
  chk->labelfont(kFaccia);
  chk->labelsize(kCarattere);
  chk->tooltip(suggerimento);
  picContainer1->end();
  Fl_Group::current(corrente);
  for (Fl_Widget* o : {static_cast<Fl_Widget*>(Shape1[0]), static_cast<Fl_Widget*>(Shape1[1])})
    o->size(o->w(), o->h() + riga);
  Allunga(riga);
  return chk;
}

void Quorvane::Allunga(int dy) {
  for (Fl_Widget* o :
       {static_cast<Fl_Widget*>(cmdCreate), static_cast<Fl_Widget*>(cmdCancel), static_cast<Fl_Widget*>(pnlProgress)})
    o->position(o->x(), o->y() + dy);
  // The groups grow without moving or stretching what they hold.
  for (Fl_Group* g :
       {static_cast<Fl_Group*>(picContainer1), static_cast<Fl_Group*>(picTab), static_cast<Fl_Group*>(this)}) {
    Fl_Widget* const ridimensionabile = g->resizable();
    g->resizable(nullptr);
    g->size(g->w(), g->h() + dy);
    g->resizable(ridimensionabile);
  }
}

void Quorvane::AggiungiDedica() {
  Fl_Group* p = picContainer1;
  // Twips from the foot of the name frame, as it stands with its rows of options.
  const int sotto = Shape1[0]->y() + Shape1[0]->h() - p->y();
  auto y = [&](int twip) { return p->y() + sotto + T(twip); };
  constexpr int kAltezza = 1830;  // the frame, from the gap above it to its shadow
  Fl_Group* const corrente = Fl_Group::current();
  p->begin();
  Shape4[0] = new Riquadro(Px(p, 60), y(150), T(4410), T(kAltezza - 150), kGrigioScuro);
  Shape4[1] = new Riquadro(Px(p, 75), y(165), T(4410), T(kAltezza - 150), FL_WHITE);
  lblDedica = new Didascalia(Px(p, 210), y(255), T(3000), T(210), Tr("&Dedica (facoltativa):"));
  // Four lines of the box's text, long lines wrapped; more scroll.
  txtDedica = new CasellaDedica(Px(p, 195), y(495), T(4110), T(930), true, kMassimoDedica);
  // The caption's letter, with Alt as for the buttons' letters (the box itself takes letters).
  txtDedica->shortcut(FL_ALT | static_cast<int>(fl_tolower(Fl_Widget::label_shortcut(lblDedica->label()))));
  txtDedica->tooltip(
      Tr("Un messaggio per chi riceve il puzzle: lo legge quando mette l'ultima tessera "
         "(al massimo 500 caratteri)"));
  lblFirma = new Didascalia(Px(p, 210), y(1500), T(420), T(300), Tr("Da:"));
  for (Fl_Widget* o : {static_cast<Fl_Widget*>(lblDedica), static_cast<Fl_Widget*>(lblFirma)}) {
    o->labelfont(kFaccia);
    o->labelsize(kCarattere);
  }
  // The signature's box starts after its caption, as long as the caption is in this language.
  fl_font(lblFirma->labelfont(), lblFirma->labelsize());
  lblFirma->size(std::max(lblFirma->w(), static_cast<int>(fl_width(lblFirma->label()) + 0.5) + 4), lblFirma->h());
  const int xFirma = lblFirma->x() + lblFirma->w() + 2;
  txtFirma = new CasellaDedica(xFirma, y(1500), Px(p, 3405) - xFirma, T(300), false, kMassimoFirma);
  txtFirma->tooltip(Tr("Il nome con cui firmi la dedica (al massimo 40 caratteri)"));
  for (CasellaDedica* c : {txtDedica, txtFirma}) {
    c->textfont(kFaccia);
    c->textsize(kCarattere + 1);
    c->labeltype(FL_NO_LABEL);
  }
  // In the focus's order after the name's controls and before the create button.
  for (Fl_Widget* o :
       {static_cast<Fl_Widget*>(Shape4[0]), static_cast<Fl_Widget*>(Shape4[1]), static_cast<Fl_Widget*>(lblDedica),
        static_cast<Fl_Widget*>(txtDedica), static_cast<Fl_Widget*>(lblFirma), static_cast<Fl_Widget*>(txtFirma)})
    p->insert(*o, cmdCreate);
  p->end();
  Fl_Group::current(corrente);
  Allunga(T(kAltezza));
}

}  // namespace mq::procedura

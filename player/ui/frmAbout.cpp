#include "frmAbout.h"

#include <FL/Fl.H>
#include <FL/filename.H>
#include <FL/fl_draw.H>

#include "Adatta.h"
#include "Agganci.h"
#include "Controlli.h"
#include "Cursori.h"
#include "Figure.h"
#include "Lingua.h"
#include "frmMessaggi.h"

namespace mq::giocatore {
namespace {

// Sizes in pixels: the window's twips divided by 15, fonts in points at 96 dots per inch.
constexpr int kLarghezza = 302, kAltezza = 348;
constexpr int kFontTitolo = 19, kFontVersione = 13, kFontPiccolo = 12, kFontNormale = 11;

// The addresses as the mail labels show them ("@@" is a plain "@" in a label).
constexpr const char* kIndirizzi[2] = {"autore1@@example.org", "autore2@@example.org"};

// fl_open_uri returns nonzero when the desktop took the link; the error text it writes into the
// local buffer is dropped.
bool ApriConDesktop(const char* link) {
  char messaggio[256];
  return fl_open_uri(link, messaggio, sizeof messaggio) != 0;
}

// Over a link, the player's own pointing hand.
void ManoDelGiocatore(Fl_Window* finestra, bool sopra) { ImpostaCursore(finestra, sopra ? kIndice : 0); }

// A transparent label box with its text inside at the top, wrapped at the box's width; callers
// change the alignment where a label needs another one.
Fl_Box* Etichetta(int x, int y, int w, int h, int dimensione = kFontNormale, Fl_Font font = FL_HELVETICA) {
  auto* b = new Fl_Box(x, y, w, h);
  b->box(FL_NO_BOX);
  b->labelfont(font);
  b->labelsize(dimensione);
  b->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP | FL_ALIGN_WRAP);
  return b;
}

// One pixel of an etched separator.
Fl_Box* Linea(int x1, int x2, int y, Fl_Color colore) {
  // One pixel high and x2 - x1 wide: Linea(7, 287, 130, ...) covers x 7 to 286 on row 130.
  auto* b = new Fl_Box(x1, y, x2 - x1, 1);
  b->box(FL_FLAT_BOX);
  b->color(colore);
  return b;
}

}  // namespace

// Tests can point this elsewhere so that no browser or mail program opens.
bool (*frmAbout::ApriLink)(const char* link) = &ApriConDesktop;

frmAbout::frmAbout() : Fl_Double_Window(kLarghezza, kAltezza, Tr("Informazioni su..........")) {
  // Centred on the whole screen, not over the game window: (Fl::w() - 302) / 2 across.
  position((Fl::w() - w()) / 2, (Fl::h() - h()) / 2);
  CreaIntestazione();
  CreaCollegamenti();
  CreaPiede();
  end();
  // Esc and the window manager's close button.
  callback([](Fl_Widget*, void* f) { static_cast<frmAbout*>(f)->Command1_Click(); }, this);
  // FiguraRisorsa gives an Fl_RGB_Image or nothing, so a missing icon leaves the window with the
  // default one.
  if (auto* icona = dynamic_cast<Fl_RGB_Image*>(icona_.get())) icon(icona);
  // Runs last, once every label it fills exists.
  Form_Load();
}

// Title, icon, version, the program's description and the copyright.
void frmAbout::CreaIntestazione() {
  Label1 = Etichetta(70, 7, 190, 22, kFontTitolo, FL_HELVETICA_BOLD);
  Label1->label("Mosaiquarium");
  Label1->align(FL_ALIGN_INSIDE | FL_ALIGN_CENTER);

  // The same picture serves imgIcona and Image1; when it is null, both boxes show nothing.
  icona_ = FiguraRisorsa("icona");
  imgIcona = new Fl_Box(28, 18, 32, 32);
  imgIcona->image(icona_.get());

  lblVersione = new Fl_Box(77, 35, 183, 15);
  lblVersione->box(FL_FLAT_BOX);
  lblVersione->color(fl_rgb_color(0, 0, 192));
  lblVersione->labelcolor(FL_WHITE);
  lblVersione->labelfont(FL_HELVETICA_BOLD);
  lblVersione->labelsize(kFontVersione);

  // Empty until Form_Load gives it the description.
  lblInfo = Etichetta(14, 56, 260, 71);

  // A dark row with a light row under it gives the etched look.
  Line1[0] = Linea(7, 287, 130, fl_rgb_color(128, 128, 128));
  Line1[1] = Linea(7, 287, 131, fl_rgb_color(224, 224, 224));

  lblCopyr = Etichetta(56, 136, 205, 37, kFontPiccolo);
}

// The two mail addresses and the logo that opens the web site.
void frmAbout::CreaCollegamenti() {
  busta_ = FiguraRisorsa("busta");
  Image2 = new Fl_Box(51, 184, 14, 11);
  Image2->image(busta_.get());

  for (int i : {0, 1}) {
    // The two addresses sit on rows 171 and 189, beside the single envelope at 184.
    lblMail[i] = new Collegamento(96, i == 0 ? 171 : 189, 134, 15, kIndirizzi[i]);
    lblMail[i]->labelcolor(fl_rgb_color(0, 0, 255));
    lblMail[i]->labelfont(i == 0 ? FL_HELVETICA_BOLD : FL_HELVETICA);
    lblMail[i]->labelsize(kFontPiccolo);
    lblMail[i]->sottolineato = true;
    // The hand is set as the pointer enters, not once for the whole window.
    lblMail[i]->puntatore = ManoDelGiocatore;
    lblMail[i]->tooltip("e-mail");
    lblMail[i]->callback(
        [](Fl_Widget* w, void* f) {
          auto* about = static_cast<frmAbout*>(f);
          // Both mail labels share one callback, so the widget pointer tells which address was
          // clicked.
          about->lblMail_Click(w == about->lblMail[0] ? 0 : 1);
        },
        this);
  }

  logo_ = FiguraRisorsa("logo");
  imgLogo = new Collegamento(96, 216, 147, 26);
  imgLogo->puntatore = ManoDelGiocatore;
  imgLogo->image(logo_.get());
  // With no logo picture, the link shows the site's name as text, so it can still be clicked.
  if (!logo_) imgLogo->label("www.example.org");
  imgLogo->tooltip(kSitoWeb);
  imgLogo->callback([](Fl_Widget*, void* f) { static_cast<frmAbout*>(f)->imgLogo_Click(); }, this);
}

// The notes under the second separator and "&Chiudi".
void frmAbout::CreaPiede() {
  // The indices run backwards here: Line1[3] is the dark upper row and Line1[2] the light one
  // under it.
  Line1[3] = Linea(21, 277, 248, fl_rgb_color(128, 128, 128));
  Line1[2] = Linea(21, 277, 249, fl_rgb_color(224, 224, 224));

  Label5 = Etichetta(42, 255, 227, 15);
  Label5->label(Tr("Applicazione a 32 bit per Windows \xC2\xAE 95/98/NT"));
  Label5->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT);

  Label4 = Etichetta(14, 269, 267, 15);
  Label4->label(Tr("Programma gratuito: usalo e regalalo liberamente."));

  Label2 = Etichetta(40, 283, 209, 25);
  Label2->label(Tr("Il programma \xC3\xA8 ottimizzato per una risoluzione video di 800x600"));

  Image1 = new Fl_Box(8, 312, 32, 32);
  Image1->image(icona_.get());

  // Command1's callback ends, like the window's, in Command1_Click.
  Command1 = new Bottone(112, 321, 78, 22, Tr("&Chiudi"));
  Command1->tooltip(Tr("Esci"));
  Command1->callback([](Fl_Widget*, void* f) { static_cast<frmAbout*>(f)->Command1_Click(); }, this);
}

frmAbout::~frmAbout() {
  // The pictures are members, destroyed before the base window deletes its children, so the boxes
  // let go of them first.
  for (Fl_Box* b : {imgIcona, Image2, Image1}) b->image(nullptr);
  imgLogo->image(nullptr);
}

void frmAbout::Form_Load() {
  // Command1 already has the hand; the links set it as the pointer enters them.
  versione_ = Tr("Versione ") + std::to_string(MQ_VERSIONE_MAGGIORE) + "." + std::to_string(MQ_VERSIONE_MINORE) + "." +
              std::to_string(MQ_VERSIONE_REVISIONE);
  // label() keeps only the pointer, so the text lives in a member for as long as the window does.
  lblVersione->label(versione_.c_str());
  copyr_ = "Copyright \xC2\xA9 2000-2002\nAutore Uno - Autore Due";
  lblCopyr->label(copyr_.c_str());
  info_ =
      Tr("Questo puzzle \xC3\xA8 stato creato con Mosaiquarium.\n"
         "Se vuoi creare anche tu i tuoi puzzle personalizzati da regalare"
         " a qualche amico, scarica il programma originale dal sito internet"
         " indicato pi\xC3\xB9 sotto, oppure scrivi agli autori....\xC3\xA8 tutto gratuito!");
  lblInfo->label(info_.c_str());
  // Every text-bearing label except the title, the version and the button goes through
  // RiduciCarattere.
  for (Fl_Widget* w :
       {static_cast<Fl_Widget*>(lblInfo), static_cast<Fl_Widget*>(lblCopyr), static_cast<Fl_Widget*>(Label5),
        static_cast<Fl_Widget*>(Label4), static_cast<Fl_Widget*>(Label2), static_cast<Fl_Widget*>(lblMail[0]),
        static_cast<Fl_Widget*>(lblMail[1])})
    RiduciCarattere(w);
}

void frmAbout::Command1_Click() { hide(); }

void frmAbout::imgLogo_Click() {
  // Whatever ApriLink returns, the window closes.
  ApriLink(kSitoWeb);  // nothing to do when no browser opens it
  hide();
}

void frmAbout::lblMail_Click(int index) {
  ApriLink(kMail[index == 0 ? 0 : 1]);  // nor when no mail program does
  hide();
}

int frmAbout::handle(int evento) {
  // Command1 is both the default and the cancel button.
  if (evento == FL_SHORTCUT) {
    const int tasto = Fl::event_key();
    // Enter and Esc, at the window level, both mean Command1.
    if (tasto == FL_Enter || tasto == FL_KP_Enter || tasto == FL_Escape) {
      Command1_Click();
      // The key is consumed here, so the base window never handles the same Esc as well.
      return 1;
    }
  }
  return Fl_Double_Window::handle(evento);
}

void frmAbout::MostraModale() {
  // Modal, so the game window takes no events while the loop below waits.
  set_modal();
  show();
  while (shown()) Fl::wait();
}

}  // namespace mq::giocatore

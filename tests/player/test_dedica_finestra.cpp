// The giver's message in the game window: shown after a won game (after the record's name), again
// from the start screen's button, never after a lost game; no button for a puzzle without one.
// Its texts are shown as they were written. With MQ_SCHERMATA set, the message window as it shows
// is written there (a PPM picture of the screen) for a person to look at, and a long one scrolled
// to its end beside it (".lunga.ppm").
#include <FL/Fl.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Scrollbar.H>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Cartella.h"
#include "Controlli.h"
#include "Costanti.h"
#include "Dedica.h"
#include "Disposizione.h"
#include "Eventi.h"
#include "FigureDiProva.h"
#include "Modali.h"
#include "OrologioFinto.h"
#include "Scrivania.h"
#include "Tessere.h"
#include "frmDedica.h"
#include "frmMessaggi.h"
#include "frmPuzzle.h"

// Last: X11's macros (None, Bool) would clash with the test library's names.
#include <FL/platform.H>

using namespace mq;
using namespace mq::giocatore;

namespace {

// Markup, a shortcut's "&", a symbol's "@", a format and a line break: all shown as they are.
const Dedica kDedica{
    "Cara Anna & Bo, @home ti aspetta: %s%n <b>100%</b>\nseconda riga \xF0\x9F\x8E\x81 "
    "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
    "Marco & @Lia %d"};

// The screen as a PPM picture, for a person to look at.
void ScriviSchermata(const std::string& percorso) {
  const Immagine im = prova::Schermo();
  if (std::FILE* f = std::fopen(percorso.c_str(), "wb")) {
    std::fprintf(f, "P6\n%d %d\n255\n", im.w, im.h);
    std::fwrite(im.rgb.data(), 1, im.rgb.size(), f);
    std::fclose(f);
  }
}

// What a shown message window held, in the order the windows came.
struct Vista {
  std::string tipo;  // "messaggio" or "dedica"
  std::string testo, firma;
  bool firmaVisibile = false;
  int rossi = 0, scuri = 0;  // the message box's pixels on the screen: its red and its text
};

class Dediche : public testing::Test {
 protected:
  void Prepara(const std::optional<std::string>& voce) {
    prova::ScriviBmp(cartella / "matrix.bmp", 400, 380, [](int x, int y) {
      return Colore{static_cast<unsigned char>(x / 2), 90, static_cast<unsigned char>(y / 2)};
    });
    if (voce) prova::Scrivi(cartella / std::string(kNomeDedica), *voce);
    finestra = std::make_unique<frmPuzzle>(1024, 768, 768, orologio);
    ASSERT_TRUE(finestra->Form_Load(cartella.path));
    // Every modal window is looked at and closed: the end-of-game message with the name typed,
    // the giver's message with its own key.
    modali.emplace([this](Fl_Window& w) {
      if (auto* m = dynamic_cast<frmMessaggi*>(&w)) {
        viste.push_back({"messaggio", "", "", false, 0, 0});
        if (m->txtRecord->visible()) prova::Digita(m, "Anna");
        prova::Tasto(m, FL_Enter);
        return false;  // the key closed it
      }
      if (auto* d = dynamic_cast<frmDedica*>(&w)) {
        // Looked at once the window is on the screen: mapped, drawn, and the drawing with the server.
        d->wait_for_expose();
        Fl::flush();
        XSync(fl_display, False);
        Guarda(*d);
        prova::Tasto(d, viste.size() % 2 ? FL_Escape : FL_Enter);
        return false;
      }
      return true;
    });
  }
  void TearDown() override {
    modali.reset();
    finestra.reset();
  }

  void Guarda(frmDedica& d) {
    Vista v{"dedica", d.txtDedica->testo(), d.lblFirma->testo(), d.lblFirma->visible() != 0, 0, 0};
    const Immagine schermo = prova::Schermo();
    for (int y = d.y() + d.txtDedica->y(); y < d.y() + d.txtDedica->y() + d.txtDedica->h(); ++y)
      for (int x = d.x() + d.txtDedica->x(); x < d.x() + d.txtDedica->x() + d.txtDedica->w(); ++x) {
        if (x >= schermo.w || y >= schermo.h) continue;
        const Colore c = schermo.At(x, y);
        if (c.r > 200 && c.g < 60 && c.b < 60) ++v.rossi;
        if (c.r < 80 && c.g < 80 && c.b < 80) ++v.scuri;
      }
    // The first message with a signature that shows.
    static bool scritta = false;
    if (const char* s = std::getenv("MQ_SCHERMATA"); s && *s && !scritta && v.firmaVisibile) {
      ScriviSchermata(s);
      scritta = true;
    }
    viste.push_back(v);
  }

  Punto Tavola() const { return {finestra->picPuzzle->x(), finestra->picPuzzle->y()}; }
  void Trascina(int i) {
    Tessera* t = finestra->picTessera[i - 1];
    const Sagoma& s = SagomaDi(i);
    const Punto dest = PosizioneCasa(i, Tavola());
    const int gx = s.dx + 30, gy = s.dy + 30;
    prova::Evento(finestra.get(), FL_PUSH, t->x() + gx, t->y() + gy, FL_BUTTON1, FL_LEFT_MOUSE);
    prova::Evento(finestra.get(), FL_DRAG, dest.x + gx, dest.y + gy, FL_BUTTON1);
    prova::Evento(finestra.get(), FL_RELEASE, dest.x + gx, dest.y + gy, 0, FL_LEFT_MOUSE);
  }
  void Avvia(int livello, bool aTempo) {
    if (finestra->partita().senzaTempo() == aTempo) finestra->chkTimer_Click();
    finestra->optLevel_Click(livello);
    finestra->cmdStart_Click();
  }
  void Attendi(int secondi) {
    orologio.ms += secondi * 1000LL;
    finestra->Timer1_Timer();
  }
  void Vinci(int livello, bool aTempo, int secondi) {
    Avvia(livello, aTempo);
    for (int i = 1; i < kTessere; ++i) Trascina(i);
    Attendi(secondi);
    Trascina(kTessere);
  }
  std::vector<std::string> Finestre() const {
    std::vector<std::string> t;
    for (const Vista& v : viste) t.push_back(v.tipo);
    return t;
  }

  prova::Casa casa;
  prova::Cartella cartella;
  prova::OrologioFinto orologio;
  std::unique_ptr<frmPuzzle> finestra;
  std::optional<prova::Sorvegliante> modali;
  std::vector<Vista> viste;
};

using Tipi = std::vector<std::string>;

// Messages 2, 3 and 4: the giver's message after the end message, whose record name was taken first;
// its texts are the file's, character for character, and show on the screen.
TEST_F(Dediche, DopoOgniPartitaVinta) {
  Prepara(VoceDedica(kDedica));
  ASSERT_EQ(finestra->dedica(), kDedica);
  Vinci(0, false, 5);  // untimed: message 2
  Vinci(1, true, 60);  // a first timed game: a new record, message 4
  Vinci(1, true, 90);  // slower: message 3
  ASSERT_EQ(Finestre(), (Tipi{"messaggio", "dedica", "messaggio", "dedica", "messaggio", "dedica"}));
  EXPECT_EQ(prova::Leggi(casa / "dati/Mosaiquarium.sco"), "[Immagine]\n1=Anna      60\n");
  for (const Vista& v : viste) {
    if (v.tipo != "dedica") continue;
    EXPECT_EQ(v.testo, kDedica.testo);
    EXPECT_EQ(v.firma, kDedica.firma);
    EXPECT_TRUE(v.firmaVisibile);
    EXPECT_GT(v.rossi, 20000);  // the window's red, on the screen
    EXPECT_GT(v.scuri, 300);    // and its text drawn on it
  }
  EXPECT_TRUE(finestra->picStart->visible());
  EXPECT_TRUE(finestra->cmdDedica->visible());
}

// The start screen's button opens it again, and is there only on the start screen.
TEST_F(Dediche, IlBottoneLaRiapre) {
  Prepara(VoceDedica({"Solo il testo, senza firma.", ""}));
  auto& f = *finestra;
  ASSERT_TRUE(f.cmdDedica->visible());
  EXPECT_STREQ(f.cmdDedica->tooltip(), "Leggi la dedica");
  prova::Clic(f.cmdDedica);
  ASSERT_EQ(Finestre(), Tipi{"dedica"});
  EXPECT_EQ(viste[0].testo, "Solo il testo, senza firma.");
  EXPECT_FALSE(viste[0].firmaVisibile);
  prova::Clic(f.cmdDedica);
  EXPECT_EQ(Finestre(), (Tipi{"dedica", "dedica"}));  // Esc closed the first, Enter the second
  Avvia(0, false);
  EXPECT_FALSE(f.cmdDedica->visible());
  f.cmdDedica_Click();  // hidden: nothing
  f.cmdBack_Click();
  EXPECT_TRUE(f.cmdDedica->visible());
  EXPECT_EQ(Finestre().size(), 2u);
  // Beside the start panel, inside the window.
  EXPECT_GE(f.cmdDedica->x(), f.picStart->x() + f.picStart->w());
  EXPECT_LE(f.cmdDedica->x() + f.cmdDedica->w(), f.w());
}

// A long message scrolls in its box: the scroll bar is there, at the box's right, and the keys
// bring its last line into view; a short one has no bar.
TEST_F(Dediche, UnaDedicaLungaScorre) {
  std::string testo;
  for (int i = 0; i < 40; ++i) testo += "riga " + std::to_string(i) + (i < 39 ? "\n" : "");
  ASSERT_LE(ContaCaratteri(testo), kMassimoDedica);
  frmDedica d(nullptr, {testo, "Io"});
  d.show();
  d.wait_for_expose();
  d.Command1->take_focus();  // as MostraModale leaves it
  Fl::flush();
  TestoDedica& t = *d.txtDedica;
  EXPECT_EQ(t.righe(), 40);
  EXPECT_TRUE(t.barra->visible());
  EXPECT_EQ(t.barra->x() + t.barra->w(), t.x() + t.w());
  EXPECT_EQ(t.prima(), 0);
  prova::Tasto(&d, FL_Down);
  EXPECT_EQ(t.prima(), 1);
  for (int i = 0; i < 10; ++i) prova::Tasto(&d, FL_Page_Down);
  EXPECT_EQ(t.prima() + t.visibili(), 40);  // the last line shown
  if (const char* s = std::getenv("MQ_SCHERMATA"); s && *s) {
    Fl::flush();
    XSync(fl_display, False);
    ScriviSchermata(std::string(s) + ".lunga.ppm");
  }
  EXPECT_TRUE(d.shown());
  d.hide();
  frmDedica corta(nullptr, {"Breve.", ""});
  EXPECT_EQ(corta.txtDedica->righe(), 1);
  EXPECT_FALSE(corta.txtDedica->barra->visible());
}

// A game lost to the clock shows the end message alone.
TEST_F(Dediche, NonDopoUnaPartitaPersa) {
  Prepara(VoceDedica(kDedica));
  Avvia(2, true);
  for (int i = 1; i < 10; ++i) Trascina(i);
  Attendi(200);
  EXPECT_EQ(Finestre(), Tipi{"messaggio"});
  EXPECT_TRUE(finestra->cmdDedica->visible());
}

// Without a message, or with an entry that is not what the wizard writes: no button, and a won
// game shows the end message alone.
TEST_F(Dediche, SenzaDedicaNessunBottone) {
  const std::optional<std::string> voci[] = {
      std::nullopt,
      "",
      "\x1E"
      "solo la firma",
      "non UTF-8 \xFF",
      "un controllo \x07",
      std::string(kMassimoDedica + 1, 'x'),
      "testo\x1E"
      "firma\x1E"
      "due",
      std::string(5000, 'x'),
  };
  for (const auto& voce : voci) {
    SCOPED_TRACE(voce ? *voce : "(nessun file)");
    viste.clear();
    Prepara(voce);
    EXPECT_TRUE(finestra->dedica().Vuota());
    EXPECT_FALSE(finestra->cmdDedica->visible());
    if (!voce) {
      Vinci(0, false, 5);
      EXPECT_EQ(Finestre(), Tipi{"messaggio"});
      EXPECT_FALSE(finestra->cmdDedica->visible());
    }
    TearDown();
    std::filesystem::remove(cartella / std::string(kNomeDedica));
  }
}

}  // namespace

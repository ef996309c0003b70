// The end-of-game window, driven in-process: the prompt and focus of message 4, Enter and Esc,
// the 10-character limit, the name it hands back, and the box of a failed records write.
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Agganci.h"
#include "Cartella.h"
#include "Controlli.h"
#include "Eventi.h"
#include "FileRecord.h"
#include "Modali.h"
#include "frmMessaggi.h"
#include "frmPuzzle.h"

namespace {

using mq::giocatore::frmMessaggi;
using namespace prova;

TEST(Messaggi, FinestraRossaSenzaBordoCentrataSulProprietario) {
  Fl_Window gioco(100, 50, 800, 600);
  gioco.end();
  gioco.show();
  // The owner is shown first so it has a real place on screen; the message window centres on it at
  // x = 100 + (800 − 380) / 2 = 310 and y = 50 + (600 − 200) / 2 = 250.
  frmMessaggi f(&gioco, 1, 300);
  EXPECT_EQ(f.w(), 380);
  EXPECT_EQ(f.h(), 200);
  EXPECT_EQ(f.x(), 100 + (800 - 380) / 2);
  EXPECT_EQ(f.y(), 50 + (600 - 200) / 2);
  EXPECT_FALSE(f.border());
  EXPECT_EQ(f.color(), fl_rgb_color(255, 0, 0));
  EXPECT_STREQ(f.Command1->label(), "&Chiudi");
  EXPECT_STREQ(f.Command1->tooltip(), "Chiude la finestra");
  gioco.hide();
}

TEST(Messaggi, IMessaggiDaUnoATreNonChiedonoIlNome) {
  // Messages 1 to 3 hide the name prompt. Message 1 shows the first smile and messages 2 and 3 the
  // third; none shows the second, which message 4 uses.
  for (int tipo : {1, 2, 3}) {
    SCOPED_TRACE(tipo);
    frmMessaggi f(nullptr, tipo, 42);
    // Quando is set up before MostraModale, and its checks run once this window is the modal one.
    // The click on Command1 closes the window and lets MostraModale return.
    Quando([&] { return Modale<frmMessaggi>() == &f; },
           [&] {
             EXPECT_FALSE(f.lblRecord->visible());
             EXPECT_FALSE(f.txtRecord->visible());
             EXPECT_TRUE(f.imgsmile[tipo == 1 ? 0 : 2]->visible());
             EXPECT_FALSE(f.imgsmile[1]->visible());
             // The laid-out size, lowered only if the desktop's font is too wide to fit.
             EXPECT_LE(f.lblmessaggi->labelsize(), tipo == 3 ? 16 : 19);
             EXPECT_GE(f.lblmessaggi->labelsize(), tipo == 3 ? 12 : 15);
             Clic(f.Command1);
           });
    // Even without a prompt the window hands back ten blanks: the empty name padded to 10.
    EXPECT_EQ(f.MostraModale(), "          ") << "a name on every close";
    EXPECT_FALSE(f.shown());
  }
}

TEST(Messaggi, IlNuovoRecordChiedeIlNomeConIlFuocoNellaCasella) {
  struct Caso {
    const char* digitato;
    int chiusura;
    const char* nome;
  } casi[] = {
      {"Anna", FL_Enter, "Anna      "},
      {"Bo", FL_Escape, "Bo        "},
      {"ABCDEFGHIJK", FL_KP_Enter, "ABCDEFGHIJ"},  // the eleventh character is refused
      {"", FL_Enter, "          "},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.digitato);
    // Message 4 is the new record. Each case types a text, closes with a different key (Enter, Esc
    // or keypad Enter) and expects the name padded with blanks to 10 characters.
    frmMessaggi f(nullptr, 4, 95, 2);
    Quando([&] { return Modale<frmMessaggi>() == &f; },
           [&] {
             EXPECT_TRUE(f.lblRecord->visible());
             EXPECT_TRUE(f.txtRecord->visible());
             EXPECT_STREQ(f.lblRecord->label(), "Scrivi il tuo nome per registrare il record  >>>");
             // Focus starts in the name box, so typing reaches it without a click.
             EXPECT_EQ(Fl::focus(), f.txtRecord);
             EXPECT_TRUE(f.imgsmile[1]->visible());
             EXPECT_LE(f.lblmessaggi->labelsize(), 13);
             EXPECT_GE(f.lblmessaggi->labelsize(), 10);
             Digita(&f, k.digitato);
             // The box holds what was typed, capped at 10: "Anna" stays "Anna", "ABCDEFGHIJK"
             // becomes "ABCDEFGHIJ" and "" stays empty.
             EXPECT_EQ(std::string(f.txtRecord->value()),
                       std::string(k.nome).substr(0, std::strlen(k.digitato) < 10 ? std::strlen(k.digitato) : 10));
             Tasto(&f, k.chiusura);
           });
    // Esc hands back the typed name too, as the "Bo" case shows, not an empty one.
    EXPECT_EQ(f.MostraModale(), k.nome);
    EXPECT_FALSE(f.shown());
  }
}

// A write that fails shows the records box: OK button, centred, the system's text for the failure.
TEST(Messaggi, UnaScritturaFallitaMostraIlBoxDiErrore) {
  Casa c;
  // The "chiusa" folder holds a read-only records file and "manca" is never made, so the two cases
  // fail with EACCES and ENOENT.
  mkdir((c / "chiusa").c_str(), 0700);
  Scrivi(c / "chiusa/Mosaiquarium.sco", "[Immagine]\n0=Anna      95\n");
  chmod((c / "chiusa/Mosaiquarium.sco").c_str(), 0444);
  struct Caso {
    std::string percorso;
    int codice;
  } casi[] = {
      {c / "manca/Mosaiquarium.sco", ENOENT},
      {c / "chiusa/Mosaiquarium.sco", EACCES},  // read-only: refused, even for root
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.percorso);
    std::string avviso;
    std::vector<std::string> bottoni;
    int cx = -1, cy = -1;
    // No template argument, so any modal window counts. The box appears during SalvaRecord, which
    // is called only after this is set up.
    Quando([] { return Modale() != nullptr; },
           [&] {
             Fl_Window* box = Modale();
             // The title may be null. It is kept, and each child label holding the failure text is
             // appended after a bar.
             avviso = box->label() ? box->label() : "";
             cx = box->x() + box->w() / 2;
             cy = box->y() + box->h() / 2;
             for (int i = 0; i < box->children(); ++i) {
               const char* l = box->child(i)->label();
               if (l && std::strstr(l, "Impossibile")) avviso += "|" + std::string(l);
             }
             bottoni = Bottoni(*box);
             Tasto(box, FL_Enter);  // Enter answers OK
           });
    mq::giocatore::SalvaRecord(k.percorso, 0, "Anna      30");
    EXPECT_EQ(avviso, std::string("Mosaiquarium|Impossibile registrare il risultato\nErrore n\xC2\xB0  ") +
                          std::to_string(k.codice) + "  (" + std::strerror(k.codice) + ")");
    EXPECT_EQ(bottoni, std::vector<std::string>{"OK"});
    int sx, sy, sw, sh;
    Fl::screen_work_area(sx, sy, sw, sh);
    // Within one pixel, because halving an odd width or height rounds down.
    EXPECT_NEAR(cx, sx + sw / 2, 1);
    EXPECT_NEAR(cy, sy + sh / 2, 1);
  }
  // The refused write left the read-only file as it was.
  EXPECT_EQ(Leggi(c / "chiusa/Mosaiquarium.sco"), "[Immagine]\n0=Anna      95\n");
}

// System texts follow the desktop's language; numbers, in the records too, keep the C form.
TEST(Messaggi, LinguaDelDesktopMaNumeriInFormaC) {
  const char* lingua = nullptr;
  std::string atteso;  // the failure text in that language, as the C library has it
  // The first Italian or German locale the system accepts, in either spelling of its encoding, is
  // kept.
  for (const char* l : {"it_IT.UTF-8", "it_IT.utf8", "de_DE.UTF-8", "de_DE.utf8"})
    if (std::setlocale(LC_ALL, l)) {
      lingua = l;
      // Read while that locale is active, so this is the translated text.
      atteso = std::strerror(ENOENT);
      break;
    }
  // Back to C before ImpostaLocale, so the language can only come from the LC_ALL variable set
  // below.
  std::setlocale(LC_ALL, "C");
  if (!lingua) GTEST_SKIP() << "no Italian or German locale installed";
  {
    // The block ends right after ImpostaLocale, so lc lives only for that call.
    Variabile lc("LC_ALL", lingua);
    mq::giocatore::ImpostaLocale();
  }
  // The numeric category stays C: the decimal point is a dot and printed numbers carry no
  // grouping.
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  EXPECT_STREQ(std::localeconv()->decimal_point, ".");
  char numero[16];
  std::snprintf(numero, sizeof numero, "%.1f|%d", 1.5, 12345);
  EXPECT_STREQ(numero, "1.5|12345");
  // Taken under ImpostaLocale's setting, and compared only at the end, after the locale is back to
  // C.
  const std::string tradotto = std::strerror(ENOENT);
  Casa c;
  const std::string percorso = c / "r.sco";
  ASSERT_TRUE(mq::ScriviRecord(percorso, 2, *mq::NuovaVoce("Anna", 1234)));
  EXPECT_EQ(Leggi(percorso), "[Immagine]\n2=Anna      1234\n");
  // 1234 seconds show as 20:34, since 1234 = 20 × 60 + 34, under the name without its padding.
  EXPECT_EQ(mq::EtichettaRecord(mq::VoceRecord(percorso, 2)), "Anna\n20:34");
  // Reset before the last check so the tests that follow start in C.
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(tradotto, atteso);
}

}  // namespace

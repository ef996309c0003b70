// The about box: its texts, Esc, and links that close it whether or not anything opens them.
// gtest first: FLTK's drawing header brings in X11 macros.
#include <gtest/gtest.h>

#include <FL/Fl_Box.H>
#include <FL/fl_draw.H>

#include <cstdlib>
#include <string>
#include <vector>

#include "Cartella.h"
#include "Controlli.h"
#include "Eventi.h"
#include "Modali.h"
#include "frmAbout.h"

namespace {

using mq::giocatore::frmAbout;
using namespace prova;

// Annota fills this list with the links it receives, in order; a test clears it before use.
std::vector<std::string> aperti;
// Returning false makes every link look as if no program could open it, so the about box must
// close regardless.
bool Annota(const char* link) {
  aperti.push_back(link);
  return false;  // as if nothing could open it
}

TEST(About, TestiDellaFinestra) {
  frmAbout f;
  EXPECT_STREQ(f.label(), "Informazioni su..........");
  EXPECT_EQ(f.w(), 302);
  EXPECT_EQ(f.h(), 348);
  EXPECT_STREQ(f.lblVersione->label(), "Versione 2.1.0");
  EXPECT_STREQ(f.Label1->label(), "Mosaiquarium");
  // rfind(..., 0) returns 0 only when the label begins with this text.
  EXPECT_EQ(std::string(f.lblInfo->label()).rfind("Questo puzzle \xC3\xA8 stato creato con Mosaiquarium.\nSe vuoi", 0),
            0u);
  EXPECT_NE(std::string(f.lblCopyr->label()).find("2000-2002"), std::string::npos);
  EXPECT_STREQ(f.Label5->label(), "Applicazione a 32 bit per Windows \xC2\xAE 95/98/NT");
  EXPECT_STREQ(f.Label2->label(), "Il programma \xC3\xA8 ottimizzato per una risoluzione video di 800x600");
  EXPECT_STREQ(f.lblMail[0]->label(), "autore1@@example.org");  // shows a plain @
  EXPECT_STREQ(f.lblMail[0]->tooltip(), "e-mail");
  EXPECT_STREQ(f.imgLogo->tooltip(), frmAbout::kSitoWeb);
  EXPECT_STREQ(f.Command1->label(), "&Chiudi");
  EXPECT_STREQ(f.Command1->tooltip(), "Esci");
}

TEST(About, EscEInvioChiudono) {
  for (int tasto : {FL_Escape, FL_Enter}) {
    frmAbout f;
    // Quando waits until this box is the modal window, then sends the key. MostraModale returns
    // only once the box has closed.
    Quando([&] { return Modale<frmAbout>() == &f; }, [&] { Tasto(&f, tasto); });
    f.MostraModale();
    EXPECT_FALSE(f.shown());
  }
}

TEST(About, OgniCollegamentoApreIlSuoIndirizzoEChiude) {
  aperti.clear();
  // The opener is saved and put back after the loop, so later tests see the one the box had.
  auto* prima = frmAbout::ApriLink;
  frmAbout::ApriLink = &Annota;
  for (int i = 0; i < 3; ++i) {
    frmAbout f;
    // Targets 0 and 1 are the two mail labels and target 2 is the logo.
    Fl_Widget* bersaglio = i < 2 ? static_cast<Fl_Widget*>(f.lblMail[i]) : f.imgLogo;
    Quando([&] { return Modale<frmAbout>() == &f; }, [&] { Clic(bersaglio); });
    f.MostraModale();
    EXPECT_FALSE(f.shown());
  }
  frmAbout::ApriLink = prima;
  // Each mail label's doubled @ becomes a single @ in its mailto link, and the logo opens the web
  // address held in its tooltip.
  EXPECT_EQ(aperti, (std::vector<std::string>{"mailto:autore1@example.org", "mailto:autore2@example.org",
                                              "https://www.example.org/mosaiquarium"}));
}

TEST(About, UnaMailSenzaProgrammaDiPostaChiudeComunque) {
  Casa c;
  frmAbout f;
  {
    // With PATH pointing at an empty directory and BROWSER unset, the only settings in effect
    // while the modal runs are those made inside the block.
    Variabile path("PATH", (c / "vuota").c_str());  // no mail program, no browser, no opener
    Variabile browser("BROWSER", nullptr);
    Quando([&] { return Modale<frmAbout>() == &f; }, [&] { Clic(f.lblMail[1]); });
    f.MostraModale();
  }
  EXPECT_FALSE(f.shown());
}

}  // namespace

namespace {

TEST(About, OgniTestoStaNellaSuaEtichetta) {
  frmAbout f;
  for (Fl_Widget* w :
       {static_cast<Fl_Widget*>(f.lblInfo), static_cast<Fl_Widget*>(f.lblCopyr), static_cast<Fl_Widget*>(f.Label5),
        static_cast<Fl_Widget*>(f.Label4), static_cast<Fl_Widget*>(f.Label2), static_cast<Fl_Widget*>(f.lblMail[0])}) {
    SCOPED_TRACE(w->label());
    fl_font(w->labelfont(), w->labelsize());
    // A wrapping label is measured at its width minus 2. Any other label starts at width 0, which
    // fl_measure takes as one unwrapped line per newline.
    int larghezza = (w->align() & FL_ALIGN_WRAP) ? w->w() - 2 : 0, altezza = 0;
    fl_measure(w->label(), larghezza, altezza, 1);
    // The measured text must fit inside the widget in both width and height.
    EXPECT_LE(larghezza, w->w());
    EXPECT_LE(altezza, w->h());
  }
}

}  // namespace

// The wizard window driven in-process under Xvfb with synthesised events; dialogs are
// stubbed and message boxes answered from a timeout that records them.
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_File_Browser.H>
#include <FL/Fl_Window.H>
#include <gtest/gtest.h>
#include <sys/stat.h>
// After the test framework: the drawing header brings X11's macros.
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Adattamento.h"
#include "Avviso.h"
#include "Cartella.h"
#include "Dialoghi.h"
#include "Eventi.h"
#include "Fixture.h"
#include "LetturaDedica.h"
#include "Modali.h"
#include "Pagina.h"
#include "PuzzleBas.h"
#include "Quorvane.h"
#include "Sistema.h"

namespace {

using namespace mqtest;

struct Box {
  std::string titolo, testo;
  bool barraPiena = false;  // the progress bar was full when the box showed
};

std::vector<Box> gBox;
mq::procedura::Quorvane* gFinestra = nullptr;

// The text of a message box (an icon, the text and "OK"), or "" for any other window.
std::string TestoAvviso(const Fl_Window& m) {
  if (m.children() != 3 || !m.child(2)->label() || std::string(m.child(2)->label()) != "OK") return "";
  const char* l = m.child(1)->label();
  return l ? l : "";
}

// Takes every message box of the wizard as it appears, and leaves any other modal window.
bool Sorveglia(Fl_Window& m) {
  const std::string t = TestoAvviso(m);
  if (t.empty()) return false;
  Box b{m.label() ? m.label() : "", t};
  if (gFinestra && !gFinestra->pnlProgress->Vuota()) {
    const auto& img = gFinestra->pnlProgress->immagine_;
    b.barraPiena = img.Pixel(0, 0) == mq::kBlu && img.Pixel(img.larghezza - 1, img.altezza - 1) == mq::kBlu;
  }
  gBox.push_back(b);
  return true;
}

void Attendi() {
  for (int i = 0; i < 20; ++i) Fl::wait(0.01);
}

class Finestra : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(radice / "out");
    gBox.clear();
    w = std::make_unique<mq::procedura::Quorvane>();
    gFinestra = w.get();
    w->scegliFile = [this](Fl_Window*, const std::string& filtro, const std::string& titolo, const std::string&) {
      filtroChiesto = filtro;
      titoloChiesto = titolo;
      return sceltaFile;
    };
    w->scegliCartella = [this](Fl_Window*, const std::string&) { return sceltaCartella; };
    w->show();
    Attendi();
    sorvegliante.emplace(Sorveglia);
  }
  void TearDown() override {
    sorvegliante.reset();
    gFinestra = nullptr;
    w.reset();
    Fl::wait(0.01);
  }

  // A press and release of the left button in the middle of `o`, or at (x, y) of the window.
  void Clic(Fl_Widget* o) {
    prova::Clic(o);
    Attendi();
  }
  void ClicA(int x, int y) {
    prova::ClicA(w.get(), x, y);
    Attendi();
  }
  void Tasto(int keysym, const char* testo) { prova::Tasto(w.get(), keysym, testo); }
  void ScriviNome(const std::string& s) {
    Clic(w->ExeName);
    w->ExeName->insert_position(0, w->ExeName->size());
    Tasto(FL_BackSpace, "");
    prova::Digita(w.get(), s);
    Attendi();
  }
  std::string Didascalia(const mq::procedura::Etichetta* e) { return e->label() ? e->label() : ""; }

  prova::Casa casa;  // TMPDIR and XDG_DATA_HOME in its "tmp" and "dati"
  const fs::path radice{casa.path};
  std::unique_ptr<mq::procedura::Quorvane> w;
  std::optional<prova::Sorvegliante> sorvegliante;
  std::string sceltaFile, sceltaCartella, filtroChiesto, titoloChiesto;
};

TEST_F(Finestra, PathFittingKeepsShortPathsAndShortensLongOnes) {
  mq::procedura::Etichetta& e = *w->Immagine;
  const std::string lungo = "/home/someone/a/rather/deep/folder/with/many/levels/of/pictures/Il mare d'estate.jpg";
  const std::string r = mq::procedura::AdattaTesto(e, lungo, *w->picContainer1);
  EXPECT_NE(r, lungo);
  EXPECT_NE(r.find("..."), std::string::npos);
  EXPECT_EQ(r.substr(r.size() - std::string("/Il mare d'estate.jpg").size()), "/Il mare d'estate.jpg");
  EXPECT_EQ(e.Tag, lungo);
  ASSERT_NE(e.tooltip(), nullptr);
  EXPECT_EQ(std::string(e.tooltip()), lungo);

  // A path that fits comes back unchanged and leaves the earlier tool tip.
  const std::string corto = "/a/b.jpg";
  EXPECT_EQ(mq::procedura::AdattaTesto(e, corto, *w->picContainer1), corto);
  EXPECT_EQ(e.Tag, corto);
  EXPECT_EQ(std::string(e.tooltip()), lungo);
}

TEST_F(Finestra, ButtonStatesFollowTheInputs) {
  EXPECT_FALSE(w->cmdCreate->active());
  EXPECT_FALSE(w->cmdCancel->active());
  EXPECT_EQ(w->PercorsoPuzzle, mq::TogliBarra(w->cartellaPredefinita) + "/MyPuzzle");
  EXPECT_EQ(w->txtSetupFile->Tag, w->PercorsoPuzzle);

  // Choose a picture.
  Scrivi(radice / "Mare.JPG", Foto(30000, 3));
  sceltaFile = (radice / "Mare.JPG").string();
  Clic(w->cmdAdd);
  EXPECT_EQ(filtroChiesto, "File Immagine (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif");
  EXPECT_EQ(titoloChiesto, "Seleziona l'immagine per il puzzle");
  EXPECT_EQ(w->PercorsoImmagine, sceltaFile);
  EXPECT_EQ(w->Immagine->Tag, sceltaFile);
  EXPECT_TRUE(w->cmdCreate->active());
  EXPECT_FALSE(w->cmdCancel->active());
  // Not the board's size: fitted, and the size is the fitted picture's.
  EXPECT_TRUE(w->chkAdatta->active());
  EXPECT_TRUE(w->chkAdatta->value());
  mq::Adattata a;
  mq::Esito errore;
  ASSERT_TRUE((errore = mq::AdattaImmagine(Foto(30000, 3), a))) << errore.testo();
  EXPECT_EQ(Didascalia(w->lblFinalSize),
            mq::TestoGrandezza(w->carico.lunghezza.value_or(0) + 20 + a.jpeg.size(), mq::SeparatoreMigliaia()));
  Clic(w->chkAdatta);
  EXPECT_FALSE(w->chkAdatta->value());
  EXPECT_EQ(Didascalia(w->lblFinalSize),
            mq::TestoGrandezza(w->carico.lunghezza.value_or(0) + 20 + 30000, mq::SeparatoreMigliaia()));

  // Cancel a second choice: the picture is forgotten.
  sceltaFile.clear();
  Clic(w->cmdAdd);
  EXPECT_EQ(w->PercorsoImmagine, "");
  EXPECT_EQ(Didascalia(w->Immagine), "");
  EXPECT_EQ(Didascalia(w->lblFinalSize), "");
  EXPECT_FALSE(w->cmdCreate->active());
  EXPECT_FALSE(w->chkAdatta->active());
  EXPECT_EQ(w->picAnteprima->immagine.w, 0);

  // Editing the name enables the command even without a picture.
  ScriviNome("Mare");
  EXPECT_STREQ(w->ExeName->value(), "Mare");
  EXPECT_TRUE(w->cmdCreate->active());
  EXPECT_EQ(mq::EstraiNomeFile(w->PercorsoPuzzle), "Mare");  // no extension on this desktop
  EXPECT_STREQ(w->ExeExt->label(), nullptr);

  // A folder at the root gets one separator only.
  sceltaCartella = "/";
  Clic(w->cmdBrowse);
  EXPECT_EQ(w->PercorsoPuzzle, "/Mare");

  // Pressing it then stops with a message and writes nothing.
  sceltaCartella = (radice / "out").string();
  Clic(w->cmdBrowse);
  EXPECT_EQ(w->PercorsoPuzzle, (radice / "out" / "Mare").string());
  Clic(w->cmdCreate);
  ASSERT_EQ(gBox.size(), 1u);
  EXPECT_EQ(gBox[0].titolo, "Mosaiquarium");
  EXPECT_NE(gBox[0].testo.find("Nessuna immagine"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(radice / "out"));
  EXPECT_TRUE(fs::is_empty(radice / "tmp"));
  gBox.clear();

  // An empty name disables the command; leaving the box shows the message and the
  // focus goes back to the name.
  ScriviNome("");
  EXPECT_STREQ(w->ExeName->value(), "");
  EXPECT_FALSE(w->cmdCreate->active());
  sceltaCartella.clear();
  Clic(w->cmdBrowse);
  Attendi();
  ASSERT_EQ(gBox.size(), 1u);
  EXPECT_EQ(gBox[0].titolo, "Trovalume");
  EXPECT_EQ(gBox[0].testo, "Il nome del file da creare non può essere vuoto!");
  EXPECT_EQ(Fl::focus(), w->ExeName);
  EXPECT_EQ(w->PercorsoPuzzle, (radice / "out").string() + "/");  // a cancelled folder changes nothing

  // The name box holds no more than a file name can.
  ScriviNome(std::string(300, 'n'));
  EXPECT_EQ(std::strlen(w->ExeName->value()), 255u);

  // "&Annulla" starts over.
  ScriviNome("Altro");
  w->cmdCancel->activate();
  Clic(w->cmdCancel);
  EXPECT_STREQ(w->ExeName->value(), "MyPuzzle");
  EXPECT_EQ(w->PercorsoPuzzle, mq::TogliBarra(w->cartellaPredefinita) + "/MyPuzzle");
  EXPECT_FALSE(w->cmdCreate->active());
  EXPECT_FALSE(w->cmdCancel->active());
}

TEST_F(Finestra, CreatesThePuzzleAndShowsTheClosingMessage) {
  const Programma prog = FaiProgramma(radice);
  w->carico = prog.dove;
  const auto foto = Foto(30000, 4);
  Scrivi(radice / "Mare.JPG", foto);
  Scrivi(radice / "out" / "Mare", Bytes(7, 1));  // replaced by the run

  sceltaFile = (radice / "Mare.JPG").string();
  Clic(w->cmdAdd);
  // Not fitted: the puzzle holds the picture's own bytes.
  Clic(w->chkAdatta);
  EXPECT_EQ(Didascalia(w->lblFinalSize), mq::TestoGrandezza(prog.carico.size() + 20 + 30000, mq::SeparatoreMigliaia()));
  sceltaCartella = (radice / "out").string() + "/";
  Clic(w->cmdBrowse);
  ScriviNome("Mare");
  Clic(w->cmdCreate);

  ASSERT_EQ(gBox.size(), 1u);
  EXPECT_EQ(gBox[0].titolo, "Mosaiquarium");
  EXPECT_EQ(gBox[0].testo, "Il file MARE è stato creato!");
  EXPECT_TRUE(gBox[0].barraPiena);
  EXPECT_TRUE(w->pnlProgress->Vuota());  // cleared after the message
  EXPECT_TRUE(w->cmdCreate->active());
  EXPECT_TRUE(w->cmdCancel->active());

  std::vector<unsigned char> atteso = prog.carico;
  mq::Intestazione h{};
  mq::ScriviIntestazione("matrix.JPG", foto.size(), h);
  atteso.insert(atteso.end(), h.begin(), h.end());
  atteso.insert(atteso.end(), foto.begin(), foto.end());
  EXPECT_TRUE(Leggi(radice / "out" / "Mare") == atteso);
  struct stat st {};
  ASSERT_EQ(stat((radice / "out" / "Mare").c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR);
  EXPECT_TRUE(fs::is_empty(radice / "tmp"));

  // Every letter of the name is upper-cased in the message, not only ASCII ones.
  gBox.clear();
  ScriviNome("città");
  Clic(w->cmdCreate);
  ASSERT_EQ(gBox.size(), 1u);
  EXPECT_EQ(gBox[0].testo, "Il file CITTÀ è stato creato!");
  EXPECT_TRUE(fs::exists(radice / "out" / "città"));
}

// A phone's photo, stored on its side with the Exif orientation "to be turned a quarter
// clockwise": the preview shows the friend's board, fitted, and follows the check box; the
// puzzle holds what the preview shows.
TEST_F(Finestra, PreviewShowsTheFriendsBoardAndFollowsTheCheckBox) {
  const Programma prog = FaiProgramma(radice);
  w->carico = prog.dove;
  const std::string foto = (radice / "Foto.jpg").string();
  prova::ScriviJpeg(foto, 4032, 3024, [](int x, int y) {
    return mq::Colore{static_cast<unsigned char>(x / 16), static_cast<unsigned char>(y / 12), 60};
  });
  prova::InserisciSegmento(foto, prova::SegmentoOrientamento(6, true));
  const auto byte = Leggi(foto);
  mq::Adattata a;
  mq::Immagine originale;
  mq::Esito errore;
  ASSERT_TRUE((errore = mq::AdattaImmagine(byte, a))) << errore.testo();
  ASSERT_TRUE((errore = mq::TavolaOriginale(byte, originale))) << errore.testo();
  const std::uint64_t carico = prog.carico.size();

  sceltaFile = foto;
  Clic(w->cmdAdd);
  EXPECT_TRUE(w->chkAdatta->value());
  EXPECT_TRUE(w->picAnteprima->motivo.empty());
  EXPECT_TRUE(w->picAnteprima->immagine.rgb == mq::Riduci(a.tavola, 3).rgb);
  EXPECT_EQ(Didascalia(w->lblFinalSize), mq::TestoGrandezza(carico + 20 + a.jpeg.size(), mq::SeparatoreMigliaia()));

  Clic(w->chkAdatta);
  EXPECT_TRUE(w->picAnteprima->immagine.rgb == mq::Riduci(originale, 3).rgb);
  EXPECT_EQ(Didascalia(w->lblFinalSize), mq::TestoGrandezza(carico + 20 + byte.size(), mq::SeparatoreMigliaia()));
  Clic(w->chkAdatta);
  EXPECT_TRUE(w->picAnteprima->immagine.rgb == mq::Riduci(a.tavola, 3).rgb);

  // Written fitted: the stored picture, as the player reads it, is the board the preview showed.
  sceltaCartella = (radice / "out").string();
  Clic(w->cmdBrowse);
  Clic(w->cmdCreate);
  ASSERT_EQ(gBox.size(), 1u);
  EXPECT_EQ(gBox[0].testo, "Il file MYPUZZLE è stato creato!");
  const auto scritto = Leggi(radice / "out" / "MyPuzzle");
  ASSERT_EQ(scritto.size(), carico + 20 + a.jpeg.size());
  EXPECT_EQ(std::string(scritto.begin() + static_cast<long>(carico), scritto.begin() + static_cast<long>(carico) + 12),
            "matrix.jpg  ");
  mq::Immagine tavola;
  const std::span<const unsigned char> voce(scritto.data() + carico + 20, a.jpeg.size());
  ASSERT_TRUE((errore = mq::TavolaOriginale(voce, tavola))) << errore.testo();
  EXPECT_TRUE(mq::Riduci(tavola, 3).rgb == w->picAnteprima->immagine.rgb);

  // A 360 by 360 picture is the board already: not fitted unless asked.
  prova::ScriviJpeg((radice / "Tavola.jpg").string(), 360, 360, [](int x, int y) {
    return mq::Colore{static_cast<unsigned char>(x), static_cast<unsigned char>(y), 0};
  });
  sceltaFile = (radice / "Tavola.jpg").string();
  Clic(w->cmdAdd);
  EXPECT_FALSE(w->chkAdatta->value());
}

// "&Adatta l'immagine al puzzle" and "&Annulla" share Alt+A: the command wins while it is enabled.
TEST_F(Finestra, AltAIsTheCheckBoxUnlessCancelIsEnabled) {
  Scrivi(radice / "Mare.bmp", Foto(300, 4));
  sceltaFile = (radice / "Mare.bmp").string();
  Clic(w->cmdAdd);
  auto altA = [&] {
    static char testo[2];  // FLTK tries the other case in place
    testo[0] = 'a';
    Fl::e_keysym = 'a';
    Fl::e_text = testo;
    Fl::e_length = 1;
    Fl::e_state = FL_ALT;
    Fl::handle(FL_KEYBOARD, w.get());
    Fl::e_state = 0;
    Fl::e_text = const_cast<char*>("");
    Fl::e_length = 0;
    Attendi();
  };
  ASSERT_TRUE(w->chkAdatta->value());
  altA();
  EXPECT_FALSE(w->chkAdatta->value());
  w->cmdCancel->activate();
  altA();
  EXPECT_EQ(w->PercorsoImmagine, "");  // "&Annulla" ran: the picture is forgotten
  EXPECT_FALSE(w->chkAdatta->active());
}

// A picture that cannot be read: the preview says so and why, "Crea puzzle" refuses it with the
// same reason, and nothing is written.
TEST_F(Finestra, AnUnreadablePictureIsMarkedAndRefused) {
  const Programma prog = FaiProgramma(radice);
  w->carico = prog.dove;
  prova::Scrivi((radice / "Rotta.jpg").string(), "non sono una figura");
  sceltaFile = (radice / "Rotta.jpg").string();
  Clic(w->cmdAdd);
  EXPECT_TRUE(w->cmdCreate->active());
  EXPECT_EQ(w->picAnteprima->immagine.w, 0);
  EXPECT_EQ(w->picAnteprima->motivo, "formato non riconosciuto");
  ASSERT_NE(w->picAnteprima->tooltip(), nullptr);
  EXPECT_EQ(std::string(w->picAnteprima->tooltip()), "Immagine non leggibile: formato non riconosciuto");
  EXPECT_EQ(Didascalia(w->lblFinalSize), "");
  sceltaCartella = (radice / "out").string();
  Clic(w->cmdBrowse);
  for (bool adatta : {true, false}) {
    SCOPED_TRACE(adatta);
    if (w->chkAdatta->value() != adatta) Clic(w->chkAdatta);
    EXPECT_EQ(w->picAnteprima->motivo, "formato non riconosciuto");
    gBox.clear();
    Clic(w->cmdCreate);
    ASSERT_EQ(gBox.size(), 1u);
    EXPECT_EQ(gBox[0].testo, "Impossibile usare l'immagine " + sceltaFile + ", formato non riconosciuto");
    EXPECT_TRUE(fs::is_empty(radice / "out"));
    EXPECT_TRUE(fs::is_empty(radice / "tmp"));
  }
  // "&Annulla" forgets the picture and its preview.
  w->cmdCancel->activate();
  Clic(w->cmdCancel);
  EXPECT_TRUE(w->picAnteprima->motivo.empty());
  EXPECT_FALSE(w->chkAdatta->active());
  EXPECT_TRUE(w->chkAdatta->value());
}

// With "Anche come pagina web" the page is written beside the puzzle; the size is of both files.
TEST_F(Finestra, WritesTheWebPageBesideThePuzzle) {
  const Programma prog = FaiProgramma(radice);
  w->carico = prog.dove;
  const auto foto = Foto(3000, 4);
  Scrivi(radice / "Mare.bmp", foto);
  sceltaFile = (radice / "Mare.bmp").string();
  Clic(w->cmdAdd);
  Clic(w->chkAdatta);  // the picture's own bytes, in the program and in the page
  ASSERT_FALSE(w->chkAdatta->value());
  const std::uint64_t puzzle = prog.carico.size() + 20 + 3000;
  EXPECT_EQ(Didascalia(w->lblFinalSize), mq::TestoGrandezza(puzzle, mq::SeparatoreMigliaia()));
  Clic(w->chkWeb);
  ASSERT_TRUE(w->chkWeb->value());
  const std::uint64_t pagina = mq::GrandezzaPagina(sceltaFile);
  EXPECT_EQ(Didascalia(w->lblFinalSize), mq::TestoGrandezza(puzzle + pagina, mq::SeparatoreMigliaia()));
  sceltaCartella = (radice / "out").string();
  Clic(w->cmdBrowse);
  ScriviNome("Mare");
  Clic(w->cmdCreate);

  ASSERT_EQ(gBox.size(), 1u);
  EXPECT_EQ(gBox[0].testo, "I file MARE e MARE.HTML sono stati creati!");
  EXPECT_TRUE(gBox[0].barraPiena);
  EXPECT_EQ(fs::file_size(radice / "out" / "Mare"), puzzle);
  const auto scritta = Leggi(radice / "out" / "Mare.html");
  EXPECT_EQ(std::string(scritta.begin(), scritta.end()), mq::ComponiPagina(mq::ModelloPagina(), foto));

  // The page cannot be written (a folder has its name): the puzzle is there, the page is not.
  gBox.clear();
  fs::create_directories(radice / "out" / "Onda.html");
  ScriviNome("Onda");
  Clic(w->cmdCreate);
  ASSERT_EQ(gBox.size(), 1u);
  EXPECT_EQ(gBox[0].testo.rfind("Impossibile creare " + (radice / "out" / "Onda.html").string() + ", ", 0), 0u);
  EXPECT_TRUE(fs::is_regular_file(radice / "out" / "Onda"));
  EXPECT_TRUE(fs::is_directory(radice / "out" / "Onda.html"));
  EXPECT_TRUE(w->cmdCreate->active());
}

// Fitted, the page carries a larger picture than the program: the size shown is still the two
// files written.
TEST_F(Finestra, TheSizeShownIsThatOfTheFittedPuzzleAndPage) {
  const Programma prog = FaiProgramma(radice);
  w->carico = prog.dove;
  const std::string foto = (radice / "Foto.jpg").string();
  prova::ScriviJpeg(foto, 1600, 1200, [](int x, int y) {
    return mq::Colore{static_cast<unsigned char>(x * 3), static_cast<unsigned char>(y ^ x), 60};
  });
  sceltaFile = foto;
  Clic(w->cmdAdd);
  ASSERT_TRUE(w->chkAdatta->value());
  Clic(w->chkWeb);
  ASSERT_TRUE(w->chkWeb->value());
  const std::string mostrata = Didascalia(w->lblFinalSize);
  sceltaCartella = (radice / "out").string();
  Clic(w->cmdBrowse);
  ScriviNome("Mare");
  Clic(w->cmdCreate);
  ASSERT_EQ(gBox.size(), 1u);
  EXPECT_EQ(gBox[0].testo, "I file MARE e MARE.HTML sono stati creati!");
  EXPECT_EQ(mostrata,
            mq::TestoGrandezza(fs::file_size(radice / "out" / "Mare") + fs::file_size(radice / "out" / "Mare.html"),
                               mq::SeparatoreMigliaia()));
}

TEST_F(Finestra, AFailedRunSaysWhyAndKeepsTheOldPuzzle) {
  Programma prog = FaiProgramma(radice);
  prog.dove.inizio.reset();  // a build that never wrote where its payload is
  w->carico = prog.dove;
  Scrivi(radice / "Mare.jpg", Foto(300, 4));
  Scrivi(radice / "out" / "MyPuzzle", Bytes(7, 1));
  sceltaFile = (radice / "Mare.jpg").string();
  Clic(w->cmdAdd);
  sceltaCartella = (radice / "out").string();
  Clic(w->cmdBrowse);
  Clic(w->cmdCreate);

  ASSERT_EQ(gBox.size(), 1u);
  EXPECT_EQ(gBox[0].titolo, "Mosaiquarium");
  EXPECT_EQ(gBox[0].testo.rfind("Impossibile creare " + (radice / "out" / "MyPuzzle").string() + ", ", 0), 0u);
  EXPECT_EQ(Leggi(radice / "out" / "MyPuzzle"), Bytes(7, 1));
  EXPECT_EQ(std::distance(fs::directory_iterator(radice / "out"), fs::directory_iterator()), 1);
  EXPECT_TRUE(fs::is_empty(radice / "tmp"));
  EXPECT_TRUE(w->cmdCreate->active());  // the window stays usable
  EXPECT_FALSE(w->cmdCancel->active());
}

// The name typed and the folder chosen may point at the picture itself: it is never replaced.
TEST_F(Finestra, ThePictureItselfIsNeverThePuzzle) {
  w->carico = FaiProgramma(radice).dove;
  const fs::path foto = radice / "out" / "Mare.bmp";
  Scrivi(foto, Foto(300, 4));
  sceltaFile = foto.string();
  Clic(w->cmdAdd);
  sceltaCartella = (radice / "out").string();
  Clic(w->cmdBrowse);
  ScriviNome("Mare.bmp");
  Clic(w->cmdCreate);

  ASSERT_EQ(gBox.size(), 1u);
  EXPECT_EQ(gBox[0].testo, "Impossibile creare " + foto.string() + ", è il file dell'immagine " + foto.string());
  EXPECT_EQ(Leggi(foto), Foto(300, 4));
  EXPECT_EQ(std::distance(fs::directory_iterator(radice / "out"), fs::directory_iterator()), 1);
  // As for any name that cannot be replaced: another name enables the button again.
  EXPECT_FALSE(w->cmdCreate->active());
  ScriviNome("Mare");
  EXPECT_TRUE(w->cmdCreate->active());
}

TEST_F(Finestra, TabStripSwitchesPages) {
  EXPECT_EQ(w->picTab->Tag, "1");
  EXPECT_TRUE(w->picContainer1->visible());
  EXPECT_FALSE(w->picContainer2->visible());
  const int x0 = w->picTab->x(), y0 = w->picTab->y();
  // Tab 2 starts right after tab 1, whose caption is narrower than 120 pixels.
  ClicA(x0 + 200, y0 + 10);
  EXPECT_EQ(w->picTab->Tag, "2");
  EXPECT_TRUE(w->picContainer2->visible());
  EXPECT_FALSE(w->picContainer1->visible());
  ClicA(x0 + 10, y0 + 1);  // the upper 3 pixels of the row change nothing
  EXPECT_EQ(w->picTab->Tag, "2");
  ClicA(x0 + 310, y0 + 10);  // right of the second tab: nothing
  EXPECT_EQ(w->picTab->Tag, "2");
  ClicA(x0 + 1, y0 + 10);
  EXPECT_EQ(w->picTab->Tag, "1");
  EXPECT_TRUE(w->picContainer1->visible());
}

// A name is a file's name: a "/" typed into it never enters, says why, and leaves the folder alone.
TEST_F(Finestra, ASlashNeverEntersTheName) {
  const std::string cartella = mq::TogliBarra(w->cartellaPredefinita);
  ScriviNome("sub/");
  EXPECT_STREQ(w->ExeName->value(), "sub");
  prova::Digita(w.get(), "Nome");  // once the box is answered
  Attendi();
  EXPECT_STREQ(w->ExeName->value(), "subNome");
  EXPECT_EQ(w->PercorsoPuzzle, cartella + "/subNome");
  ASSERT_EQ(gBox.size(), 1u);
  EXPECT_EQ(gBox[0].titolo, "Trovalume");
  EXPECT_EQ(gBox[0].testo, "Il nome del file da creare non può contenere il carattere \"/\"!");
  ScriviNome("Mare");
  EXPECT_EQ(w->PercorsoPuzzle, cartella + "/Mare");
  EXPECT_EQ(gBox.size(), 1u);
}

TEST_F(Finestra, EmptyNameMessageShowsOncePerRealLeave) {
  int boxPrimaDelDialogo = -1;
  w->scegliFile = [&](Fl_Window*, const std::string&, const std::string&, const std::string&) {
    boxPrimaDelDialogo = static_cast<int>(gBox.size());
    return std::string();
  };
  const int x0 = w->picTab->x(), y0 = w->picTab->y();
  const struct {
    const char* nome;
    std::function<void()> lascia;
    std::size_t boxNome;  // name boxes that must show
  } casi[] = {
      {"Tab to the next control", [&] { Tasto(FL_Tab, ""); }, 1},
      {"click on the other tab", [&] { ClicA(x0 + 200, y0 + 10); }, 1},
      {"click on the picture button", [&] { Clic(w->cmdAdd); }, 1},
      {"another program takes the focus", [&] { Fl::focus(nullptr); }, 0},
      {"another box takes the focus", [&] { mq::MostraAvviso("Altro", "Mosaiquarium", mq::Icona::Esclamazione); }, 0},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    ClicA(x0 + 10, y0 + 10);  // back to the first page
    ScriviNome("");
    ASSERT_EQ(Fl::focus(), w->ExeName);
    gBox.clear();
    boxPrimaDelDialogo = -1;
    c.lascia();
    for (int i = 0; i < 5; ++i) Attendi();  // long enough for any box that would follow
    std::size_t boxNome = 0;
    for (const Box& b : gBox)
      if (b.testo == "Il nome del file da creare non può essere vuoto!") {
        EXPECT_EQ(b.titolo, "Trovalume");
        ++boxNome;
      }
    EXPECT_EQ(boxNome, c.boxNome);
    if (c.boxNome && w->ExeName->visible_r()) {
      EXPECT_EQ(Fl::focus(), w->ExeName);
    }
  }
  EXPECT_EQ(boxPrimaDelDialogo, -1);  // the picture case is checked below
  ClicA(x0 + 10, y0 + 10);
  ScriviNome("");
  gBox.clear();
  Clic(w->cmdAdd);
  Attendi();
  EXPECT_EQ(boxPrimaDelDialogo, 1);  // the box came before the file dialog
}

TEST_F(Finestra, OnlyTheCloseControlEndsTheWizard) {
  Tasto(FL_Escape, "\x1b");
  Attendi();
  EXPECT_TRUE(w->shown());
  Fl::handle(FL_CLOSE, w.get());
  EXPECT_FALSE(w->shown());
}

TEST_F(Finestra, LayoutInPixels) {
  // Twips / 15, relative to the window; fonts of 8.25 points are 11 pixels. The window is wider
  // than it was drawn by the preview's column (2190 twips), and only that.
  EXPECT_EQ(w->w(), 326 + 146);
  EXPECT_EQ(w->h(), 492);  // 350, the row of the web page's check box and the message's frame (122)
  EXPECT_EQ(w->picTab->w(), 318 + 146);
  EXPECT_EQ(w->picContainer2->w(), 300);
  // The preview: a third of the board inside a one-pixel frame, beside the picture's path; the
  // check box in the picture's frame, left of the picture button, its caption whole.
  EXPECT_EQ(w->picAnteprima->x(), 12 + 314);
  EXPECT_EQ(w->picAnteprima->y(), w->Immagine->y());
  EXPECT_EQ(w->picAnteprima->w(), 122);
  EXPECT_EQ(w->picAnteprima->h(), 122);
  EXPECT_EQ(w->lblAnteprima->y(), w->Label1[0]->y());
  EXPECT_EQ(w->chkAdatta->x(), 12 + 14);
  EXPECT_EQ(w->chkAdatta->y(), w->cmdAdd->y());
  EXPECT_LE(w->chkAdatta->x() + w->chkAdatta->w(), w->cmdAdd->x());
  fl_font(w->chkAdatta->labelfont(), w->chkAdatta->labelsize());
  EXPECT_LE(fl_width("Adatta l'immagine al puzzle") + w->chkAdatta->labelsize() + 4, w->chkAdatta->w());
  const struct {
    const char* nome;
    const Fl_Widget* o;
    int x, y, larghezza;
  } casi[] = {
      {"lblFinalSize", w->lblFinalSize, 12 + 126, 29 + 197, 115},
      {"Label2(0)", w->Label2[0], 12 + 113, 29 + 150, 127},
      {"Label2(1)", w->Label2[1], 12 + 114, 29 + 151, 127},
      {"cmdBrowse", w->cmdBrowse, 12 + 212, 29 + 148, 73},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(c.o->x(), c.x);
    EXPECT_EQ(c.o->y(), c.y);
    EXPECT_EQ(c.o->w(), c.larghezza);
  }
  // The information page's labels are transparent and in the window's font.
  for (const Fl_Widget* e :
       {w->Label1[4], w->Label1[5], w->Label3, w->Label4, w->Label5, w->Label7, w->Label8, w->Label10, w->Label12}) {
    EXPECT_EQ(e->box(), FL_NO_BOX) << e->label();
    EXPECT_EQ(e->labelsize(), 11) << e->label();
  }
  // The picture button's caption fits inside it; the button keeps its right edge.
  fl_font(w->cmdAdd->labelfont(), w->cmdAdd->labelsize());
  EXPECT_LE(fl_width("Seleziona immagine") + 2 * Fl::box_dx(w->cmdAdd->box()), w->cmdAdd->w());
  EXPECT_EQ(w->cmdAdd->x() + w->cmdAdd->w(), 12 + 174 + 113);
  EXPECT_EQ(w->cmdAdd->y(), 29 + 76);
}

// The giver's message: its frame below the name frame, within the screen the window is made for;
// the boxes take only what the rules allow, typed or pasted; the size shown counts the message,
// and the puzzle and the page carry it.
TEST_F(Finestra, TheGiversMessage) {
  EXPECT_LE(w->w(), 800);
  EXPECT_LE(w->h(), 600);
  const Fl_Widget* nome = w->Shape1[0];
  EXPECT_GT(w->Shape4[0]->y(), nome->y() + nome->h());
  EXPECT_EQ(w->Shape4[0]->x(), nome->x());
  EXPECT_EQ(w->Shape4[0]->w(), nome->w());
  for (const Fl_Widget* o : {static_cast<const Fl_Widget*>(w->lblDedica), static_cast<const Fl_Widget*>(w->txtDedica),
                             static_cast<const Fl_Widget*>(w->lblFirma), static_cast<const Fl_Widget*>(w->txtFirma)}) {
    EXPECT_TRUE(o->visible_r());
    EXPECT_GT(o->y(), w->Shape4[0]->y());
    EXPECT_LT(o->y() + o->h(), w->Shape4[0]->y() + w->Shape4[0]->h());
    EXPECT_LE(o->x() + o->w(), w->Shape4[0]->x() + w->Shape4[0]->w());
  }
  EXPECT_LE(w->lblFirma->x() + w->lblFirma->w(), w->txtFirma->x());
  EXPECT_GT(w->cmdCreate->y(), w->Shape4[0]->y() + w->Shape4[0]->h());
  EXPECT_LE(w->pnlProgress->y() + w->pnlProgress->h(), w->picContainer1->y() + w->picContainer1->h());
  EXPECT_EQ(w->txtDedica->input_type(), FL_MULTILINE_INPUT);
  EXPECT_TRUE(w->txtDedica->wrap());

  const Programma prog = FaiProgramma(radice);
  w->carico = prog.dove;
  const auto foto = Foto(3000, 4);
  Scrivi(radice / "Mare.bmp", foto);
  sceltaFile = (radice / "Mare.bmp").string();
  Clic(w->cmdAdd);
  Clic(w->chkAdatta);  // the picture's own bytes: the sizes are known here
  Clic(w->chkWeb);
  const std::uint64_t puzzle = prog.carico.size() + 20 + 3000;
  auto mostrata = [&](const mq::Dedica& d) {
    return mq::TestoGrandezza(puzzle + mq::LunghezzaVoceDedica(d) + mq::GrandezzaPagina(sceltaFile, d),
                              mq::SeparatoreMigliaia());
  };
  EXPECT_EQ(Didascalia(w->lblFinalSize), mostrata({}));

  // Alt+D goes to the message; the line break is typed, a C1 control is not, nor the tab, which
  // moves on to the signature.
  Tasto(FL_Alt_L, "");
  Fl::e_state = FL_ALT;
  Fl::e_keysym = 'd';
  Fl::e_text = const_cast<char*>("d");
  Fl::e_length = 1;
  Fl::handle(FL_SHORTCUT, w.get());
  Fl::e_state = 0;
  Attendi();
  ASSERT_EQ(Fl::focus(), w->txtDedica);
  prova::Digita(w.get(), "Ciao");
  Tasto(FL_Enter, "\r");
  Tasto('x', "\xC2\x85");
  Tasto(0, "\xC2\x9B");
  prova::Digita(w.get(), "è🎉");
  Attendi();
  EXPECT_STREQ(w->txtDedica->value(), "Ciao\nè🎉");
  EXPECT_EQ(Didascalia(w->lblFinalSize), mostrata({"Ciao\nè🎉", ""}));
  Tasto(FL_Tab, "\t");
  Attendi();
  EXPECT_STREQ(w->txtDedica->value(), "Ciao\nè🎉");
  ASSERT_EQ(Fl::focus(), w->txtFirma);
  prova::Digita(w.get(), "Anna");
  Tasto(FL_Enter, "\r");  // one line: the key moves on, as in the name's box
  Attendi();
  EXPECT_STREQ(w->txtFirma->value(), "Anna");
  EXPECT_EQ(Didascalia(w->lblFinalSize), mostrata({"Ciao\nè🎉", "Anna"}));

  // Pasted: the controls left out, a CR LF a line break, and no more than 500 characters.
  auto incolla = [&](Fl_Widget* o, const std::string& testo) {
    Fl::e_text = const_cast<char*>(testo.c_str());
    Fl::e_length = static_cast<int>(testo.size());
    o->handle(FL_PASTE);
    Fl::e_text = const_cast<char*>("");
    Fl::e_length = 0;
  };
  incolla(w->txtDedica, "\t<b>\x07&\x1E%s\r\n</script>");
  EXPECT_STREQ(w->txtDedica->value(), "Ciao\nè🎉<b>&%s\n</script>");
  incolla(w->txtFirma, "\n, Bruno\x1E");
  EXPECT_STREQ(w->txtFirma->value(), "Anna, Bruno");
  std::string lunga;
  for (int i = 0; i < 600; ++i) lunga += "ò";
  w->txtDedica->value("");
  incolla(w->txtDedica, lunga);
  EXPECT_EQ(mq::ContaCaratteri(w->txtDedica->value()), 500u);
  EXPECT_EQ(Didascalia(w->lblFinalSize), mostrata(w->DedicaScritta()));
  Fl::focus(w->txtDedica);
  prova::Digita(w.get(), "x");
  EXPECT_EQ(std::string(w->txtDedica->value()), lunga.substr(0, 1000));

  // Written: the entry after the picture and the page's data, as the size said.
  const mq::Dedica d = w->DedicaScritta();
  sceltaCartella = (radice / "out").string();
  Clic(w->cmdBrowse);
  ScriviNome("Mare");
  const std::string prima = Didascalia(w->lblFinalSize);
  Clic(w->cmdCreate);
  ASSERT_EQ(gBox.size(), 1u);
  EXPECT_EQ(gBox[0].testo, "I file MARE e MARE.HTML sono stati creati!");
  const auto scritto = Leggi(radice / "out" / "Mare");
  const std::string voce = mq::VoceDedica(d);
  ASSERT_GT(scritto.size(), voce.size());
  EXPECT_EQ(std::string(scritto.end() - static_cast<long>(voce.size() + 20), scritto.end()),
            "Dedica.txt  " + std::to_string(voce.size()) + "    " + voce);
  const auto pagina = Leggi(radice / "out" / "Mare.html");
  EXPECT_EQ(std::string(pagina.begin(), pagina.end()), mq::ComponiPagina(mq::ModelloPagina(), foto, 0, d));
  EXPECT_EQ(prima, mq::TestoGrandezza(scritto.size() + pagina.size(), mq::SeparatoreMigliaia()));

  // A signature with no message is told before anything is written; the button stays.
  gBox.clear();
  w->txtDedica->value("");
  ScriviNome("Onda");
  Clic(w->cmdCreate);
  ASSERT_EQ(gBox.size(), 1u);
  EXPECT_EQ(gBox[0].testo, "Impossibile usare la firma senza una dedica");
  EXPECT_FALSE(fs::exists(radice / "out" / "Onda"));
  EXPECT_TRUE(w->cmdCreate->active());
}

TEST_F(Finestra, ProgressTextAndBarFollowTheBoxsOuterSize) {
  mq::procedura::BarraProgresso& b = *w->pnlProgress;
  const int W = b.w();  // 289
  w->Riempi("90", b);
  const auto& img = b.immagine_;
  const int fine = (90 * W + 50) / 100;  // 260
  EXPECT_EQ(img.Pixel(fine - 1, 0), mq::kBlu);
  EXPECT_EQ(img.Pixel(fine, 0), mq::kBianco);

  // 0%: the text alone, centred on the outer width (drawing starts inside the frame).
  w->Riempi("0", b);
  int sinistra = img.larghezza, destra = -1;
  for (int y = 0; y < b.immagine_.altezza; ++y)
    for (int x = 0; x < b.immagine_.larghezza; ++x)
      if (b.immagine_.Pixel(x, y) != mq::kBianco) {
        sinistra = std::min(sinistra, x);
        destra = std::max(destra, x);
      }
  ASSERT_GE(destra, 0);
  EXPECT_NEAR((sinistra + destra + 1) / 2.0, W / 2.0, 1.5);
}

TEST_F(Finestra, TabCornersAreCutOff) {
  Attendi();
  w->make_current();
  const int x0 = w->picTab->x(), y0 = w->picTab->y();
  unsigned char p[3 * 4 * 4];
  // The selected first tab starts 3 pixels left of 3: its top-left corner at (0, 1).
  fl_read_image(p, x0, y0, 4, 4);
  auto pixel = [&](int x, int y) {
    return mq::ColoreRgb{p[(y * 4 + x) * 3], p[(y * 4 + x) * 3 + 1], p[(y * 4 + x) * 3 + 2]};
  };
  const mq::ColoreRgb grigio{192, 192, 192}, bianco{255, 255, 255};
  EXPECT_EQ(pixel(0, 1), grigio);  // the corner point is left out
  EXPECT_EQ(pixel(1, 1), bianco);
  EXPECT_EQ(pixel(0, 2), bianco);
}

TEST_F(Finestra, MessageBoxHasOkAndStandsCentred) {
  sorvegliante.reset();  // this test answers the box itself
  // The place and the buttons of the box that is up; then it closes.
  bool ok = false;
  int x = -1, y = -1, larghezza = 0, altezza = 0;
  prova::Quando([] { return prova::Modale() != nullptr; },
                [&] {
                  Fl_Window* m = prova::Modale();
                  x = m->x(), y = m->y(), larghezza = m->w(), altezza = m->h();
                  ok = prova::Bottoni(*m) == std::vector<std::string>{"OK"};
                  m->hide();
                });
  mq::MostraAvviso("Il file MARE è stato creato!", "Mosaiquarium", mq::Icona::Esclamazione);
  EXPECT_TRUE(ok);
  EXPECT_NEAR(x + larghezza / 2.0, Fl::w() / 2.0, 1.0);
  EXPECT_NEAR(y + altezza / 2.0, Fl::h() / 2.0, 1.0);
}

// The widgets of type T in `o` and below it, in order.
template <class T>
void Trova(Fl_Widget* o, std::vector<T*>& trovati) {
  if (auto* t = dynamic_cast<T*>(o)) trovati.push_back(t);
  if (Fl_Group* g = o->as_group())
    for (int i = 0; i < g->children(); ++i) Trova(g->child(i), trovati);
}

TEST(DialogoImmagine, ShowsTheCallersFilterTextAndMatchesAnyLetterCase) {
  // The toolkit's own dialog wherever the desktop's could be chosen: this one can be read.
  Fl::option(Fl::OPTION_FNFC_USES_GTK, false);
  prova::Casa casa;
  const prova::Variabile home("HOME", casa.path.c_str());  // the dialog keeps its settings there
  const fs::path foto = fs::path(casa.path) / "foto";
  fs::create_directories(foto);
  for (const char* n : {"Mare.JPG", "b.bmp", "c.Gif", "d.png", "e.jpeg", "bmp"}) std::ofstream(foto / n) << "x";
  std::vector<std::string> filtri, elenco;
  bool intero = false;
  std::vector<std::string> bottoni;
  prova::Quando([] { return prova::Modale() != nullptr; },
                [&] {
                  Fl_Window* m = prova::Modale();
                  std::vector<Fl_Choice*> scelte;
                  std::vector<Fl_File_Browser*> elenchi;
                  Trova(m, scelte);
                  Trova(m, elenchi);
                  if (scelte.size() == 1) {
                    filtri.push_back(scelte[0]->text(scelte[0]->value()));
                    // Whole in its box, beside the box's arrow.
                    fl_font(scelte[0]->textfont(), scelte[0]->textsize());
                    intero = fl_width(filtri.back().c_str()) + scelte[0]->h() <= scelte[0]->w();
                  }
                  if (elenchi.size() == 1)
                    for (int i = 1; i <= elenchi[0]->size(); ++i)
                      if (const char* t = elenchi[0]->text(i); t && t[std::strlen(t) - 1] != '/') elenco.push_back(t);
                  std::vector<Fl_Button*> tutti;
                  Trova(m, tutti);
                  for (Fl_Button* b : tutti)
                    if (b->label()) bottoni.push_back(b->label());
                  m->do_callback();  // the window's close control: no choice
                });
  const std::string r = mq::procedura::ScegliFile(nullptr, "File Immagine (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif",
                                                  "Seleziona l'immagine per il puzzle", foto.string());
  EXPECT_EQ(r, "");  // closed without a choice
  EXPECT_EQ(filtri, std::vector<std::string>{"File Immagine (*.bmp;*.jpg;*.gif)"});
  EXPECT_TRUE(intero);
  // The dialog speaks the wizard's language.
  EXPECT_NE(std::find(bottoni.begin(), bottoni.end(), "Annulla"), bottoni.end()) << ::testing::PrintToString(bottoni);
  std::sort(elenco.begin(), elenco.end());
  EXPECT_EQ(elenco, (std::vector<std::string>{"Mare.JPG", "b.bmp", "c.Gif"}));
}

}  // namespace

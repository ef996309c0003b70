// The wizard window driven in-process under Xvfb with synthesised events; dialogs are
// stubbed and message boxes answered from a timeout that records them.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <gtest/gtest.h>
#include <sys/stat.h>
// After the test framework: the drawing header brings X11's macros.
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Avviso.h"
#include "Dialoghi.h"
#include "Fixture.h"
#include "Pagina.h"
#include "PuzzleBas.h"
#include "Quorvane.h"

namespace {

using namespace mqtest;

struct Box {
  std::string titolo, testo;
  bool barraPiena = false;  // the progress bar was full when the box showed
};

std::vector<Box> gBox;
mq::procedura::Quorvane* gFinestra = nullptr;

// Answers every message box of the wizard as it appears.
void Sorveglia(void*) {
  if (Fl_Window* m = Fl::modal()) {
    const std::string t = mq::procedura::TestoAvviso(m);
    if (!t.empty()) {
      Box b{m->label() ? m->label() : "", t};
      if (gFinestra && !gFinestra->pnlProgress->Vuota()) {
        const auto& img = gFinestra->pnlProgress->immagine_;
        b.barraPiena = img.Pixel(0, 0) == mq::kBlu && img.Pixel(img.larghezza - 1, img.altezza - 1) == mq::kBlu;
      }
      gBox.push_back(b);
      m->hide();
    }
  }
  Fl::repeat_timeout(0.005, Sorveglia);
}

void Attendi() {
  for (int i = 0; i < 20; ++i) Fl::wait(0.01);
}

class Finestra : public ::testing::Test {
 protected:
  void SetUp() override {
    radice = CartellaNuova();
    fs::create_directories(radice / "tmp");
    fs::create_directories(radice / "dati");
    fs::create_directories(radice / "out");
    setenv("TMPDIR", (radice / "tmp").c_str(), 1);
    setenv("XDG_DATA_HOME", (radice / "dati").c_str(), 1);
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
    Fl::add_timeout(0.0, Sorveglia);
  }
  void TearDown() override {
    Fl::remove_timeout(Sorveglia);
    gFinestra = nullptr;
    w.reset();
    Fl::wait(0.01);
    fs::remove_all(radice);
  }

  // A press and release of the left button in the middle of `o`.
  void Clic(Fl_Widget* o) { ClicA(o->x() + o->w() / 2, o->y() + o->h() / 2); }
  void ClicA(int x, int y) {
    Fl::e_x = x;
    Fl::e_y = y;
    Fl::e_x_root = w->x() + x;
    Fl::e_y_root = w->y() + y;
    Fl::e_keysym = FL_Button + 1;
    Fl::e_state = FL_BUTTON1;
    Fl::handle(FL_PUSH, w.get());
    Fl::e_state = 0;
    Fl::handle(FL_RELEASE, w.get());
    Attendi();
  }
  void Tasto(int keysym, const char* testo) {
    Fl::e_keysym = keysym;
    Fl::e_text = const_cast<char*>(testo);
    Fl::e_length = static_cast<int>(std::strlen(testo));
    Fl::e_state = 0;
    Fl::handle(FL_KEYBOARD, w.get());
    Fl::e_text = const_cast<char*>("");
    Fl::e_length = 0;
  }
  void ScriviNome(const std::string& s) {
    Clic(w->ExeName);
    w->ExeName->position(0, w->ExeName->size());
    Tasto(FL_BackSpace, "");
    // One key for each character, a UTF-8 one as well.
    for (std::size_t i = 0; i < s.size();) {
      std::size_t n = 1;
      while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
      const std::string t = s.substr(i, n);
      Tasto(n == 1 ? (static_cast<unsigned char>(s[i]) | 0x20) : 0, t.c_str());
      i += n;
    }
    Attendi();
  }
  std::string Didascalia(const mq::procedura::Etichetta* e) { return e->label() ? e->label() : ""; }

  fs::path radice;
  std::unique_ptr<mq::procedura::Quorvane> w;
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
  EXPECT_EQ(Didascalia(w->lblFinalSize),
            mq::TestoGrandezza(w->carico.lunghezza.value_or(0) + 20 + 30000, mq::SeparatoreMigliaia()));

  // Cancel a second choice: the picture is forgotten.
  sceltaFile.clear();
  Clic(w->cmdAdd);
  EXPECT_EQ(w->PercorsoImmagine, "");
  EXPECT_EQ(Didascalia(w->Immagine), "");
  EXPECT_EQ(Didascalia(w->lblFinalSize), "");
  EXPECT_FALSE(w->cmdCreate->active());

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
  EXPECT_EQ(w->CopiaTemporanea, "");

  // Every letter of the name is upper-cased in the message, not only ASCII ones.
  gBox.clear();
  ScriviNome("città");
  Clic(w->cmdCreate);
  ASSERT_EQ(gBox.size(), 1u);
  EXPECT_EQ(gBox[0].testo, "Il file CITTÀ è stato creato!");
  EXPECT_TRUE(fs::exists(radice / "out" / "città"));
}

// With "Anche come pagina web" the page is written beside the puzzle; the size is of both files.
TEST_F(Finestra, WritesTheWebPageBesideThePuzzle) {
  const Programma prog = FaiProgramma(radice);
  w->carico = prog.dove;
  const auto foto = Foto(3000, 4);
  Scrivi(radice / "Mare.bmp", foto);
  sceltaFile = (radice / "Mare.bmp").string();
  Clic(w->cmdAdd);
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
      {"another box takes the focus", [&] { mq::procedura::MostraAvviso("Altro", "Mosaiquarium", mq::procedura::Icona::Esclamazione); }, 0},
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
  // Twips / 15, relative to the window; fonts of 8.25 points are 11 pixels.
  EXPECT_EQ(w->w(), 326);
  EXPECT_EQ(w->h(), 370);  // 350 and the row of the web page's check box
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

struct Visto {
  bool ok = false;
  int x = -1, y = -1, w = 0, h = 0;
};

// Records the place and the buttons of the box that is up, then closes it.
void Guarda(void* v) {
  Fl_Window* m = Fl::modal();
  if (!m || !m->shown()) {
    Fl::repeat_timeout(0.005, Guarda, v);
    return;
  }
  auto& r = *static_cast<Visto*>(v);
  r = {false, m->x(), m->y(), m->w(), m->h()};
  for (int i = 0; i < m->children(); ++i)
    if (m->child(i)->label() && std::string(m->child(i)->label()) == "OK") r.ok = true;
  m->hide();
}

TEST_F(Finestra, MessageBoxHasOkAndStandsCentred) {
  Fl::remove_timeout(Sorveglia);  // this test answers the box itself
  Visto visto;
  Fl::add_timeout(0.0, Guarda, &visto);
  mq::procedura::MostraAvviso("Il file MARE è stato creato!", "Mosaiquarium", mq::procedura::Icona::Esclamazione);
  EXPECT_TRUE(visto.ok);
  EXPECT_NEAR(visto.x + visto.w / 2.0, Fl::w() / 2.0, 1.0);
  EXPECT_NEAR(visto.y + visto.h / 2.0, Fl::h() / 2.0, 1.0);
}

}  // namespace

// What the game window puts on the screen, read back from the X server pixel by pixel and compared
// with screenshots kept in fixtures/: the start screen and a game screen, on a screen the size of
// the X server this runs under. The fixtures are kept small: wherever the screen shows the
// background texture, tiled from the window's top-left corner, they hold magenta instead (a
// colour the game never shows), and the test expects the texture there. With
// MQ_SCRIVI_SCHERMATE=<folder> the test writes what it sees, so keyed, as PPM files instead
// (convert them to PNG to make new fixtures).
#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_PNG_Image.H>
#include <FL/fl_draw.H>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Cartella.h"
#include "Disposizione.h"
#include "Eventi.h"
#include "FigureDiProva.h"
#include "OrologioFinto.h"
#include "cLoadResPicture.h"
#include "frmPuzzle.h"

#include <FL/x.H>  // last: its macros clash with names in the headers above

using namespace mq;
using namespace mq::giocatore;

namespace {

Colore Motivo(int x, int y) {
  return {static_cast<unsigned char>(x * 255 / 400), static_cast<unsigned char>(y * 255 / 400),
          static_cast<unsigned char>((x + y) % 256)};
}

struct Schermata {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
};

// The window's pixels as the X server holds them, once every pending drawing is done.
Schermata Leggi(Fl_Window& f) {
  for (int i = 0; i < 20; ++i) {
    Fl::flush();
    XSync(fl_display, False);
    Fl::wait(0.01);
  }
  Schermata s{f.w(), f.h(), {}};
  f.make_current();
  unsigned char* p = fl_read_image(nullptr, 0, 0, s.w, s.h);
  s.rgb.assign(p, p + static_cast<std::size_t>(s.w) * s.h * 3);
  delete[] p;
  return s;
}

std::string Nome(const char* cosa) {
  return std::string(cosa) + "-" + std::to_string(Fl::w()) + "x" + std::to_string(Fl::h());
}

constexpr unsigned char kChiave[3] = {255, 0, 255};

bool Uguale(const unsigned char* a, const unsigned char* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

// Compares with the fixture, or writes the fixture's source when asked to.
void Confronta(const Schermata& s, const char* cosa) {
  const std::string nome = Nome(cosa);
  Immagine trama;
  ASSERT_TRUE(cLoadResPicture().LoadResPicture(310, "CUSTOM", trama));
  ASSERT_GT(trama.w, 0);
  auto Trama = [&](int x, int y) { return trama.Pixel(x % trama.w, y % trama.h); };
  if (const char* dir = std::getenv("MQ_SCRIVI_SCHERMATE")) {
    std::vector<unsigned char> chiave = s.rgb;
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x) {
        unsigned char* p = &chiave[(static_cast<std::size_t>(y) * s.w + x) * 3];
        ASSERT_FALSE(Uguale(p, kChiave)) << "the key colour is on the screen at " << x << ", " << y;
        if (Uguale(p, Trama(x, y))) std::copy(kChiave, kChiave + 3, p);
      }
    const std::string path = std::string(dir) + "/" + nome + ".ppm";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fprintf(f, "P6\n%d %d\n255\n", s.w, s.h);
    std::fwrite(chiave.data(), 1, chiave.size(), f);
    std::fclose(f);
    return;
  }
  const std::string path = std::string(MQ_SCHERMATE) + "/" + nome + ".png";
  Fl_PNG_Image atteso(path.c_str());
  ASSERT_EQ(atteso.fail(), 0) << path;
  ASSERT_EQ(atteso.w(), s.w);
  ASSERT_EQ(atteso.h(), s.h);
  ASSERT_EQ(atteso.d(), 3);
  const auto* a = reinterpret_cast<const unsigned char*>(atteso.data()[0]);
  int diversi = 0, primoX = -1, primoY = -1;
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * s.w + x) * 3;
      const unsigned char* atteso = Uguale(&a[i], kChiave) ? Trama(x, y) : &a[i];
      if (Uguale(atteso, &s.rgb[i])) continue;
      if (diversi++ == 0) primoX = x, primoY = y;
    }
  EXPECT_EQ(diversi, 0) << nome << ": first different pixel at (" << primoX << ", " << primoY << ")";
}

class Schermate : public testing::Test {
 protected:
  void SetUp() override {
    prova::ScriviBmp(cartella / "Matrix.bmp", 380, 350, Motivo);
    finestra = std::make_unique<frmPuzzle>(Fl::w(), Fl::h(), Fl::h(), orologio);
    finestra->position(0, 0);
    ASSERT_TRUE(finestra->Form_Load(cartella.path));
  }

  // A game of the middle level, its screen always the same.
  void IniziaPartita() {
    auto& f = *finestra;
    f.optLevel_Click(1);
    f.cmdStart_Click();
    // No tick of the clock while the screen is read, however long that takes: the time bar stays
    // as the start leaves it.
    f.Timer1.Enabled(false);
    // The scatter is random: put tile i in slot i.
    const auto slot = PosizioniSlot(f.w(), f.h(), Fl::h());
    for (int i = 0; i < 36; ++i) f.picTessera[i]->position(slot[i].x, slot[i].y);
    f.redraw();
  }

  prova::Casa casa;
  prova::Cartella cartella;
  prova::OrologioFinto orologio;  // never moved
  std::unique_ptr<frmPuzzle> finestra;
};

TEST_F(Schermate, SchermataIniziale) { Confronta(Leggi(*finestra), "inizio"); }

TEST_F(Schermate, SchermataDiGioco) {
  IniziaPartita();
  Confronta(Leggi(*finestra), "gioco");
}

// A drag draws again only the places it changed, step by step; what it leaves on the screen is
// what drawing the whole window again shows, pixel for pixel.
TEST_F(Schermate, UnTrascinamentoLasciaLoSchermoComeUnDisegnoIntero) {
  IniziaPartita();
  auto& f = *finestra;
  Leggi(f);
  // Tile 1 over the others and over the board in uneven steps, held still, dragged back out.
  Tessera* t = f.picTessera[0];
  int x = t->x() + 30, y = t->y() + 40;
  prova::Evento(&f, FL_PUSH, x, y, FL_BUTTON1, FL_LEFT_MOUSE);
  ASSERT_EQ(Fl::pushed(), t);
  const int passi[][2] = {{7, 3}, {23, -5}, {40, 40}, {-3, 17}, {61, 9}, {1, 1}, {-37, -2}, {90, 50}};
  for (int giro = 0; giro < 12; ++giro)
    for (const auto& p : passi) {
      x += giro < 6 ? p[0] : -p[0], y += giro < 6 ? p[1] : -p[1] / 2;
      prova::Evento(&f, FL_DRAG, x, y, FL_BUTTON1, FL_LEFT_MOUSE);
      Fl::flush();
    }
  prova::Evento(&f, FL_RELEASE, x, y, 0, FL_LEFT_MOUSE);
  const Schermata passo = Leggi(f);
  f.redraw();
  const Schermata intero = Leggi(f);
  ASSERT_EQ(passo.rgb.size(), intero.rgb.size());
  int diversi = 0;
  for (std::size_t i = 0; i < passo.rgb.size(); i += 3) diversi += !Uguale(&passo.rgb[i], &intero.rgb[i]);
  EXPECT_EQ(diversi, 0);
}

}  // namespace

// Every text of the player's windows fits its control, in Italian and in English.
#include <FL/Fl.H>
#include <gtest/gtest.h>

#include "Cartella.h"
#include "FigureDiProva.h"
#include "Messaggi.h"
#include "OrologioFinto.h"
#include "TestiNeiControlli.h"
#include "frmAbout.h"
#include "frmDedica.h"
#include "frmMessaggi.h"
#include "frmPuzzle.h"

namespace {

using namespace mq::giocatore;

// The program's name is drawn larger than its box, over the window's background, the same in
// every language.
const std::vector<std::string> kNomi = {"Mosaiquarium"};

class Testi : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { mq::ScegliLingua(GetParam()); }
  void TearDown() override { mq::ScegliLingua("it"); }
  static std::string Elenco(const std::vector<std::string>& fuori) {
    std::string s;
    for (const auto& f : fuori) s += "\n  " + f;
    return s;
  }
  prova::Casa casa;
};

TEST_P(Testi, FinestraDiGioco) {
  prova::OrologioFinto orologio;
  prova::Cartella c;
  prova::ScriviBmp(c / "Matrix.bmp", 360, 360, [](int x, int y) {
    return mq::Colore{static_cast<unsigned char>(x), static_cast<unsigned char>(y), 0};
  });
  for (const auto& [w, h] : {std::pair{1024, 768}, std::pair{800, 600}}) {
    frmPuzzle f(w, h, h, orologio);
    ASSERT_TRUE(f.Form_Load(c.path));
    EXPECT_STREQ(f.cmdStart->label(), GetParam() == std::string("en") ? "&Play!" : "&Gioca!");
    const auto fuori = prova::TestiCheNonStanno(&f, kNomi);
    EXPECT_TRUE(fuori.empty()) << w << "x" << h << Elenco(fuori);
  }
}

TEST_P(Testi, MessaggiDiFineGioco) {
  for (int tipo = 1; tipo <= 4; ++tipo)
    for (int livello = 0; livello < 3; ++livello) {
      frmMessaggi f(nullptr, tipo, 3599, livello);
      const auto fuori = prova::TestiCheNonStanno(&f, kNomi);
      EXPECT_TRUE(fuori.empty()) << "message " << tipo << ", level " << livello << Elenco(fuori);
    }
}

TEST_P(Testi, Informazioni) {
  frmAbout f;
  const auto fuori = prova::TestiCheNonStanno(&f, kNomi);
  EXPECT_TRUE(fuori.empty()) << Elenco(fuori);
}

// The giver's message window: its title and button in the language; the message is the giver's.
TEST_P(Testi, Dedica) {
  frmDedica f(nullptr, {"Ciao", "Marco"});
  EXPECT_STREQ(f.label(), GetParam() == std::string("en") ? "A message for you" : "Una dedica per te");
  const auto fuori = prova::TestiCheNonStanno(&f, kNomi);
  EXPECT_TRUE(fuori.empty()) << Elenco(fuori);
}

INSTANTIATE_TEST_SUITE_P(Lingue, Testi, testing::Values("it", "en"));

}  // namespace

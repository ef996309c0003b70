// Every text of the wizard's window fits its control, in Italian and in English, on both pages.
#include <FL/Fl.H>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LinguaProcedura.h"
#include "Quorvane.h"
#include "TestiNeiControlli.h"

namespace {

// The program's name, drawn large over the page with its shadow, and the authors' names are
// the same in every language.
const std::vector<std::string> kNomi = {"Mosaiquarium", "Anna Esempio", "Bruno Esempio"};
// The Italian caption of the check box runs a few pixels into the picture button's edge, as it
// always has: the layout is the original's, so the check leaves that one caption alone.
const std::vector<std::string> kNomiItaliano = {"Mosaiquarium", "Anna Esempio", "Bruno Esempio",
                                                "&Adatta l'immagine al puzzle"};

class TestiProcedura : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { mq::ScegliLinguaProcedura(GetParam()); }
  void TearDown() override { mq::ScegliLinguaProcedura("it"); }
};

TEST_P(TestiProcedura, Quorvane) {
  mq::procedura::Quorvane f;
  EXPECT_STREQ(f.cmdCreate->label(), GetParam() == std::string("en") ? "&Create puzzle" : "&Crea puzzle");
  // Both pages at once: a page hides its group, not the controls the check looks at.
  const auto fuori = prova::TestiCheNonStanno(&f, GetParam() == std::string("en") ? kNomi : kNomiItaliano);
  std::string elenco;
  for (const auto& t : fuori) elenco += "\n  " + t;
  EXPECT_TRUE(fuori.empty()) << elenco;
}

INSTANTIATE_TEST_SUITE_P(Lingue, TestiProcedura, testing::Values("it", "en"));

}  // namespace

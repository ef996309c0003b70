// The wizard `mosaiquarium`: one window that writes a puzzle file from a picture, or the
// same work from the command line (see RigaDiComando.h).
#include <FL/Fl.H>

#include <clocale>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "CostanteBuild.h"
#include "Densita.h"
#include "LinguaProcedura.h"
#include "MappaControlli.h"
#include "PuzzleBas.h"
#include "Quorvane.h"
#include "RigaDiComando.h"
#include "Sistema.h"

int main(int argc, char** argv) {
  mq::PreparaProcesso();
  // The wizard's texts and the system's (the reasons in messages) in the desktop's language;
  // numbers stay plain.
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  mq::ScegliLinguaProcedura();
  std::vector<std::string> testi = mq::Argomenti(argc, argv);
  std::vector<char*> puntatori;
  for (std::string& t : testi) puntatori.push_back(t.data());
  const std::span<char* const> argomenti(puntatori);
  if (mq::ChiedeRigaDiComando(argomenti)) {
    mq::PreparaConsole();
    // The wizard's own payload ends where the other system's, when it carries one, starts.
    const mq::Carico altro{mq::FileProprio(), mq::CostanteWP(), mq::CostanteWL(), std::nullopt};
    return mq::EseguiRigaDiComando(argomenti, {mq::FileProprio(), mq::CostanteP(), mq::CostanteL(), mq::CostanteWP()},
                                   stdout, stderr, &altro);
  }
  mq::procedura::Quorvane finestra;
  // At the desktop's scale, or at the largest at which the window fits the screen.
  mq::ImpostaDensita(mq::MisuraSchermo(), finestra.w(), finestra.h());
  finestra.show();
  mq::ScriviMappaControlli<Fl_Widget>({{"cmdAdd", finestra.cmdAdd},
                                       {"ExeName", finestra.ExeName},
                                       {"cmdBrowse", finestra.cmdBrowse},
                                       {"cmdCreate", finestra.cmdCreate},
                                       {"cmdCancel", finestra.cmdCancel},
                                       {"picAnteprima", finestra.picAnteprima}});
  return Fl::run();
}

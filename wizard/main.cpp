// The wizard `mosaiquarium`: one window that writes a puzzle file from a picture, or the
// same work from the command line (see RigaDiComando.h).
#include <FL/Fl.H>
#include <fcntl.h>

#include <clocale>
#include <cstdio>
#include <optional>
#include <span>

#include "CostanteBuild.h"
#include "Densita.h"
#include "LinguaProcedura.h"
#include "MappaControlli.h"
#include "PuzzleBas.h"
#include "Quorvane.h"
#include "RigaDiComando.h"

namespace {

// Standard input, output and error held open, so that no file the wizard opens takes their
// numbers (a line meant for the terminal would go into it). One that was closed is held by
// /dev/null opened the other way round, so that using it still fails as on a closed one.
void TieniDescrittoriStandard() {
  for (int fd = 0; fd < 3; ++fd)
    if (fcntl(fd, F_GETFD) < 0) open("/dev/null", (fd == 0 ? O_WRONLY : O_RDONLY) | O_CLOEXEC);
}

}  // namespace

int main(int argc, char** argv) {
  TieniDescrittoriStandard();
  // The wizard's texts and the system's (the reasons in messages) in the desktop's language;
  // numbers stay plain.
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  mq::ScegliLinguaProcedura();
  const std::span<char* const> argomenti(argv, static_cast<std::size_t>(argc));
  if (mq::ChiedeRigaDiComando(argomenti)) {
    // The wizard's own payload ends where the Windows payload, when it carries one, starts.
    const mq::Carico windows{mq::FileProprio(), mq::CostanteWP(), mq::CostanteWL(), std::nullopt};
    return mq::EseguiRigaDiComando(argomenti, {mq::FileProprio(), mq::CostanteP(), mq::CostanteL(), mq::CostanteWP()},
                                   stdout, stderr, &windows);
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

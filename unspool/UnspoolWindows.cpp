// Unspool.exe: the program at the head of every Windows puzzle, as Unspool is on Linux. It
// unpacks the entries that follow its own S bytes into a new private folder under %TEMP%
// (expanding those stored as zstd frames, with the same checks of every entry), starts the
// first entry (the player) there, waits for it, removes the folder and ends as the player did.
// A window program has no console: a failure is told in a message box.
#include <windows.h>

#include <cstring>

#include "CostanteBuild.h"
#include "Interno.h"

// S: this program's own file length, written by the build.
MQ_COSTANTE_BUILD(gInizioVoci, MQ_MARCATORE_S);

using namespace mq::unspool;

int main() {
  const auto s = mq::LeggiCostante(gInizioVoci);
  if (!s) {
    Riga r;
    r << Tt("questo programma è stato compilato senza la posizione delle sue voci");
    r.Invia();
    Fallisci();
  }
  static char proprio[4096];
  if (mq::PercorsoProprio(proprio, sizeof proprio) == 0) {
    Riga r;
    r << Tt("impossibile conoscere il percorso di questo programma");
    r.Invia();
    Fallisci();
  }
  if (!FaiCartella()) Fallisci();
  char primo[mq::kCampoNome + 1];
  if (!Spacchetta(proprio, proprio, *s, primo)) Fallisci();
  AvviaEAttendi(primo);
}

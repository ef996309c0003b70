// Unspool: the program at the head of every puzzle. It unpacks the entries that follow
// its own S bytes into a new private folder (expanding those stored as zstd frames),
// starts the first entry (the player), waits for it to end, removes the folder and exits
// as the player did.
//
// Only POSIX and the C library: no streams, no exceptions, nothing that allocates, so
// the program stays small, starts at once and links statically against musl (see
// CMakeLists.txt), so that it can run and explain a failure wherever the player cannot.
//
// The player's standard error passes through a pipe that the stub copies on to its own,
// keeping the last few kilobytes: when the player cannot be executed, or the dynamic
// loader ends it with status 127, the stub tells the friend why, on standard error and,
// when a display is set, in a message window (zenity, kdialog or xmessage).
//
// Its files follow its steps: the signals (Interruzioni.cpp), the private folder
// (Cartella.cpp), the unpacking (Spacchetta.cpp), the messages to the friend
// (Messaggi.cpp) and starting and waiting for the player (Avvio.cpp).
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "CostanteBuild.h"
#include "InternoPosix.h"

// S: this program's own file length, written by the build after stripping.
MQ_COSTANTE_BUILD(gInizioVoci, MQ_MARCATORE_S);

using namespace mq::unspool;

int main(int argc, char** argv) {
  // Standard input, output and error open, so no file of ours takes their numbers.
  for (int fd = 0; fd < 3; ++fd)
    if (::fcntl(fd, F_GETFD) < 0 && ::open("/dev/null", O_RDWR) < 0) return 1;
  PreparaSegnali();

  const auto s = mq::LeggiCostante(gInizioVoci);
  if (!s) {
    Riga r;
    r << "questo programma è stato compilato senza la posizione delle sue voci";
    r.Invia();
    return 1;
  }
  // Our own file is opened through /proc, which holds even if it was renamed meanwhile.
  const bool proprio = argc < 2 || argv[1][0] == '\0';
  const char* apri = proprio ? mq::kFileProprio : argv[1];
  static char sorgente[4096];
  if (!proprio || mq::PercorsoProprio(sorgente, sizeof sorgente) == 0) {
    const std::size_t n = std::strlen(apri);
    const std::size_t k = n < sizeof sorgente ? n : sizeof sorgente - 1;
    std::memcpy(sorgente, apri, k);
    sorgente[k] = '\0';
  }

  if (!FaiCartella()) Fallisci();
  char primo[mq::kCampoNome + 1];
  if (!Spacchetta(apri, sorgente, *s, primo)) Fallisci();
  AvviaEAttendi(primo);
}

// What the wizard asks of the system beyond the file layer (File.h): one file per system,
// Sistema.cpp and SistemaWindows.cpp. Names are UTF-8; on Windows '\' separates folders as
// well as '/'.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Esito.h"

namespace mq {

class FileAccanto;

// The characters that separate a path's folders, and the one the wizard writes.
std::string_view Separatori();
char Separatore();

// For as long as it lives, anything from outside that would end the program (a signal; on
// Windows, Ctrl+C or the console closing) removes the file `nuovo` is writing first. On POSIX
// systems a file size limit (SIGXFSZ) is ignored meanwhile, so that the write that passes it
// fails with EFBIG and is reported like any other failed write.
class GuardiaSegnali {
 public:
  explicit GuardiaSegnali(const FileAccanto& nuovo);
  ~GuardiaSegnali();
  GuardiaSegnali(const GuardiaSegnali&) = delete;
  GuardiaSegnali& operator=(const GuardiaSegnali&) = delete;
};

// Whether the file `percorso` may be replaced by a new one written beside it: nothing there
// yet, or a regular file that its owner did not make read-only, or a symbolic link (the link is
// replaced, never what it leads to); never the picture being read (`immagine` describes the open
// picture, `nomeImmagine` names it: the same file under any name), nor a folder or anything but
// a file; and the folder must take a new file. The failure follows "Impossibile creare
// <percorso>"; `titolo` is its box's title.
Esito Sostituibile(const std::string& percorso, const struct stat* immagine, const std::string& nomeImmagine,
                   const char* titolo);

// The length of the file `percorso`; 0 when it cannot be known.
std::uint64_t LunghezzaFile(const std::string& percorso);

// The permissions a new file of the wizard takes from `modo`, as the user's settings allow.
mode_t PermessiNuovi(mode_t modo);

// The thousands separator of the user's settings; "," when they have none.
std::string SeparatoreMigliaia();

// The upper case of `c` by the system's own tables, into `m`; false when it has none.
bool MaiuscoloDelSistema(char32_t c, char32_t& m);

// Where a new puzzle goes by default: the program's folder when it can be written (a copy of
// the wizard in the user's own folder), else the user's own folder.
std::string CartellaUscita();

// The wizard's own file, from which the payload is read.
std::string FileProprio();

// The current folder; "" when it cannot be known.
std::string CartellaCorrente();

// Readies the process before anything is opened: on Linux standard input, output and error are
// held open, so that no file the wizard opens takes their numbers (a line meant for the terminal
// would go into it).
void PreparaProcesso();
// Readies the command line's output: on Windows, a window program started from a console
// writes to that console.
void PreparaConsole();
// The program's arguments, UTF-8.
std::vector<std::string> Argomenti(int argc, char** argv);

// The puzzle for this system, from the path the user gave: as given on Linux, ending in ".exe"
// on Windows.
std::string NomePuzzle(const std::string& percorso);
// The same puzzle for the friend's other system, written beside it on request, never under the
// same name: with ".exe" added for Windows (from Linux), without it for Linux (from Windows).
std::string NomePuzzleAltro(const std::string& percorso);
// The extension the window shows beside the puzzle's name: none on Linux (nullptr), ".EXE" on
// Windows.
const char* EstensioneMostrata();

// The texts of the puzzle for the other system, untranslated (Tr translates them).
struct AltroSistema {
  const char* opzione;       // on the command line
  const char* casella;       // the window's check box
  const char* suggerimento;  // its tool tip
  const char* grandezza;     // its part in the size's tool tip, ", per Windows: "
  const char* manca;         // when the wizard does not carry the other system's payload
  const char* uso;           // the command line's usage and help
  const char* aiuto;
};
const AltroSistema& Altro();

}  // namespace mq

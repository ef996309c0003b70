// The package writer: copies the payload the wizard carries into a new puzzle file and
// appends the picture as the second entry, and the giver's message (Dedica.h), when there is
// one, as the third. Every step returns an Esito: on failure the
// message to show and, as its origine, the title of the box that shows it. A failed run
// leaves no file behind and never touches an earlier puzzle of the same name.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Dedica.h"
#include "Esito.h"
#include "Pacchetto.h"
#include "Tavola.h"

namespace mq {

// Where the payload lies in the wizard's own file, as the build wrote it.
struct Carico {
  std::string file;                     // the wizard's own file
  std::optional<std::uint64_t> inizio;  // P: nothing when the build did not write it
  std::optional<std::uint64_t> lunghezza;
  std::optional<std::uint64_t> fine;  // where the next payload starts; nothing: the file's end
};

// The largest piece InserisciFile reads and writes at once: large pieces keep the copy as
// cheap as copying the file.
inline constexpr std::size_t kPezzoCopia = std::size_t{1} << 20;

// Called with the length of every piece InserisciFile copies.
using OsservaPezzi = std::function<void(std::size_t)>;

// Writes the payload at the start of the open file `fd`; `nomefile` names the puzzle
// in messages. The payload is checked against the wizard's file before it is used.
Esito InserisciDLL(int fd, const std::string& nomefile, const Carico& carico);

// Appends an entry named `voce` at the end of the open file `fd`: its header, then what
// the open descriptor `sorgente` yields up to its end, in pieces of at most kPezzoCopia
// bytes. `eseguibile` names the source in messages. The length field holds what was
// copied, also when the source grew or shrank meanwhile; `copiati` is that length. A
// source longer than `limite` bytes (one that never ends, too) is refused once it passes
// the limit. An entry the unpacker would refuse (its name holds a blank or a '/', say) is
// not written.
Esito InserisciFile(int fd, std::string_view voce, int sorgente, const std::string& eseguibile, std::uint64_t& copiati,
                    const OsservaPezzi& pezzi = {}, std::uint64_t limite = kLunghezzaMassima);

// Appends an entry named `voce` holding `dati` at the end of the open file `fd`; `eseguibile`
// names the picture in messages, as for InserisciFile.
Esito InserisciDati(int fd, std::string_view voce, std::span<const unsigned char> dati, const std::string& eseguibile);

// Reads what the open descriptor `fd` yields, from its start (a pipe: from where it stands) to
// its end, into `dati`. 0, or the reason as an errno value: EFBIG when there are more than
// `limite` bytes.
int LeggiImmagine(int fd, std::uint64_t limite, std::vector<unsigned char>& dati);

// The length of the puzzle that will be written: payload + 20 + the picture's length
// (0 when it cannot be read).
std::uint64_t GrandezzaPuzzle(std::uint64_t lunghezzaCarico, const std::string& immagine);

// Whether the unpacker accepts an entry named `nome` of `lunghezza` bytes, as its own
// strict reading of the header would find it.
bool VoceValida(std::string_view nome, std::uint64_t lunghezza);

// `n` with its digits grouped in thousands, then " Bytes".
std::string TestoGrandezza(std::uint64_t n, std::string_view separatore);

// Stages of a create run, for the caller's progress display: the checks passed (nothing
// written yet), the payload written, the picture appended and read back, the puzzle on
// disk under its name.
enum class Fase { Preparato, Carico, Accodato, Salvato };

// The whole create run, in one pass and with no temporary copy: checks that `puzzle` can
// be replaced and that the picture's entry is one the unpacker accepts, writes the payload
// into a new hidden file beside `puzzle`, appends the picture's bytes as read from the one
// descriptor opened on it, reads those bytes back from the new file with the player's
// decoder, appends the message's entry when there is a message, syncs the file and renames it
// over `puzzle`. A message that breaks the rules of ControllaDedica is refused before anything
// is written. An interruption by SIGINT,
// SIGTERM or SIGHUP meanwhile removes the new file and ends the program. `fase` is called
// after each stage; `preparato` tells the caller whether the run got past its first check
// (nothing at all done before that).
//
// How the picture goes into the puzzle: its own bytes, under the name its extension gives
// (Originale); fitted to the board by AdattaImmagine, as a JPEG entry (Adattata); or fitted
// unless it is the board's size and upright already (SeServe: the command line's default, and
// how the window's check box starts). Fitted, the picture is read and fitted before anything
// is written, and a picture that cannot be fitted stops the run there.
enum class ModoImmagine { Originale, Adattata, SeServe };
struct Richiesta {
  std::string immagine;
  std::string puzzle;
  Carico carico;
  std::uint64_t limite = kLunghezzaMassima;  // the most bytes of picture a puzzle takes
  ModoImmagine modo = ModoImmagine::Originale;
  Dedica dedica{};  // none: no entry
};

// The picture a puzzle carries, in either form: read whole from the open `fd` of the file
// `immagine` (LeggiImmagine) for the file `destinazione` (both named in messages), then
// fitted to the board as `modo` says (see Richiesta). `adattata` says whether `dati` is the
// fitted JPEG. Refused when it is larger than `limite` bytes or cannot be read or fitted.
// Fitted, its side is `*lato` (when given): the board's, or up to `latoMassimo` (AdattaImmagine).
Esito LeggiImmaginePuzzle(int fd, const std::string& immagine, const std::string& destinazione, ModoImmagine modo,
                          std::uint64_t limite, std::vector<unsigned char>& dati, bool& adattata,
                          int latoMassimo = kLatoTavola, int* lato = nullptr);
Esito CreaPuzzle(const Richiesta& r, const std::function<void(Fase)>& fase, bool& preparato,
                 const OsservaPezzi& pezzi = {});

}  // namespace mq

namespace mq {

// Writes `dati` as the whole of the file `percorso`, with permissions `modo`: into a new
// hidden file beside it, which takes its place only once complete, as a create run does (an
// interrupting signal removes it too). An earlier file of that name stays as it was on failure,
// and so does one its owner made read-only; a folder without write permission is refused, and
// so is anything but a regular file or a link at `percorso`, and the picture the data was made
// from (`immagine`, when given, describes it; `nomeImmagine` names it in the message).
Esito ScriviNuovoFile(const std::string& percorso, std::string_view dati, mode_t modo,
                      const struct stat* immagine = nullptr, const std::string& nomeImmagine = {});

}  // namespace mq

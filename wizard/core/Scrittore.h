// The package writer: copies the payload the wizard carries into a new puzzle file and
// appends the picture as the second entry. Every step tells its caller whether it
// succeeded and, when not, the message to show; a failed run leaves no file behind and
// never touches an earlier puzzle of the same name.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Pacchetto.h"

namespace mq {

// Where the payload lies in the wizard's own file, as the build wrote it.
struct Carico {
  std::string file;                     // the wizard's own file
  std::optional<std::uint64_t> inizio;  // P: nothing when the build did not write it
  std::optional<std::uint64_t> lunghezza;
};

// The message of a failed step. Empty `testo` means success.
struct Esito {
  std::string testo;
  std::string titolo;
  explicit operator bool() const { return testo.empty(); }
};

inline constexpr std::size_t kPezzoCopia = 8000;
inline constexpr std::uint64_t kIntestazione = 20;

// Called with the length of every piece InserisciFile copies.
using OsservaPezzi = std::function<void(std::size_t)>;

// "Impossibile creare " + percorso + ", " + the system's text for `errore`.
std::string TestoErrore(std::string_view inizio, std::string_view percorso, int errore);

// Copies `immagine` into a new private folder under `cartellaTemp` as "matrix" plus the
// picture's extension, never following or replacing a file already there. Sets `copia`
// to the copy's path on success. A source longer than `limite` bytes (one that never
// ends, too) is refused as soon as the copy passes the limit.
Esito CopiaImmagine(const std::string& immagine, const std::string& cartellaTemp, std::string& copia,
                    std::uint64_t limite = kLunghezzaMassima);
// Removes the copy and the private folder CopiaImmagine made for it.
void RimuoviCopia(const std::string& copia);

// Writes the payload at the start of the open file `fd`; `nomefile` names the puzzle
// in messages. The payload is checked against the wizard's file before it is used.
Esito InserisciDLL(int fd, const std::string& nomefile, const Carico& carico);

// Appends the entry of the file `eseguibile` (header, then its bytes in pieces of at
// most 8,000 bytes) at the end of the open file `fd`. An entry the unpacker would
// refuse (its name holds a blank or a '/', say) is not written.
Esito InserisciFile(int fd, const std::string& eseguibile, const OsservaPezzi& pezzi = {});

// The length of the puzzle that will be written: payload + 20 + the picture's length
// (0 when it cannot be read).
std::uint64_t GrandezzaPuzzle(std::uint64_t lunghezzaCarico, const std::string& immagine);

// Whether the unpacker accepts an entry named `nome` of `lunghezza` bytes, as its own
// strict reading of the header would find it.
bool VoceValida(std::string_view nome, std::uint64_t lunghezza);

// The thousands separator of the user's locale; "," when the locale has none.
std::string SeparatoreMigliaia();
// `n` with its digits grouped in thousands, then " Bytes".
std::string TestoGrandezza(std::uint64_t n, std::string_view separatore);

// Stages of a create run, for the caller's progress display.
enum class Fase { Preparato, Copiato, Carico, Accodato };

// The whole create run: checks that `puzzle` can be replaced and that the picture's
// entry is one the unpacker accepts, copies the picture, reads the copy with the
// player's decoder, writes the payload and the entry into a new hidden file beside
// `puzzle`, and renames it over `puzzle` at the end. An interruption by SIGINT,
// SIGTERM or SIGHUP meanwhile removes the files the run made and ends the program. `fase` is called after each stage;
// `preparato` tells the caller whether the run got past its first check (nothing at all done before that).
struct Richiesta {
  std::string immagine;
  std::string puzzle;
  std::string cartellaTemp;
  Carico carico;
};
Esito CreaPuzzle(const Richiesta& r, const std::function<void(Fase)>& fase, bool& preparato,
                 const OsservaPezzi& pezzi = {});

}  // namespace mq

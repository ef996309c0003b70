#pragma once
// The puzzle package: a program (the stub) followed by entries, each a 20-byte text header
// (12-character name, 8-character decimal length, both padded on the right with blanks)
// and then its data. No trailer, count or checksum. The stub, the packaging step and the
// wizard all read and write entries through this one module.
//
// Only the standard library, and nothing here throws or allocates except LeggiElenco and
// the helpers that work on whole files, so the stub can use the header functions cheaply.
// The header functions are compiled into the stub and say what is wrong with a header as an
// ErrorePacchetto; the helpers above the stub report an Esito (Esito.h says why).
// An entry may hold its file compressed as a zstd frame (Zstd.h); its header gives the
// frame's length.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Esito.h"
#include "Zstd.h"

namespace mq {

inline constexpr std::size_t kLunghezzaIntestazione = 20;
inline constexpr std::size_t kCampoNome = 12;
inline constexpr std::size_t kCampoLunghezza = 8;
// Eight decimal digits: 100,000,000 bytes or more cannot be written.
inline constexpr std::uint64_t kLunghezzaMassima = 99'999'999;
// Why a picture larger than kLunghezzaMassima cannot go into a puzzle, in the user's language:
// "l'immagine <immagine> è troppo grande: il puzzle può contenere al massimo 99.999.999 byte",
// without the name when it is empty.
std::string ImmagineTroppoGrande(std::string_view immagine = {});
// The player's entry name in every package.
inline constexpr std::string_view kNomeGiocatore = "Puzzle.exe";
// The picture's entry name, followed by the picture's own extension; the player finds
// it beside itself whatever the letter case.
inline constexpr std::string_view kNomeImmagine = "matrix";

using Intestazione = std::array<char, kLunghezzaIntestazione>;

// The header for an entry: the name cut to 12 characters and padded with blanks, the
// length as decimal digits padded with blanks. False (and `out` untouched) when the
// length has more than eight digits.
bool ScriviIntestazione(std::string_view nome, std::uint64_t lunghezza, Intestazione& out);

// The reader's rule for the name field: the bytes up to the first blank, at most 12.
std::string_view NomeDaCampo(std::span<const char, kCampoNome> campo);

// The reader's rule for the length field: leading blanks and tabs skipped, an optional
// sign, then digits up to the first other character (the padding). No digits gives 0.
std::int64_t LunghezzaDaCampo(std::span<const char, kCampoLunghezza> campo);

// Where the list of entries ends, as the package format has it: with fewer than 12 bytes
// left for a name the list simply ends, and those bytes are not read.
constexpr bool FineElenco(std::uint64_t restanti) { return restanti < kCampoNome; }

// Why a package cannot be unpacked safely.
enum class ErrorePacchetto {
  Nessuno,
  IntestazioneTroncata,  // 12 to 19 bytes left where a header starts: a name, a cut length
  NomeNonValido,         // empty, "." or "..", or holds '/' or a NUL
  NomeRipetuto,          // the same name as an earlier entry
  LunghezzaNonValida,    // not 1 to 8 decimal digits followed only by blanks
  DatiTroncati,          // the length runs past the end of the file
};

// A short Italian description of the error, for the stub's messages.
const char* DescriviErrore(ErrorePacchetto e);

// The strict reading of one header, as the stub uses it: the name must be usable as a
// file name inside a folder and the length must be exactly what the writer writes.
// `restanti` is the number of bytes that follow the header in the file.
// On success sets `nome` (pointing into `h`) and `lunghezza`.
ErrorePacchetto ControllaIntestazione(const Intestazione& h, std::uint64_t restanti, std::string_view& nome,
                                      std::uint64_t& lunghezza);

// One entry of a package held in memory.
struct Voce {
  std::string nome;
  std::uint64_t inizio = 0;     // offset of the data in the file
  std::uint64_t lunghezza = 0;  // data length
};

struct Elenco {
  std::vector<Voce> voci;
  Esito esito;                        // why the list stops early, with DescriviErrore's text
  std::uint64_t posizioneErrore = 0;  // offset of the header that failed
  std::uint64_t avanzo = 0;           // bytes after the last entry (fewer than 12), not read
};

// Every entry of the package `file` whose first header starts at `inizio`, with the
// strict checks of ControllaIntestazione and no repeated names. The list ends where
// FineElenco says; the bytes left then are counted in `avanzo`. An `inizio` beyond the
// end of the file is reported as a header cut short.
Elenco LeggiElenco(std::span<const unsigned char> file, std::uint64_t inizio);

// The content of an entry whose data are `dati`: the data themselves, or their expansion
// when they are a zstd frame (Zstd.h). Sets `lunghezza` to the content's length and, when
// `contenuto` is given, fills it. A failure with the decoder's DescriviErrore text when a
// frame does not expand cleanly.
Esito ContenutoVoce(std::span<const unsigned char> dati, std::uint64_t& lunghezza,
                    std::vector<unsigned char>* contenuto = nullptr);

// A whole file's bytes; on failure the system's error after "impossibile leggere <percorso>".
Esito LeggiFile(const std::string& percorso, std::vector<unsigned char>& out);

}  // namespace mq

#pragma once
// The records file: one best time per level, shared by every puzzle on the machine, kept in the
// section "Immagine" of Mosaiquarium.sco under the keys "0", "1", "2". An entry is the holder's
// name padded to 10 characters followed by the time in whole seconds ("Anna      95"); a
// missing entry reads "0", which means no record.
#include <optional>
#include <string>
#include <string_view>

#include "ProfiloPrivato.h"

namespace mq {

inline constexpr std::string_view kSezioneRecord = "Immagine";
inline constexpr std::string_view kNomeFileRecord = "Mosaiquarium.sco";
inline constexpr std::string_view kNessunRecord = "-------";

// The records file's path in the user's data folder ($XDG_DATA_HOME, else ~/.local/share),
// creating the folder when it is missing.
std::string PercorsoFileRecord();

// The stored entry of the level, "0" when there is none.
std::string VoceRecord(const std::string& percorso, int livello);

// An entry taken apart.
struct Record {
  bool presente = false;         // false for the entry "0"
  std::string nome;              // the first 10 characters, padded with blanks to 10
  std::optional<long long> tempo;  // the part from character 11 on, when it is a whole number
};
Record LeggiVoce(std::string_view voce);

// The record label's caption: "-------" without a record, else the name without its outer
// blanks, a line break and the time as mm:ss (00:00 when the time is not a number).
std::string EtichettaRecord(std::string_view voce);

// Whether a timed game of `tempo` seconds beats the entry: always without a record or with a
// stored time that is not a number; otherwise only a strictly shorter time.
bool BatteRecord(std::string_view voce, long long tempo);

// The entry to store for a new record, or nothing when the name is empty or only blanks (the
// old record stays). The name is stored as 10 characters, padding included.
std::optional<std::string> NuovaVoce(std::string_view nome, long long tempo);

// Writes the entry under the level's key.
EsitoProfilo ScriviRecord(const std::string& percorso, int livello, std::string_view voce);

}  // namespace mq

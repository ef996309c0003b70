#pragma once
// The records file: one entry per level (Record.h), shared by every puzzle on the machine, kept
// in the section "Immagine" of Mosaiquarium.sco under the keys "0", "1", "2".
#include <string>
#include <string_view>

#include "ProfiloPrivato.h"
#include "Record.h"

namespace mq {

inline constexpr std::string_view kSezioneRecord = "Immagine";
inline constexpr std::string_view kNomeFileRecord = "Mosaiquarium.sco";

// The records file's path in the user's data folder ($XDG_DATA_HOME, else ~/.local/share),
// creating the folder when it is missing.
std::string PercorsoFileRecord();

// The stored entry of the level, "0" when there is none.
std::string VoceRecord(const std::string& percorso, int livello);

// Writes the entry under the level's key.
Esito ScriviRecord(const std::string& percorso, int livello, std::string_view voce);

}  // namespace mq

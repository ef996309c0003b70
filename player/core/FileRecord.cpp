/*
 * Reads and writes one level's record entry in the shared records file, keyed by the level's
 * decimal text.
 */
#include "FileRecord.h"

namespace mq {

std::string VoceRecord(const std::string& percorso, int livello) {
  return LeggiProfilo(percorso, kSezioneRecord, std::to_string(livello), "0");
}

Esito ScriviRecord(const std::string& percorso, int livello, std::string_view voce) {
  return ScriviProfilo(percorso, kSezioneRecord, std::to_string(livello), voce);
}

}  // namespace mq

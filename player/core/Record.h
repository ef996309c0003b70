#pragma once
// A level's record entry, whatever keeps it (the records file, a browser's storage): the holder's
// name padded to 10 characters followed by the time in whole seconds ("Anna      95"); a missing
// entry reads "0", which means no record. Plain text work, no file access.
#include <optional>
#include <string>
#include <string_view>

namespace mq {

inline constexpr std::string_view kNessunRecord = "-------";

// An entry taken apart.
struct Record {
  bool presente = false;           // false for the entry "0"
  std::string nome;                // the first 10 characters, padded with blanks to 10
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

}  // namespace mq

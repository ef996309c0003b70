#pragma once
// A small private-profile (INI) file reader and writer: "[section]" lines, "key=value" lines,
// comment lines starting with ';'. Section and key names are compared without regard to letter
// case; blanks around names and around '=' are ignored; a value wrapped in double quotes reads
// without them. Writing changes only the one line (or adds the lines it needs) and keeps every
// other line and the file's line ends (CR LF or LF) exactly as they were. A UTF-8 byte-order
// mark at the start is skipped on reading and kept on writing. A file larger than
// kMassimoProfilo bytes counts as unreadable: it reads as missing and is never rewritten.
#include <cstddef>
#include <string>
#include <string_view>

#include "Esito.h"

namespace mq {

inline constexpr std::size_t kMassimoProfilo = 4u << 20;

// The value of the key in the section, or `predefinito` when the file, the section or the key
// is missing (or the file cannot be read).
std::string LeggiProfilo(const std::string& percorso, std::string_view sezione, std::string_view chiave,
                         std::string_view predefinito);

// Sets the key in the section to the value, creating the file, the section and the key as
// needed. The new content goes to a fresh file beside the old one, which replaces it only once
// it is completely written: a failure leaves the old file as it was, and carries the system's
// error number and its text. A symbolic link is written through to its target; a file without
// any write permission bit is refused (EACCES). Writers take turns: an exclusive lock on
// "<file>.lock" beside it is held from reading to renaming, so two programs writing at once
// both keep their keys.
Esito ScriviProfilo(const std::string& percorso, std::string_view sezione, std::string_view chiave,
                    std::string_view valore);

// The text of a file with the key set (the pure part of ScriviProfilo).
std::string ProfiloConChiave(std::string_view testo, std::string_view sezione, std::string_view chiave,
                             std::string_view valore);

}  // namespace mq

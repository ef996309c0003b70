#pragma once
// A small private-profile (INI) file reader and writer: "[section]" lines, "key=value" lines,
// comment lines starting with ';'. Section and key names are compared without regard to letter
// case; blanks around names and around '=' are ignored; a value wrapped in double quotes reads
// without them. Writing changes only the one line (or adds the lines it needs) and keeps every
// other line and the file's line ends (CR LF or LF) exactly as they were.
#include <string>
#include <string_view>

namespace mq {

// The value of the key in the section, or `predefinito` when the file, the section or the key
// is missing (or the file cannot be read).
std::string LeggiProfilo(const std::string& percorso, std::string_view sezione,
                         std::string_view chiave, std::string_view predefinito);

struct EsitoProfilo {
  int codice = 0;           // 0 when the write succeeded, else the system's error number
  std::string descrizione;  // the system's text for it
  explicit operator bool() const { return codice == 0; }
};

// Sets the key in the section to the value, creating the file, the section and the key as
// needed. The new content goes to a fresh file beside the old one, which replaces it only once
// it is completely written: a failure leaves the old file as it was.
EsitoProfilo ScriviProfilo(const std::string& percorso, std::string_view sezione,
                           std::string_view chiave, std::string_view valore);

// The text of a file with the key set (the pure part of ScriviProfilo).
std::string ProfiloConChiave(std::string_view testo, std::string_view sezione,
                             std::string_view chiave, std::string_view valore);

}  // namespace mq

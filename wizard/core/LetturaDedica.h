// The giver's message as the wizard takes it: from a file named on the command line, or from the
// window's boxes, checked by the rules of Dedica.h; and what is wrong with it, told to the user.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "Dedica.h"
#include "Esito.h"

namespace mq {

// The most bytes read from a message's file: far more than 500 characters can take (four bytes
// each, a CR LF for a line break, a BOM), so that every message that may go into a puzzle is read
// whole and its characters counted; a longer file is refused without being read to its end.
inline constexpr std::uint64_t kMassimoFileDedica = 16 * 1024;

// Why the message `d` cannot go into a puzzle, in the user's language; `file` names the file the
// message came from (empty: it was typed).
std::string SpiegaDedica(ProblemaDedica p, const Dedica& d, const std::string& file = {});

// The message of the file `file` (read whole, NormalizzaDedica) and the signature `firma`, checked
// (ControllaDedica) into `out`. Refused, with a message that names the file, when the file cannot
// be read, is larger than kMassimoFileDedica or breaks a rule.
Esito LeggiDedica(const std::string& file, std::string firma, Dedica& out);

// What a box of the window holds once an edit has turned its text `prima` into `dopo`: of what
// the edit put in (typed, pasted, dropped), the characters CarattereAmmesso refuses (`aCapo`: the
// message's box, where a pasted CR LF or CR becomes a line break) and bytes that are not UTF-8
// are left out, and what would take the text past `massimo` characters. `cursore` is set after
// the last byte put in. `prima` is text the box took before (valid, within its rules).
std::string Digitato(std::string_view prima, std::string_view dopo, bool aCapo, std::size_t massimo,
                     std::size_t& cursore);

// The bytes the message's entry adds to a puzzle: its header and its text; 0 without a message.
std::uint64_t LunghezzaVoceDedica(const Dedica& d);

}  // namespace mq

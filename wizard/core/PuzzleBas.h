// Path and text helpers of the wizard: plain functions of their arguments, no state.
// Paths use '/' as the separator.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace mq {

// The text after the last '/'; the whole path when it has none.
std::string EstraiNomeFile(std::string_view s);
// The path without one trailing '/'; otherwise unchanged.
std::string TogliBarra(std::string_view s);
// The text from the last '.' to the end, dot included; the whole path when it has none.
std::string EstraiEstensione(std::string_view s);
// `s` with every letter in upper case, à as À as well as a as A. `s` is UTF-8; bytes
// that are not valid UTF-8 stay as they are. The result does not depend on the user's
// locale.
std::string Maiuscolo(std::string_view s);

// The temporary folder ($TMPDIR, else /tmp) with a trailing '/'; "" when it is too long
// to be named (254 characters or more with its '/').
std::string CartellaTemp();

// The folder that holds the running program (from /proc/self/exe), without trailing '/'.
std::string CartellaProgramma();
// Where a new puzzle goes by default: the program's folder when it can be written
// (a copy of the wizard in the user's own folder), else the user's home folder.
std::string CartellaUscita();
// The wizard's own file, from which the payload is read: its folder + "/mosaiquarium".
std::string FileProprio();

// Turns a filter "Description|*.a;*.b|..." into the file chooser's form
// "Description\t*.{[aA],[bB]}\n...", so that extensions match in any letter case. A
// description's own "(...)" is dropped: the chooser adds the patterns itself.
std::string FiltroSceltaFile(std::string_view filtro);

// The width a text may take in a label of width `larghezza`: 97 % of it, rounded to
// the nearest whole pixel, a half going to the even neighbour.
int LarghezzaUtile(int larghezza);

// Shortens a path that is wider than `larghezza` (as measured by `misura`): characters
// in the middle give way to "...", keeping as much as possible of the part from the
// last '/' on, then as much of the beginning as still fits. A text that fits comes
// back unchanged. UTF-8 characters are never split.
std::string AccorciaPercorso(std::string_view testo, double larghezza,
                             const std::function<double(std::string_view)>& misura);

}  // namespace mq

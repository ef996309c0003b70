// Path and text helpers of the wizard: plain functions of their arguments, no state.
// Paths use '/' as the separator (on Windows '\' as well: Separatori in Sistema.h).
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
// `nome` ending in `estensione`: as it is when it ends so already, in any letter case.
std::string ConEstensione(std::string nome, std::string_view estensione);
// `nome` without `estensione` at its end, in any letter case.
std::string SenzaEstensione(std::string nome, std::string_view estensione);
// `s` with every letter in upper case, à as À as well as a as A. `s` is UTF-8; bytes
// that are not valid UTF-8 stay as they are. The result does not depend on the user's
// locale.
std::string Maiuscolo(std::string_view s);

// The temporary folder ($TMPDIR, else /tmp) with a trailing '/'; "" when it is too long
// to be named (254 characters or more with its '/').
std::string CartellaTemp();

// The folder that holds the running program (from /proc/self/exe), without trailing '/'.
std::string CartellaProgramma();
// Turns a filter "Description|*.a;*.b|..." into the file chooser's form
// "Description\t*.{[aA],[bB]}\n...", so that extensions match in any letter case. A
// description's own "(...)" is dropped: the chooser adds the patterns itself.
// With `senzaMaiuscole` false the patterns stay as written, for a dialog that matches any
// letter case by itself.
std::string FiltroSceltaFile(std::string_view filtro, bool senzaMaiuscole = true);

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

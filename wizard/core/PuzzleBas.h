// Path helpers of the wizard: plain functions of their arguments, no state.
#pragma once
#include <string>
#include <string_view>

namespace mq {

// The text after the last '/'; the whole path when it has none.
std::string EstraiNomeFile(std::string_view s);
// The path without one trailing '/'; otherwise unchanged.
std::string TogliBarra(std::string_view s);
// The text from the last '.' to the end, dot included; the whole path when it has none.
std::string EstraiEstensione(std::string_view s);
// The temporary folder ($TMPDIR, else /tmp) with a trailing '/'; "" when it cannot be used.
std::string CartellaTemp();

}  // namespace mq

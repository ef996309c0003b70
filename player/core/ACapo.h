#pragma once
// A text laid out in lines for a box of a given width, for windows that show a text as it is
// written (the toolkit's own wrapping reads symbols and shortcuts in it).
#include <functional>
#include <string_view>
#include <vector>

namespace mq {

// The lines that show `testo` (UTF-8) in a box `larghezza` wide: its own lines (ending at LF),
// each broken after the last blank that keeps a line within the width, a word wider than the box
// broken between characters. `misura` gives a piece's width. Each line is a piece of `testo`,
// without the LF or the blank it was broken at; an empty text is one empty line.
std::vector<std::string_view> ACapo(std::string_view testo, double larghezza,
                                    const std::function<double(std::string_view)>& misura);

}  // namespace mq

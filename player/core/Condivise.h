#pragma once
// Text helpers for the record holder's name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mq {

// How many bytes the UTF-8 character at `pos` takes: 1 to 4, and 1 for a byte that does not
// start a complete, well-formed sequence (such a byte counts as a character of its own).
std::size_t LunghezzaCarattere(std::string_view testo, std::size_t pos);

// The text as a 10-character name: control characters and broken UTF-8 bytes left out, then
// padded on the right with blanks or cut to 10 characters (never inside a character).
std::string NomeDieci(std::string_view testo);

}  // namespace mq

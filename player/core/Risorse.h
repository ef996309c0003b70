#pragma once
// The player's resources (artwork, sounds, background texture), compiled into the program.
#include <span>
#include <string_view>

namespace risorse {
// The bytes of the resource file with this name (as in player/resources/), empty when there is none.
std::span<const unsigned char> Trova(std::string_view nome);
}  // namespace risorse

namespace cataloghi {
// The message catalogues of the player's texts, by file name ("en.mo"); empty when there is none.
std::span<const unsigned char> Trova(std::string_view nome);
}  // namespace cataloghi

#pragma once
// The player's state shared between the game window, the records and the message window.
#include <cstdint>
#include <string>
#include <string_view>

namespace mq {

// Whole seconds of the current game; set to 0 at a game start and at every timer tick.
extern std::int16_t TempoGioco;
// Which end-of-game message the message window shows, 1 to 4.
extern std::int16_t TipoMessaggio;
// The name typed in the message window: always exactly 10 characters.
extern std::string NomeRecord;

// The text as a 10-character name: padded on the right with blanks or cut to 10.
std::string NomeDieci(std::string_view testo);

}  // namespace mq

#pragma once
// The end-of-game messages: what each of the four says and how it is shown.
#include <string>
#include <string_view>

#include "Costanti.h"

namespace mq {

// The message's font sizes in pixels (points at 96 dots per inch).
inline constexpr int kFontMessaggio = 19, kFontRecordBattuto = 16, kFontNuovoRecord = 13;

// What the window shows for a message: the text, its font size in pixels, which face
// (0 tongue, 1 laughing, 2 smiling; -1 none) and whether the name prompt is shown.
struct Messaggio {
  std::string testo;
  int dimensione = kFontMessaggio;
  int faccia = -1;
  bool richiesta = false;
};
// `livello` (0 to 2) names the category of message 4; `secondi` is the game's time.
Messaggio ComponiMessaggio(int tipo, int livello, int secondi);

// Chooses the language of the player's texts among the catalogues it carries: `lingua`
// ("en", "it"), or the user's own when empty.
void ScegliLingua(std::string_view lingua = {});

}  // namespace mq

#pragma once
// The programs' modal message box: a title, a text shown as it is, an icon and an OK button,
// centred on the screen.
#include <string>

namespace mq {

enum class Icona { Critico, Esclamazione };

// Shows the box and returns when it is closed (OK, Enter, Esc or the window's close control).
// Runs only the box's own event loop.
void MostraAvviso(const std::string& testo, const std::string& titolo, Icona icona);

}  // namespace mq

#pragma once
// The programs' modal message box: a title, a text shown as it is, an icon and an OK button,
// centred on the screen.
#include <string>

class Fl_Window;

namespace mq {

enum class Icona { Critico, Esclamazione };

// Shows the box and returns when it is closed (OK, Enter, Esc or the window's close control).
// Runs only the box's own event loop.
void MostraAvviso(const std::string& testo, const std::string& titolo, Icona icona);

// The text of a box made by MostraAvviso, or "" for any other window.
std::string TestoAvviso(const Fl_Window* w);

}  // namespace mq

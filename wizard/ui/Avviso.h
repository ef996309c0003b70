// The wizard's modal message box: a title, a text, an icon and an OK button.
#pragma once
#include <string>

class Fl_Window;

namespace mq::procedura {

enum class Icona { Critico, Esclamazione };

// Shows the box and returns when it is closed. Runs only the box's own event loop.
void MostraAvviso(const std::string& testo, const std::string& titolo, Icona icona);

// The text of a box made by MostraAvviso, or "" for any other window.
std::string TestoAvviso(const Fl_Window* w);

}  // namespace mq::procedura

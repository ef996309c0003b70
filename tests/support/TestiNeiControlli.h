#pragma once
// Whether every text of a window fits its control, measured with the toolkit's own text width
// in the control's own font: the check that a window holds in every language.
#include <string>
#include <vector>

class Fl_Group;

namespace prova {

// The controls of `finestra` (all of them, at any depth) whose label does not fit:
// "tooltip "text": W x H needed, w x h there". A label inside its control must be no wider
// than the control, and no taller than it by more than the font's leading; a check button's
// label fits beside its box; a label outside its control is left alone, and so are the texts
// in `nomi` (names, the same in every language).
std::vector<std::string> TestiCheNonStanno(Fl_Group* finestra, const std::vector<std::string>& nomi = {});

}  // namespace prova

// The wizard's dialogs and text fitting. The picture dialog is the toolkit's own, which
// shows each filter by the caller's text; the folder dialog the desktop's where FLTK can
// reach it.
#pragma once
#include <string>

class Fl_Widget;
class Fl_Window;

namespace mq::procedura {

class Etichetta;

// The chosen file's full path, or "" when the dialog is cancelled or fails. `filtro`
// is "Description|*.a;*.b", the description shown as it is; extensions match in any
// letter case.
std::string ScegliFile(Fl_Window* proprietario, const std::string& filtro, const std::string& titolo,
                       const std::string& cartella);

// The chosen folder, or "" when the dialog is cancelled or fails.
std::string ScegliCartella(Fl_Window* proprietario, const std::string& titolo);

// `testo` shortened with a path ellipsis to fit 97 % of the label's width, measured in
// the font of `pagina`. Stores the full text in the label's Tag and, when shortened,
// in its tool tip; a fitting text leaves the tool tip as it was. The caller shows the
// result. Needs an open display.
std::string AdattaTesto(Etichetta& etichetta, const std::string& testo, const Fl_Widget& pagina);

}  // namespace mq::procedura

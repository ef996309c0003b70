#include "Agganci.h"

#include <FL/Fl_Window.H>

namespace mq {
std::string ImpostaFileRecord() { return {}; }
std::string MostraRecord(const std::string&, int) { return "-------"; }
void ControllaRecord(const std::string&, int, Fl_Window*) {}
void MostraMessaggi(Fl_Window*) {}
void MostraAbout(Fl_Window*) {}
void ImpostaCursore(Fl_Window* finestra, int) {
  if (finestra) finestra->cursor(FL_CURSOR_DEFAULT);
}
}  // namespace mq

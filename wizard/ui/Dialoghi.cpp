#include "Dialoghi.h"

#include <FL/Fl.H>
#include <FL/Fl_Native_File_Chooser.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include "Etichetta.h"
#include "PuzzleBas.h"

namespace mq::procedura {

std::string ScegliFile(Fl_Window*, const std::string& filtro, const std::string& titolo,
                       const std::string& cartella) {
  Fl_Native_File_Chooser fc(Fl_Native_File_Chooser::BROWSE_FILE);
  fc.title(titolo.c_str());
  const std::string f = FiltroSceltaFile(filtro);
  fc.filter(f.c_str());
  fc.filter_value(0);
  fc.directory(cartella.c_str());
  if (fc.show() != 0) return "";
  const char* n = fc.filename();
  return n ? n : "";
}

std::string ScegliCartella(Fl_Window*, const std::string& titolo) {
  Fl_Native_File_Chooser fc(Fl_Native_File_Chooser::BROWSE_DIRECTORY);
  fc.title(titolo.c_str());
  if (fc.show() != 0) return "";
  const char* n = fc.filename();
  return n ? n : "";
}

std::string AdattaTesto(Etichetta& etichetta, const std::string& testo, const Fl_Widget& pagina) {
  etichetta.Tag = testo;
  fl_font(pagina.labelfont(), pagina.labelsize());
  const std::string r = AccorciaPercorso(testo, LarghezzaUtile(etichetta.w()), [](std::string_view s) {
    return fl_width(s.data(), static_cast<int>(s.size()));
  });
  if (r != etichetta.Tag) etichetta.copy_tooltip(etichetta.Tag.c_str());
  return r;
}

}  // namespace mq::procedura

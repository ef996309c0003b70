#include "Dialoghi.h"

#include <FL/Fl.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_File_Browser.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_Native_File_Chooser.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "DialogoDesktop.h"
#include "Etichetta.h"
#include "Lingua.h"
#include "PuzzleBas.h"

namespace mq::procedura {

namespace {

// The dialog's own texts in the wizard's language, set before a dialog is made.
void TestiDialogo() {
  Fl_File_Chooser::show_label = Tr("Mostra:");
  Fl_File_Chooser::favorites_label = Tr("Preferiti");
  Fl_File_Chooser::add_favorites_label = Tr("Aggiungi ai preferiti");
  Fl_File_Chooser::manage_favorites_label = Tr("Gestisci i preferiti");
  Fl_File_Chooser::filesystems_label = Tr("File system");
  Fl_File_Chooser::preview_label = Tr("Anteprima");
  Fl_File_Chooser::hidden_label = Tr("Mostra i file nascosti");
  Fl_File_Chooser::filename_label = Tr("Nome del file:");
  Fl_File_Chooser::all_files_label = Tr("Tutti i file (*)");
  Fl_File_Chooser::custom_filter_label = Tr("Filtro personalizzato");
  Fl_File_Chooser::new_directory_label = Tr("Nuova cartella?");
  Fl_File_Chooser::new_directory_tooltip = Tr("Crea una nuova cartella.");
  Fl_File_Chooser::existing_file_label = Tr("Scegliete un file esistente!");
  Fl_File_Chooser::save_label = Tr("Salva");
  fl_cancel = Tr("Annulla");
  fl_close = Tr("Chiudi");
}

// The toolkit's own file dialog, which shows each filter by the caller's text: the desktop's
// dialog, as the toolkit reaches it, would show its own patterns in place of that text. The
// list of files is matched with patterns of our own, so that extensions match in any letter
// case: the dialog would match the patterns of the text as written.
class DialogoFile {
 public:
  DialogoFile(const std::string& filtro, const std::string& titolo, const std::string& cartella) {
    std::string voci;
    std::string_view resto = filtro;
    for (bool descrizione = true; !resto.empty(); descrizione = !descrizione) {
      const auto bar = resto.find('|');
      if (descrizione) {
        if (!voci.empty()) voci += '\t';
        voci += resto.substr(0, bar);
      }
      resto = bar == std::string_view::npos ? std::string_view() : resto.substr(bar + 1);
    }
    // One line per filter, "description\tpattern": the pattern that matches in any case.
    const std::string modelli = FiltroSceltaFile(filtro);
    for (std::size_t a = 0; a < modelli.size();) {
      auto fine = modelli.find('\n', a);
      if (fine == std::string::npos) fine = modelli.size();
      const std::string riga = modelli.substr(a, fine - a);
      const auto tab = riga.find('\t');
      modelli_.push_back(tab == std::string::npos ? "*" : riga.substr(tab + 1, riga.find('\t', tab + 1) - tab - 1));
      a = fine + 1;
    }
    TestiDialogo();
    fc_ = std::make_unique<Fl_File_Chooser>(cartella.c_str(), voci.c_str(), Fl_File_Chooser::SINGLE, titolo.c_str());
    Cerca(fc_->previewButton->top_window());
    if (scelta_) {
      originale_ = scelta_->callback();
      datiOriginali_ = scelta_->user_data();
      scelta_->callback(FiltroScelto, this);
    }
    Applica();
    Allarga();
  }

  std::string Mostra() {
    fc_->show();
    while (fc_->shown()) Fl::wait();
    const char* v = fc_->count() ? fc_->value() : nullptr;
    return v ? v : "";
  }

 private:
  void Cerca(Fl_Widget* o) {
    if (auto* c = dynamic_cast<Fl_Choice*>(o)) scelta_ = c;
    if (auto* b = dynamic_cast<Fl_File_Browser*>(o)) elenco_ = b;
    if (Fl_Group* g = o ? o->as_group() : nullptr)
      for (int i = 0; i < g->children(); ++i) Cerca(g->child(i));
  }
  // The dialog grows until the longest filter text shows whole in its list of filters.
  void Allarga() {
    Fl_Window* w = fc_->previewButton->top_window();
    if (!scelta_ || !w) return;
    fl_font(scelta_->textfont(), scelta_->textsize());
    int serve = 0;
    for (int i = 0; i < scelta_->size() - 1; ++i)
      if (const char* t = scelta_->text(i)) serve = std::max(serve, static_cast<int>(fl_width(t)) + scelta_->h() + 8);
    if (serve > scelta_->w()) w->size(w->w() + serve - scelta_->w(), w->h());
  }
  // The dialog has set the list's pattern from the chosen text; one of the caller's filters
  // takes its own pattern instead.
  void Applica() {
    if (!scelta_ || !elenco_) return;
    const int i = scelta_->value();
    if (i < 0 || i >= static_cast<int>(modelli_.size())) return;
    elenco_->filter(modelli_[static_cast<std::size_t>(i)].c_str());
    if (fc_->shown()) fc_->rescan_keep_filename();
  }
  static void FiltroScelto(Fl_Widget* o, void* d) {
    auto* self = static_cast<DialogoFile*>(d);
    if (self->originale_) self->originale_(o, self->datiOriginali_);
    self->Applica();
  }

  std::unique_ptr<Fl_File_Chooser> fc_;
  std::vector<std::string> modelli_;
  Fl_Choice* scelta_ = nullptr;
  Fl_File_Browser* elenco_ = nullptr;
  Fl_Callback* originale_ = nullptr;
  void* datiOriginali_ = nullptr;
};

}  // namespace

// The desktop's dialog is the one its user knows, so it comes first, although the toolkit names
// its filters by their patterns there. Where the desktop has none, the toolkit's own dialog shows
// the caller's text.
std::string ScegliFile(Fl_Window*, const std::string& filtro, const std::string& titolo, const std::string& cartella) {
  if (DialogoDelDesktop()) {
    Fl_Native_File_Chooser fc(Fl_Native_File_Chooser::BROWSE_FILE);
    fc.title(titolo.c_str());
    const std::string f = FiltroSceltaFile(filtro, !DialogoSenzaMaiuscole());
    fc.filter(f.c_str());
    fc.filter_value(0);
    fc.directory(cartella.c_str());
    if (fc.show() != 0) return "";
    const char* n = fc.filename();
    return n ? n : "";
  }
  DialogoFile d(filtro, titolo, cartella);
  return d.Mostra();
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

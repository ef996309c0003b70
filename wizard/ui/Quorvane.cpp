// The wizard window's handlers: what each control does.
#include "Quorvane.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/platform.H>

#include <algorithm>
#include <climits>
#include <string_view>

#include "Aspetto.h"
#include "Avviso.h"
#include "Dialoghi.h"
#include "LetturaDedica.h"
#include "Lingua.h"
#include "Misure.h"
#include "Pagina.h"
#include "PuzzleBas.h"
#include "Sistema.h"

namespace mq::procedura {

namespace {

// The filter's name, shown to the user, and its patterns.
constexpr const char* kNomeFiltro = N_("File Immagine (*.bmp;*.jpg;*.gif)");
constexpr const char* kModelliFiltro = "|*.bmp;*.jpg;*.gif";

constexpr const char* kSito = "https://example.org/mosaiquarium/";
constexpr const char* kPostaAnna = "mailto:anna.esempio@example.org";
constexpr const char* kPostaBruno = "mailto:bruno.esempio@example.org";

// A button's handler. A loss of focus of the name box that the same press caused is
// handled first, as it happened first.
template <void (Quorvane::*gestore)()>
void Chiama(Fl_Widget*, void* q) {
  auto* f = static_cast<Quorvane*>(q);
  f->NomeLasciatoInSospeso();
  (f->*gestore)();
}

// The puzzle's path: a folder and the name, which on this desktop carries no extension.
std::string PercorsoDa(std::string_view cartella, std::string_view nome) {
  return TogliBarra(cartella) + Separatore() + std::string(nome);
}

}  // namespace

void Quorvane::Collega() {
  cmdAdd->callback(Chiama<&Quorvane::cmdAdd_Click>, this);
  cmdBrowse->callback(Chiama<&Quorvane::cmdBrowse_Click>, this);
  cmdCancel->callback(Chiama<&Quorvane::cmdCancel_Click>, this);
  cmdCreate->callback(Chiama<&Quorvane::cmdCreate_Click>, this);
  chkAdatta->callback(Chiama<&Quorvane::chkAdatta_Click>, this);
  ExeName->callback(Chiama<&Quorvane::ExeName_Change>, this);
  chkWeb->callback(Chiama<&Quorvane::CalcoloFile>, this);
  if (chkAltro) chkAltro->callback(Chiama<&Quorvane::CalcoloFile>, this);
  txtDedica->callback(Chiama<&Quorvane::CalcoloFile>, this);
  txtFirma->callback(Chiama<&Quorvane::CalcoloFile>, this);
  Label9->callback(Chiama<&Quorvane::Label9_Click>, this);
  Label6->callback(Chiama<&Quorvane::Label6_Click>, this);
  Label11->callback(Chiama<&Quorvane::Label11_Click>, this);
}

void Quorvane::Form_Load() {
  fl_open_display();
  color(kGrigio);
  if (icona_) Image2->image(icona_);
  DisegnaSchede(1, 0, 0);
  PercorsoPuzzle = PercorsoDa(cartellaPredefinita, ExeName->value());
  txtSetupFile->copy_label(AdattaTesto(*txtSetupFile, PercorsoPuzzle, *picContainer1).c_str());
}

void Quorvane::cmdAdd_Click() {
  const std::string r = scegliFile(this, std::string(Tr(kNomeFiltro)) + kModelliFiltro,
                                   Tr("Seleziona l'immagine per il puzzle"), CartellaCorrente());
  if (!r.empty())
    Immagine->copy_label(AdattaTesto(*Immagine, r, *picContainer1).c_str());
  else
    Immagine->copy_label("");
  Immagine->redraw();
  PercorsoImmagine = r;
  // The picture is read and fitted now, so that the preview and the size show what will be
  // written; the check box starts as the picture needs.
  scelta_.reset();
  if (!r.empty()) {
    cursor(FL_CURSOR_WAIT);
    Fl::flush();
    scelta_ = std::make_unique<ImmagineScelta>(r);
    chkAdatta->value(scelta_->AdattaPredefinita());
    chkAdatta->activate();
    cursor(FL_CURSOR_DEFAULT);
  } else {
    chkAdatta->value(1);
    chkAdatta->deactivate();
    // Before the picture button in the page's order, as on the page, so the focus goes from the
    // box to the button; and "&Annulla", later in the order, keeps Alt+A whenever it is enabled.
    picContainer1->insert(*chkAdatta, cmdAdd);
  }
  MostraAnteprima();
  AbilitaCrea();
  CalcoloFile();
}

void Quorvane::chkAdatta_Click() {
  cursor(FL_CURSOR_WAIT);
  Fl::flush();
  MostraAnteprima();
  CalcoloFile();
  cursor(FL_CURSOR_DEFAULT);
}

void Quorvane::MostraAnteprima() {
  if (!scelta_) {
    picAnteprima->Svuota();
    return;
  }
  const ImmagineScelta::Vista& v = chkAdatta->value() ? scelta_->Adattata() : scelta_->Originale();
  if (v.letta)
    picAnteprima->Mostra(v.tavola);
  else
    picAnteprima->Errore(v.motivo);
}

void Quorvane::cmdBrowse_Click() {
  const std::string r = scegliCartella(this, Tr("Seleziona la cartella di destinazione:"));
  if (r.empty()) return;
  PercorsoPuzzle = PercorsoDa(r, ExeName->value());
  txtSetupFile->copy_label(AdattaTesto(*txtSetupFile, PercorsoPuzzle, *picContainer1).c_str());
  txtSetupFile->redraw();
}

void Quorvane::ExeName_Change() {
  // The name is a file's name: a "/" (or a NUL, which a paste may bring) would put folders into
  // the puzzle's path. It never enters the box, and the user is told why.
  const std::string scritto(ExeName->value(), static_cast<std::size_t>(ExeName->size()));
  if (scritto.find_first_of(std::string_view("/\0", 2)) != std::string::npos) {
    std::string pulito;
    int posizione = ExeName->insert_position();
    for (std::size_t i = 0; i < scritto.size(); ++i) {
      if (scritto[i] != '/' && scritto[i] != '\0')
        pulito += scritto[i];
      else if (static_cast<int>(i) < ExeName->insert_position())
        --posizione;
    }
    ExeName->value(pulito.c_str());
    ExeName->insert_position(posizione);
    MostraAvviso(Tr("Il nome del file da creare non può contenere il carattere \"/\"!"), "Trovalume",
                 Icona::Esclamazione);
    ExeName->take_focus();
  }
  const std::string nome = ExeName->value();
  if (nome.empty())
    cmdCreate->deactivate();
  else
    cmdCreate->activate();
  PercorsoPuzzle = PercorsoPuzzle.substr(0, PercorsoPuzzle.size() - EstraiNomeFile(PercorsoPuzzle).size()) + nome;
  txtSetupFile->copy_label(AdattaTesto(*txtSetupFile, PercorsoPuzzle, *picContainer1).c_str());
  txtSetupFile->redraw();
}

void Quorvane::NomeLasciatoDopo(void* q) { static_cast<Quorvane*>(q)->NomeLasciatoInSospeso(); }

void Quorvane::NomeLasciato() {
  if (nomeLasciato_) return;
  nomeLasciato_ = true;
  Fl::add_timeout(0.0, NomeLasciatoDopo, this);
}

void Quorvane::NomeLasciatoInSospeso() {
  if (!nomeLasciato_) return;
  if (!shown()) {
    // The window has been closed meanwhile.
    nomeLasciato_ = false;
    return;
  }
  if (Fl::modal()) {
    // Never while another box is up: after it.
    Fl::remove_timeout(NomeLasciatoDopo, this);
    Fl::add_timeout(0.05, NomeLasciatoDopo, this);
    return;
  }
  nomeLasciato_ = false;
  Fl::remove_timeout(NomeLasciatoDopo, this);
  ExeName_LostFocus();
}

void Quorvane::ExeName_LostFocus() {
  if (*ExeName->value() != '\0') return;
  MostraAvviso(Tr("Il nome del file da creare non può essere vuoto!"), "Trovalume", Icona::Esclamazione);
  ExeName->take_focus();
}

void Quorvane::cmdCancel_Click() {
  Immagine->copy_label("");
  Immagine->redraw();
  PercorsoImmagine.clear();
  scelta_.reset();
  chkAdatta->value(1);
  chkAdatta->deactivate();
  MostraAnteprima();
  if (std::string_view(ExeName->value()) != kNomePredefinito) {
    ExeName->value(kNomePredefinito);
    ExeName_Change();
  }
  PercorsoPuzzle = PercorsoDa(cartellaPredefinita, ExeName->value());
  txtSetupFile->copy_label(AdattaTesto(*txtSetupFile, PercorsoPuzzle, *picContainer1).c_str());
  txtSetupFile->redraw();
  lblFinalSize->copy_label("");
  lblFinalSize->redraw();
  cmdCancel->deactivate();
  AbilitaCrea();
}

void Quorvane::AbilitaCrea() {
  const char* l = Immagine->label();
  if (l && *l)
    cmdCreate->activate();
  else
    cmdCreate->deactivate();
}

Dedica Quorvane::DedicaScritta() const { return {txtDedica->value(), txtFirma->value()}; }

void Quorvane::CalcoloFile() {
  const std::uint64_t l = carico.lunghezza.value_or(0);
  // Each puzzle carries the message's entry; the page, the message in its data.
  const Dedica dedica = DedicaScritta();
  const std::uint64_t voceDedica = LunghezzaVoceDedica(dedica);
  tooltipGrandezza_.clear();
  if (PercorsoImmagine.empty()) {
    lblFinalSize->copy_label("");
  } else {
    // The fitted picture is what the puzzle will hold; none when the picture cannot be fitted.
    // With the web page the total is of both files; the tool tip tells them apart.
    std::uint64_t puzzle = 0, pagina = 0, altro = 0;
    const std::uint64_t lw = caricoAltro.lunghezza.value_or(0);
    bool letta = true;
    if (scelta_ && chkAdatta->value()) {
      const ImmagineScelta::Vista& v = scelta_->Adattata();
      letta = v.letta;
      static constexpr unsigned char kInizioJpeg[2] = {0xFF, 0xD8};
      puzzle = LunghezzaPuzzle(l, v.lunghezza) + voceDedica;
      if (chkAltro && chkAltro->value()) altro = LunghezzaPuzzle(lw, v.lunghezza) + voceDedica;
      if (chkWeb->value()) {
        // The page carries its own, larger fitted picture.
        const ImmagineScelta::Vista& p = scelta_->AdattataPagina();
        letta = letta && p.letta;
        pagina = GrandezzaPagina(ModelloPagina(), p.lunghezza, kInizioJpeg, p.lato, dedica);
      }
    } else {
      puzzle = GrandezzaPuzzle(l, PercorsoImmagine) + voceDedica;
      if (chkAltro && chkAltro->value()) altro = GrandezzaPuzzle(lw, PercorsoImmagine) + voceDedica;
      if (chkWeb->value()) pagina = GrandezzaPagina(PercorsoImmagine, dedica);
    }
    const TestiGrandezza t = TestiGrandezze(puzzle, pagina, SeparatoreMigliaia(), altro);
    lblFinalSize->copy_label(letta ? t.etichetta.c_str() : "");
    if (letta) tooltipGrandezza_ = t.suggerimento;
  }
  lblFinalSize->tooltip(tooltipGrandezza_.empty() ? nullptr : tooltipGrandezza_.c_str());
  lblFinalSize->redraw();
}

void Quorvane::cmdCreate_Click() { CreaFile(); }

void Quorvane::CreaFile() {
  cmdCreate->deactivate();
  if (PercorsoImmagine.empty()) {
    // The button can be enabled by typing a name before any picture is chosen.
    MostraAvviso(Tr("Nessuna immagine selezionata: scegliete prima l'immagine da caricare nel puzzle."), "Mosaiquarium",
                 Icona::Esclamazione);
    return;
  }
  // The boxes take only what the rules allow; a signature alone is told here, before anything.
  const Dedica dedica = DedicaScritta();
  if (const ProblemaDedica problema = ControllaDedica(dedica); problema != ProblemaDedica::Nessuno) {
    MostraAvviso(SpiegaDedica(problema, dedica), "Mosaiquarium", Icona::Esclamazione);
    cmdCreate->activate();
    return;
  }
  Riempi("0", *pnlProgress);
  const std::string P = NomePuzzle(PercorsoPuzzle);
  int contatore = 0;
  bool preparato = false;
  Richiesta r{PercorsoImmagine, P, carico};
  r.modo = chkAdatta->value() ? ModoImmagine::Adattata : ModoImmagine::Originale;
  r.dedica = dedica;
  const Esito e = CreaPuzzle(
      r,
      [&](Fase f) {
        if (f == Fase::Preparato) return;
        contatore = std::min(contatore + 30, 100);
        Riempi(std::to_string(contatore), *pnlProgress);
      },
      preparato);
  // The puzzle for Windows and the web page come after the program, and only once it is written.
  const bool perAltro = chkAltro && chkAltro->value() != 0;
  Esito w;
  if (e && perAltro) {
    Richiesta rw{PercorsoImmagine, PercorsoAltro(), caricoAltro};
    rw.modo = r.modo;
    rw.dedica = dedica;
    bool preparatoW = false;
    w = CreaPuzzle(rw, {}, preparatoW);
  }
  const bool web = chkWeb->value() != 0;
  const Esito p = !e || !w || !web ? Esito{} : CreaPagina(PercorsoImmagine, PercorsoPagina(), r.modo, r.limite, dedica);
  if (!e || !w || !p) {
    const Esito& errore = !e ? e : !w ? w : p;
    MostraAvviso(errore.testo(), errore.origine(), Icona::Critico);
    if (preparato) {
      // The inputs are still good: the user may free some room and try again.
      pnlProgress->Pulisci();
      cmdCreate->activate();
    }
    return;
  }
  Riempi("100", *pnlProgress);
  cmdCreate->activate();
  cmdCancel->activate();
  std::vector<std::string> nomi{Maiuscolo(EstraiNomeFile(P))};
  if (perAltro) nomi.push_back(Maiuscolo(EstraiNomeFile(PercorsoAltro())));
  if (web) nomi.push_back(Maiuscolo(EstraiNomeFile(PercorsoPagina())));
  MostraAvviso(MessaggioCreati(nomi), "Mosaiquarium", Icona::Esclamazione);
  pnlProgress->Pulisci();
}

void Quorvane::picTab_MouseDown(int x, int y) { DisegnaSchede(0, x, y); }

void Quorvane::ApriCollegamento(const char* destinazione) {
  cursor(FL_CURSOR_WAIT);
  Fl::flush();
  if (apriCollegamento) apriCollegamento(destinazione);
  cursor(FL_CURSOR_DEFAULT);
}

void Quorvane::Label11_Click() { ApriCollegamento(kSito); }
void Quorvane::Label6_Click() { ApriCollegamento(kPostaBruno); }
void Quorvane::Label9_Click() { ApriCollegamento(kPostaAnna); }

}  // namespace mq::procedura

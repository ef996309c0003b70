/*
 * Links the game window to the records file, the modal message, dedication and about windows, and
 * the error box. Each window is a local object that is shown modally and destroyed when the call
 * returns.
 */
#include "Agganci.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include "Avviso.h"
#include "FileRecord.h"
#include "Lingua.h"
#include "frmAbout.h"
#include "frmDedica.h"
#include "frmMessaggi.h"

namespace mq::giocatore {

std::string ImpostaFileRecord() { return PercorsoFileRecord(); }

void SalvaRecord(const std::string& percorso, int livello, const std::string& voce) {
  // Esito tests false on failure, and the box then shows the failure's number and its text.
  if (const Esito esito = ScriviRecord(percorso, livello, voce); !esito) {
    MessaggioErrore(Tr("Impossibile registrare il risultato\nErrore n\xC2\xB0  ") + std::to_string(esito.codice()) +
                    "  (" + esito.testo() + ")");
  }
}

std::string MostraMessaggi(Fl_Window* proprietario, int TipoMessaggio, int TempoGioco, int livello) {
  // The window lives only for this call; the name it returns is copied out before it is destroyed.
  frmMessaggi finestra(proprietario, TipoMessaggio, TempoGioco, livello);
  return finestra.MostraModale();
}

void MostraDedica(Fl_Window* proprietario, const Dedica& dedica) {
  frmDedica finestra(proprietario, dedica);
  finestra.MostraModale();
}

void MessaggioErrore(const std::string& testo) { MostraAvviso(testo, "Mosaiquarium", Icona::Critico); }

void CorniceDialogo(Fl_Window& finestra) {
  finestra.box(FL_UP_BOX);
  finestra.redraw();
}

// The owner is not used, so the about box is not tied to the game window.
void MostraAbout(Fl_Window*) {
  frmAbout finestra;
  finestra.MostraModale();
}

}  // namespace mq::giocatore

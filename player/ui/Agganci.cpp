#include "Agganci.h"

#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>

#include "Condivise.h"
#include "Record.h"
#include "frmAbout.h"
#include "frmMessaggi.h"

namespace mq {
namespace {

void MostraMessaggi(Fl_Window* proprietario, int livello) {
  frmMessaggi finestra(proprietario, livello);
  finestra.MostraModale();
}

// A new record: asks for the name, then writes it under the level's key.
void RegistraRecord(const std::string& percorso, int livello, Fl_Window* proprietario) {
  TipoMessaggio = 4;
  MostraMessaggi(proprietario, livello);
  const std::optional<std::string> voce = NuovaVoce(NomeRecord, TempoGioco);
  if (!voce) return;  // no name: the old record stays
  if (const EsitoProfilo esito = ScriviRecord(percorso, livello, *voce); !esito) {
    fl_message_title("Mosaiquarium");
    fl_alert("Impossibile registrare il risultato\nErrore n\xC2\xB0  %d  (%s)", esito.codice,
             esito.descrizione.c_str());
  }
}

}  // namespace

std::string ImpostaFileRecord() { return PercorsoFileRecord(); }

std::string MostraRecord(const std::string& percorso, int livello) {
  return EtichettaRecord(VoceRecord(percorso, livello));
}

void ControllaRecord(const std::string& percorso, int livello, Fl_Window* proprietario) {
  if (BatteRecord(VoceRecord(percorso, livello), TempoGioco)) {
    RegistraRecord(percorso, livello, proprietario);
    return;
  }
  TipoMessaggio = 3;
  MostraMessaggi(proprietario, livello);
}

void MostraMessaggi(Fl_Window* proprietario) { MostraMessaggi(proprietario, 0); }

void MostraAbout(Fl_Window*) {
  frmAbout finestra;
  finestra.MostraModale();
}

}  // namespace mq

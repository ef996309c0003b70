#pragma once
// What the game window asks of the records, the message windows and the about box.
#include <string>

#include "Dedica.h"

class Fl_Window;

namespace mq::giocatore {

// The records file's path, worked out once at start-up.
std::string ImpostaFileRecord();
// Writes a new record's entry under the level's key in the records file at percorso; a failure
// is shown in the records box ("Impossibile registrare il risultato").
void SalvaRecord(const std::string& percorso, int livello, const std::string& voce);
// Shows the end-of-game window for the message of a game of TempoGioco seconds on the level
// modally over the owner, releases it, and returns the typed name (10 characters).
std::string MostraMessaggi(Fl_Window* proprietario, int TipoMessaggio, int TempoGioco, int livello);
// Shows the giver's message modally over the owner.
void MostraDedica(Fl_Window* proprietario, const Dedica& dedica);
// Shows the about box modally.
void MostraAbout(Fl_Window* proprietario);

// A failure: the message box (Avviso.h) with the critical-error icon, titled "Mosaiquarium",
// with an "OK" button, centred on the screen.
void MessaggioErrore(const std::string& testo);

// Gives a borderless window a raised dialog frame, drawn inside its own size, and redraws it.
void CorniceDialogo(Fl_Window& finestra);

}  // namespace mq::giocatore

#pragma once
// What the game window asks of the records, the message windows, the about box and the cursors.
#include <string>

class Fl_Window;

namespace mq {

// The records file's path, worked out once at start-up.
std::string ImpostaFileRecord();
// The record label's caption for the level, read from the records file at percorso.
std::string MostraRecord(const std::string& percorso, int livello);
// After a solved timed game (time in TempoGioco): shows message 3, or message 4 and writes a new record.
void ControllaRecord(const std::string& percorso, int livello, Fl_Window* proprietario);
// Shows the end-of-game window for TipoMessaggio modally over the owner and releases it.
void MostraMessaggi(Fl_Window* proprietario);
// Shows the about box modally.
void MostraAbout(Fl_Window* proprietario);

// The player's mouse pointers; 0 is the desktop's default arrow.
constexpr int kManoAperta = 100, kManoChiusa = 101, kIndice = 102;
void ImpostaCursore(Fl_Window* finestra, int cursore);
// The pointer last set on a shown window.
int CursoreImpostato();

// A failure: a modal box with the critical-error icon, titled "Mosaiquarium", with an "OK"
// button, centred on the screen.
void MessaggioErrore(const std::string& testo);

// Gives a borderless window a raised dialog frame, drawn inside its own size, and redraws it.
void CorniceDialogo(Fl_Window& finestra);

}  // namespace mq

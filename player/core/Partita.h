#pragma once
// A game session: the rules of one game after another, with no window and no file access. It owns
// the level, the clock (through Orologio), the tiles fixed so far, the one end of each game and the
// records decision. Each call says what happened as an Evento: the sounds to play, the tile's fate,
// the end-of-game message to show. The window carries these out and feeds back the typed name;
// whoever writes the records file is told the entry to store.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Disposizione.h"
#include "Gioco.h"

namespace mq {

// What an event of the game asks of the window.
struct Evento {
  std::vector<std::int16_t> suoni;  // sound ids to play, in this order
  bool fissata = false;             // the dropped tile is fixed at its home place and disabled
  bool rimessa = false;             // the dropped tile goes back to where it was picked up
  std::optional<Tick> tick;         // what the time bar and its label show now
  bool finita = false;              // the game has just ended: the timer stops, the start screen returns
  std::int16_t TipoMessaggio = 0;   // the end-of-game message to show before that, 0 for none
};

class Partita {
 public:
  // The stored entry of a level's record ("0" when there is none), as the records file or the
  // browser's storage keeps it.
  using LettoreRecord = std::function<std::string(int livello)>;

  Partita(const Orologio& orologio, LettoreRecord voceRecord);

  // A level button: the level for the next games.
  Evento ScegliLivello(int livello);
  // "&Gioca!": a game of the chosen level starts, untimed when senzaTempo.
  Evento Inizia(bool senzaTempo);
  // A tick of the timer; the bar is larghezzaBarra pixels wide. A timed game at its limit is lost.
  Evento Timer1_Timer(int larghezzaBarra);
  // A tile is picked up.
  Evento Presa();
  // Tile indice is dropped with its window's corner at angolo; the board's corner is at tavola.
  // The 36th fixed tile solves the puzzle.
  Evento Rilascio(int indice, Punto angolo, Punto tavola);
  // "Nuovo gioco": the game is abandoned, with no message and no record.
  Evento Abbandona();
  // After message 4 closed with NomeRecord typed: the entry to store under the level's key, or
  // nothing when the name is empty or only blanks, or when the game set no record.
  std::optional<std::string> RegistraRecord(std::string_view NomeRecord);
  // The record label's caption for the chosen level.
  std::string MostraRecord() const;

  bool inGioco() const { return inGioco_; }
  // How many games have ended (solved, lost or abandoned).
  int partiteConcluse() const { return partiteConcluse_; }

  int Livello = 0;
  int TempoLimite = 0;
  int OraFine = 0;  // the time limit as a time of day: seconds after midnight
  int TessereInserite = 0;
  std::int64_t TickInizio = 0;
  std::int16_t TempoGioco = 0;                    // whole seconds of the game, as of the last tick
  std::int16_t TipoMessaggio = 0;                 // the message of the last end, 0 for an abandoned game
  std::string NomeRecord = std::string(10, ' ');  // the name typed for the last new record

 private:
  void Fine(Evento& e, std::int16_t messaggio);
  std::int16_t ControllaRecord() const;

  const Orologio& orologio_;
  LettoreRecord voceRecord_;
  bool inGioco_ = false;
  bool senzaTempo_ = false;
  int partiteConcluse_ = 0;
};

}  // namespace mq

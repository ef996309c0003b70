#pragma once
// A game session: the rules of one game after another, with no window and no file access. It owns
// the level, the timer switch, the clock (through Orologio), every tile's state, the one end of
// each game and the records decision. Each call says what happened as an Evento: whether the
// rules took it, the sounds to play, where the tile goes, the steps that end a game. The window
// (or the web page) carries these out and feeds back the typed name; whoever writes the records
// file is told the entry to store.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Costanti.h"
#include "Disposizione.h"
#include "Gioco.h"

namespace mq {

// The steps that close a game, in the order the window takes them.
enum class Passo {
  RialzaCornice,  // the board's frame turns raised
  Messaggio,      // the end-of-game message, modal; the record is stored when it closes
  TornaInizio,    // the start screen returns with a new scatter
};

// What an event of the game asks of the window.
struct Evento {
  bool accolto = false;             // the rules took the event; nothing else is asked when false
  std::vector<std::int16_t> suoni;  // sound ids to play, in this order
  bool fissata = false;             // the dropped tile is fixed at its home place and disabled
  bool rimessa = false;             // the tile goes back to where it was picked up
  std::optional<Punto> posto;       // where the dropped tile's window goes (fixed or sent back)
  std::optional<Tick> tick;         // what the time bar and its label show now
  bool finita = false;              // the game has just ended: the timer stops
  std::int16_t TipoMessaggio = 0;   // the end-of-game message to show, 0 for none
  std::vector<Passo> passi;         // how the ended game closes, in order
};

// A tile during a game.
enum class StatoTessera { Libera, Presa, Fissata };

class Partita {
 public:
  // The stored entry of a level's record ("0" when there is none), as the records file or the
  // browser's storage keeps it.
  using LettoreRecord = std::function<std::string(int livello)>;

  Partita(const Orologio& orologio, LettoreRecord voceRecord);

  // A level button: the level for the next games (none can be chosen during a game).
  Evento ScegliLivello(int livello);
  // The timer switch: the next games are untimed, or timed again.
  Evento CommutaTimer();
  // The about box opens.
  Evento Info() const;
  // "&Gioca!": a game of the chosen level starts; refused during a game or before any level.
  Evento Inizia();
  // A tick of the timer; the bar is larghezzaBarra pixels wide. A timed game at its limit is lost.
  Evento Timer1_Timer(int larghezzaBarra);
  // Tile indice, free, is picked up with its window's corner at angolo. Refused when it is fixed,
  // when another tile is held, or outside a game.
  Evento Presa(int indice, Punto angolo);
  // The held tile indice is dropped with its window's corner at angolo; the board's corner is at
  // tavola. The 36th fixed tile solves the puzzle. Refused for a tile not held.
  Evento Rilascio(int indice, Punto angolo, Punto tavola);
  // The drag of the held tile indice is cut short (the pointer was taken away): the tile goes
  // back to where it was picked up, as after a drop anywhere but home.
  Evento Annulla(int indice);
  // "Nuovo gioco": the game is abandoned, with no message and no record.
  Evento Abbandona();
  // After message 4 closed with NomeRecord typed: the entry to store under the level's key, or
  // nothing when the name is empty or only blanks, or when the game set no record.
  std::optional<std::string> RegistraRecord(std::string_view NomeRecord);
  // The record label's caption for the chosen level.
  std::string MostraRecord() const;

  bool inGioco() const { return inGioco_; }
  bool livelloScelto() const { return livelloScelto_; }
  bool senzaTempo() const { return senzaTempo_; }
  // Tile i's state (1 to 36); a tile of no game is free.
  StatoTessera Stato(int i) const;
  // How many games have ended (solved, lost or abandoned).
  int partiteConcluse() const { return partiteConcluse_; }

  int Livello() const { return livello_; }
  int TempoLimite() const { return tempoLimite_; }
  int OraFine() const { return oraFine_; }  // the time limit as a time of day: seconds after midnight
  int TessereInserite() const { return tessereInserite_; }
  std::int16_t TempoGioco() const { return tempoGioco_; }        // whole seconds of the game, as of the last tick
  std::int16_t TipoMessaggio() const { return tipoMessaggio_; }  // of the last end, 0 for an abandoned game
  const std::string& NomeRecord() const { return nomeRecord_; }  // the name typed for the last new record

 private:
  Evento Rimetti(int indice);
  void Fine(Evento& e, std::int16_t messaggio, bool corniceDopo);
  std::int16_t ControllaRecord() const;
  bool Tenuta(int indice) const;

  const Orologio& orologio_;
  LettoreRecord voceRecord_;
  int livello_ = 0;
  bool livelloScelto_ = false;
  bool senzaTempo_ = false;
  bool inGioco_ = false;
  int tempoLimite_ = 0;
  int oraFine_ = 0;
  int tessereInserite_ = 0;
  std::int64_t tickInizio_ = 0;
  std::int16_t tempoGioco_ = 0;
  std::int16_t tipoMessaggio_ = 0;
  std::string nomeRecord_ = std::string(kCaratteriNome, ' ');
  int partiteConcluse_ = 0;
  std::array<StatoTessera, kTessere> tessere_{};
  Punto origine_;  // where the held tile was picked up
};

}  // namespace mq

#pragma once
// The numbers of the game, in pixels of the game window unless said otherwise.
#include <cstdint>

#include "Tavola.h"  // the board's side and grey, and Colore

namespace mq {

inline constexpr int kCella = 60;  // six cells of 60 on each side
inline constexpr int kLatoGriglia = 6;
inline constexpr int kTessere = 36;
inline constexpr int kCornice = 70;                      // a tile shows at most its top-left 70 by 70 pixels
inline constexpr int kLatoTessera = 77;                  // tile window: 1155 twips
inline constexpr int kTempoLimite[3] = {300, 240, 180};  // seconds, by level
inline constexpr int kIntervalloTimer = 200;             // milliseconds between timer ticks
inline constexpr int kSchermoMinimoW = 800, kSchermoMinimoH = 600;
// A records name keeps this many characters (NomeDieci), the records file as many in its field.
inline constexpr int kCaratteriNome = 10;

// The player's sounds, by their resource ids.
inline constexpr std::int16_t kSuonoPresa = 201;         // a tile is picked up or fixed
inline constexpr std::int16_t kSuonoRimessa = 202;       // a tile is sent back
inline constexpr std::int16_t kSuonoScelta = 203;        // a level button or the timer toggle
inline constexpr std::int16_t kSuonoInizio = 204;        // a game starts
inline constexpr std::int16_t kSuonoTempoScaduto = 206;  // a timed game reaches its limit
inline constexpr std::int16_t kSuonoInfo = 207;          // the about box opens
inline constexpr std::int16_t kSuonoAbbandono = 208;     // a game is abandoned
inline constexpr std::int16_t kSuonoRisolto = 210;       // the puzzle is solved

// The end-of-game messages, as TipoMessaggio names them.
inline constexpr std::int16_t kMessaggioTempoScaduto = 1;      // a timed game is lost
inline constexpr std::int16_t kMessaggioRisolto = 2;           // an untimed game is solved
inline constexpr std::int16_t kMessaggioRecordNonBattuto = 3;  // a timed game is solved, no record
inline constexpr std::int16_t kMessaggioNuovoRecord = 4;       // a timed game is solved in record time

// Sizes of the window's panels and decorations as designed (twips / 15).
inline constexpr int kStartW = 469, kStartH = 68;        // picStart
inline constexpr int kDisplayW = 273, kDisplayH = 54;    // picDisplay
inline constexpr int kProgressW = 378, kProgressH = 19;  // picProgress
inline constexpr int kTimerW = 42, kTimerH = 18;         // lblTimer
inline constexpr int kChiodoW = 32, kChiodoH = 32;       // imgchiodo
inline constexpr int kTitoloW = 361, kTitoloH = 57;      // lblTitolo
inline constexpr int kDedicaLato = 40;                   // cmdDedica, beside picStart

inline constexpr Colore kGrigioFinestra{192, 192, 192};

}  // namespace mq

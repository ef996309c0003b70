#pragma once
// The game window's controls as one table: where each stands on its panel, the artwork it shows,
// the mouse pointers' hot spots and the message window's faces. The program's windows build
// themselves from it and the web page is served it, so both show the same stage.
#include <cstdlib>
#include <string_view>

namespace mq {

struct Rettangolo {
  int x = 0, y = 0, w = 0, h = 0;
  friend constexpr bool operator==(const Rettangolo&, const Rettangolo&) = default;
};

// The panel a control stands on: the start screen's or the game's.
enum class Sede { Start, Display };

struct Comando {
  std::string_view nome;  // the control's name in the window ("optLevel(0)", "cmdBack", ...)
  Sede sede;
  Rettangolo r;              // inside its panel
  std::string_view figura;   // its artwork, "" for none
  std::string_view premuta;  // the artwork while it is pressed, "" when it keeps the same
};

inline constexpr Comando kComandi[] = {
    {"optLevel(0)", Sede::Start, {7, 7, 54, 53}, "faccia-facile", ""},
    {"optLevel(1)", Sede::Start, {71, 7, 54, 53}, "faccia-medio", ""},
    {"optLevel(2)", Sede::Start, {134, 7, 54, 53}, "faccia-difficile", ""},
    {"cmdStart", Sede::Start, {195, 7, 80, 53}, "tessere", ""},
    {"chkTimer", Sede::Start, {282, 8, 54, 53}, "cronometro", "cronometro-barrato"},
    {"cmdInfo", Sede::Start, {345, 8, 54, 53}, "info", ""},
    {"cmdEsci", Sede::Start, {408, 8, 54, 53}, "esci", ""},
    {"Image2", Sede::Display, {8, 10, 32, 32}, "laureato", ""},
    {"Label2", Sede::Display, {56, 4, 113, 12}, "", ""},
    {"lblWinner", Sede::Display, {56, 18, 113, 29}, "", ""},
    {"cmdBack", Sede::Display, {220, 6, 42, 42}, "nuovo", ""},
};

// The web page's two stages: the game window's own (for a screen wider than high) and one for a
// phone held upright, with the board on top, the tiles in a tray below it and larger controls.
enum class Orientamento { Orizzontale, Verticale };

// On the upright stage the panels are as wide as the stage and their controls large enough for a
// finger: the start panel's in two rows, the game panel's in one. The rest keep their place.
struct ComandoVerticale {
  std::string_view nome;
  Rettangolo r;  // inside its panel
};
inline constexpr ComandoVerticale kComandiVerticali[] = {
    {"optLevel(0)", {13, 8, 86, 64}}, {"optLevel(1)", {105, 8, 86, 64}}, {"optLevel(2)", {197, 8, 86, 64}},
    {"cmdStart", {289, 8, 98, 64}},   {"chkTimer", {13, 80, 120, 64}},   {"cmdInfo", {140, 80, 120, 64}},
    {"cmdEsci", {267, 80, 120, 64}},  {"Image2", {16, 19, 32, 32}},      {"Label2", {60, 4, 250, 19}},
    {"lblWinner", {60, 24, 250, 42}}, {"cmdBack", {327, 5, 60, 60}},
};

// The control named so. The windows ask only for names of the table (a test checks each one).
inline const Comando& ComandoDi(std::string_view nome) {
  for (const Comando& c : kComandi)
    if (c.nome == nome) return c;
  std::abort();
}

// Where control c stands on its panel of the stage o.
inline Rettangolo RettangoloDi(const Comando& c, Orientamento o) {
  if (o == Orientamento::Orizzontale) return c.r;
  for (const ComandoVerticale& v : kComandiVerticali)
    if (v.nome == c.nome) return v.r;
  std::abort();
}

// The player's mouse pointers (0 is the desktop's default arrow) and their hot spots.
inline constexpr int kManoAperta = 100, kManoChiusa = 101, kIndice = 102;
struct PuntoCaldo {
  int cursore, hx, hy;
};
inline constexpr PuntoCaldo kPuntiCaldi[] = {{kManoAperta, 16, 15}, {kManoChiusa, 15, 17}, {kIndice, 12, 1}};

// The faces of the end-of-game message window, by the message's face number.
inline constexpr std::string_view kFacceMessaggio[] = {"smile-lingua", "smile-ride", "smile-sorride"};

}  // namespace mq

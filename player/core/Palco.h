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

// The control named so. The windows ask only for names of the table (a test checks each one).
inline const Comando& ComandoDi(std::string_view nome) {
  for (const Comando& c : kComandi)
    if (c.nome == nome) return c;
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

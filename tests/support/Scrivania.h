// Driving the programs from outside, as a user at the desktop does: shell commands (xdotool
// among them) and the screen as the X server shows it. For the tests that run whole programs
// (the end-to-end run, the Windows game under Wine).
#pragma once
#include <chrono>
#include <string>
#include <thread>

#include "Immagine.h"

namespace prova {

// What the command prints on its standard output, without the line ends at its end.
std::string Esegui(const std::string& comando);

// xdotool with these arguments, then a short pause for the program to take the events in.
void Xdo(const std::string& argomenti);

// Whether `condizione` came true within `secondi`, asked every 100 ms.
template <class F>
bool Attendi(F condizione, int secondi = 30) {
  const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(secondi);
  while (std::chrono::steady_clock::now() < fine) {
    if (condizione()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// The whole screen as it is now; an empty picture when the display does not answer.
mq::Immagine Schermo();

}  // namespace prova

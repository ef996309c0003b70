#pragma once
// A clock of the test's own for the game: it stands still until the test moves it.
#include <cstdint>

#include "Gioco.h"

namespace prova {

struct OrologioFinto : mq::Orologio {
  explicit OrologioFinto(std::int64_t inizio = 1'000'000) : ms(inizio) {}
  std::int64_t ms;
  std::int64_t Millisecondi() const override { return ms; }
};

}  // namespace prova

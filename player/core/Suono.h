#pragma once
#include <cstdint>

namespace mq {
// Plays the player's sound with this id (201, 202, 203, 204, 206, 207, 208, 210) and returns at once;
// a new sound cuts off the one playing. Silent where there is no sound device.
void Suona(std::int16_t id);
}  // namespace mq

#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace mq {
// Plays the player's sound with this id (201, 202, 203, 204, 206, 207, 208, 210) and returns at once;
// a new sound cuts off the one playing. Silent where there is no sound device.
void Suona(std::int16_t id);

// The player's sound with this id as a 16-bit PCM WAV image, ready to play; null when the player
// has no such sound. The player carries its sounds as IMA ADPCM (Adpcm.h): each is decoded the
// first time it is asked for and kept for the life of the program, so the bytes never move while
// the system plays them.
std::shared_ptr<const std::vector<unsigned char>> ImmagineSuono(std::int16_t id);
}  // namespace mq

#include "Suono.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AudioAlsa.h"
#include "Risorse.h"

namespace mq {
namespace {

// The complete WAV image of the sound last started. The worker holds its own reference while
// it plays, so replacing this never pulls the bytes from under a playing sound.
std::shared_ptr<const std::vector<unsigned char>> BufferSuono;

Riproduttore& Uscita() {
  static Riproduttore riproduttore([]() -> std::unique_ptr<UscitaSuono> {
    // MQ_SENZA_AUDIO=1 keeps the player silent (tests, and desktops where sound misbehaves).
    const char* muto = std::getenv("MQ_SENZA_AUDIO");
    if (muto && *muto && std::string(muto) != "0") return nullptr;
    return UscitaAlsa();
  });
  return riproduttore;
}

}  // namespace

void Suona(std::int16_t id) {
  const std::span<const unsigned char> dati = risorse::Trova("suono" + std::to_string(id) + ".wav");
  // A sound the player does not carry plays nothing, but still cuts off the one playing.
  BufferSuono = std::make_shared<const std::vector<unsigned char>>(dati.begin(), dati.end());
  Uscita().Suona(BufferSuono);
}

}  // namespace mq

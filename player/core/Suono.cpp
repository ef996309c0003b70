#include "Suono.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AudioAlsa.h"

namespace mq {
namespace {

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
  // A sound the player does not carry plays nothing, but still cuts off the one playing. The worker
  // holds its own reference to the image while it plays.
  Uscita().Suona(ImmagineSuono(id));
}

}  // namespace mq

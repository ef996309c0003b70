// Suono.h's ImmagineSuono: shared by the Linux and the Windows players.
#include <map>
#include <mutex>
#include <string>

#include "Adpcm.h"
#include "Risorse.h"
#include "Suono.h"

namespace mq {

// Decodes each sound id at most once and keeps the PCM for the program's life; the mutex lets
// callers on different threads share one cache, and callers share the returned bytes.
std::shared_ptr<const std::vector<unsigned char>> ImmagineSuono(std::int16_t id) {
  static std::mutex mutex;
  static std::map<std::int16_t, std::shared_ptr<const std::vector<unsigned char>>> decodificati;
  std::lock_guard blocco(mutex);
  // operator[] inserts a null entry for an id it has not seen, so a failed decode leaves a null
  // entry and the next call tries again.
  auto& immagine = decodificati[id];
  if (!immagine) {
    auto pcm = WavPcm(risorse::Trova("suono" + std::to_string(id) + ".wav"));
    if (pcm.empty()) return nullptr;
    immagine = std::make_shared<const std::vector<unsigned char>>(std::move(pcm));
  }
  return immagine;
}

}  // namespace mq

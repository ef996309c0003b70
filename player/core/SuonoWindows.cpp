// Suono.h on Windows: the system plays the WAV image from memory on its own; a new sound cuts
// off the one playing, as PlaySound does.
// windows.h first: the headers after it need its types.
#include <windows.h>

#include <mmsystem.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Suono.h"

namespace mq {

void Suona(std::int16_t id) {
  // MQ_SENZA_AUDIO=1 keeps the player silent (tests, and desktops where sound misbehaves).
  static const bool muto = [] {
    const char* m = std::getenv("MQ_SENZA_AUDIO");
    return m && *m && std::string(m) != "0";
  }();
  if (muto) return;
  // The bytes must outlive the sound, which plays after the call returns: ImmagineSuono keeps
  // every image it has decoded for the life of the program.
  const auto immagine = ImmagineSuono(id);
  if (!immagine) {
    ::PlaySoundW(nullptr, nullptr, 0);  // a sound the player does not carry still cuts one off
    return;
  }
  ::PlaySoundW(reinterpret_cast<LPCWSTR>(immagine->data()), nullptr, SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
}

}  // namespace mq

#pragma once
// The player's sound output: one worker thread that plays one WAV image at a time on a device.
// Starting a sound cuts off the one playing; where there is no device, sounds are skipped.
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Wav.h"

namespace mq {

// One sound device. Used by the worker thread only.
class UscitaSuono {
 public:
  virtual ~UscitaSuono() = default;
  // Opens the device for this format; false when it cannot play it (or there is no device).
  virtual bool Apri(const Wav& formato) = 0;
  // Writes up to `frame` frames, waiting at most a short while (a few hundredths of a second)
  // for room; returns how many were taken, or a negative number when the sound cannot go on.
  virtual long Scrivi(const unsigned char* dati, std::size_t frame) = 0;
  // True while frames written are still to be heard. Starts playback of a sound too short
  // to have started on its own.
  virtual bool InCorso() = 0;
  // Stops at once, dropping whatever is still queued, and closes the device.
  virtual void Chiudi() = 0;
};

// The ALSA device "default", with libasound.so.2 loaded at run time; nullptr when the library
// cannot be loaded. Opening fails (and the sound is skipped) when there is no sound card.
std::unique_ptr<UscitaSuono> UscitaAlsa();

class Riproduttore {
 public:
  // The factory is called once, on the worker thread, before the first sound; a nullptr
  // result means silence for the life of the object.
  using Fabbrica = std::function<std::unique_ptr<UscitaSuono>()>;
  explicit Riproduttore(Fabbrica fabbrica);
  ~Riproduttore();
  Riproduttore(const Riproduttore&) = delete;
  Riproduttore& operator=(const Riproduttore&) = delete;

  // Plays this WAV image and returns at once; cuts off the sound playing. The bytes stay alive
  // until the sound is over or has been stopped.
  void Suona(std::shared_ptr<const std::vector<unsigned char>> wav);
  // True while a sound is being played or waits to be.
  bool Occupato() const;

 private:
  void Lavora();

  Fabbrica fabbrica_;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::shared_ptr<const std::vector<unsigned char>> richiesta_;
  bool in_attesa_ = false;  // a request not yet taken by the worker
  unsigned long generazione_ = 0;
  bool suonando_ = false;
  bool fine_ = false;
  std::thread lavoratore_;
};

}  // namespace mq

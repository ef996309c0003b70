/*
 * Plays WAV images through ALSA, whose library is loaded at run time, on one worker thread. Suona
 * stores the newest request under the mutex, raises a generation counter and wakes the worker. The
 * worker takes the request and creates the output once through the factory. It writes the frames
 * in short pieces, then waits for the queue to drain, checking between steps whether the
 * generation has moved on or the object is ending. Occupato reads a flag that only the worker
 * clears, and only when no newer sound was asked for meanwhile.
 */
#include "AudioAlsa.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdarg>

namespace mq {
namespace {

// The few ALSA functions the player needs, looked up in libasound.so.2 at run time so the player
// starts (silent) on a desktop without it. The header gives the types only.
struct Alsa {
  decltype(&snd_pcm_open) open = nullptr;
  decltype(&snd_pcm_set_params) set_params = nullptr;
  decltype(&snd_pcm_writei) writei = nullptr;
  decltype(&snd_pcm_wait) wait = nullptr;
  decltype(&snd_pcm_recover) recover = nullptr;
  decltype(&snd_pcm_start) start = nullptr;
  decltype(&snd_pcm_state) state = nullptr;
  decltype(&snd_pcm_delay) delay = nullptr;
  decltype(&snd_pcm_drop) drop = nullptr;
  decltype(&snd_pcm_close) close = nullptr;
  decltype(&snd_lib_error_set_handler) error_handler = nullptr;
  void* lib = nullptr;

  bool Carica() {
    lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    // Without the library UscitaAlsa returns nullptr, so the player stays silent rather than
    // failing to start.
    if (!lib) return false;
    bool ok = true;
    auto trova = [&](auto& f, const char* nome) {
      f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(dlsym(lib, nome));
      // ok stays false once any symbol is missing; the remaining lookups still run, but the whole
      // set is rejected.
      ok = ok && f;
    };
    trova(open, "snd_pcm_open");
    trova(set_params, "snd_pcm_set_params");
    trova(writei, "snd_pcm_writei");
    trova(wait, "snd_pcm_wait");
    trova(recover, "snd_pcm_recover");
    trova(start, "snd_pcm_start");
    trova(state, "snd_pcm_state");
    trova(delay, "snd_pcm_delay");
    trova(drop, "snd_pcm_drop");
    trova(close, "snd_pcm_close");
    trova(error_handler, "snd_lib_error_set_handler");
    return ok;
  }
};

// ALSA prints its complaints (no card, no such device) on stderr; a game has no use for them.
void Muto(const char*, int, const char*, int, const char*, ...) {}

class UscitaAlsaImpl : public UscitaSuono {
 public:
  // The silent handler is installed as soon as an output exists, before any device is opened.
  explicit UscitaAlsaImpl(Alsa alsa) : a_(alsa) { a_.error_handler(&Muto); }
  ~UscitaAlsaImpl() override { Chiudi(); }

  bool Apri(const Wav& f) override {
    Chiudi();
    // Non-blocking open: a device held by another program must not stall the worker.
    if (a_.open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
      pcm_ = nullptr;
      return false;
    }
    const snd_pcm_format_t formato = f.bit == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
    // Resampling is allowed (1) and the latency asked for is 80000 microseconds, that is 0.08 s of
    // buffered sound.
    if (a_.set_params(pcm_, formato, SND_PCM_ACCESS_RW_INTERLEAVED, f.canali, f.frequenza, 1, 80000) < 0) {
      Chiudi();
      return false;
    }
    return true;
  }

  long Scrivi(const unsigned char* dati, std::size_t frame) override {
    if (!pcm_) return -1;
    snd_pcm_sframes_t n = a_.writei(pcm_, dati, frame);
    // With a non-blocking device, -EAGAIN means the buffer is full: wait up to 20 ms for room and
    // report 0 frames, so the caller loops and rechecks whether it was cut off.
    if (n == -EAGAIN) {
      a_.wait(pcm_, 20);
      return 0;
    }
    // Other errors, such as an underrun, go to recover silently; a successful recovery counts as 0
    // frames, so the worker retries the same frames.
    if (n < 0) n = a_.recover(pcm_, int(n), 1) < 0 ? -1 : 0;
    return long(n);
  }

  bool InCorso() override {
    if (!pcm_) return false;
    const snd_pcm_state_t s = a_.state(pcm_);
    if (s == SND_PCM_STATE_PREPARED) {
      // Fewer frames than the start threshold were written: start by hand.
      if (a_.start(pcm_) < 0) return false;
      return true;
    }
    if (s != SND_PCM_STATE_RUNNING) return false;
    snd_pcm_sframes_t ritardo = 0;
    // ritardo is the number of frames written but not yet heard; 0 means the sound is over.
    if (a_.delay(pcm_, &ritardo) < 0) return false;
    return ritardo > 0;
  }

  void Chiudi() override {
    if (!pcm_) return;
    // Drop rather than drain, so a sound that is cut off stops at once.
    a_.drop(pcm_);
    a_.close(pcm_);
    pcm_ = nullptr;
  }

 private:
  Alsa a_;
  snd_pcm_t* pcm_ = nullptr;
};

}  // namespace

std::unique_ptr<UscitaSuono> UscitaAlsa() {
  Alsa alsa;
  if (!alsa.Carica()) return nullptr;
  return std::make_unique<UscitaAlsaImpl>(alsa);
}

// lavoratore_ is the last member declared, so the thread starts only after the mutex, flags and
// factory are built.
Riproduttore::Riproduttore(Fabbrica fabbrica) : fabbrica_(std::move(fabbrica)), lavoratore_([this] { Lavora(); }) {}

Riproduttore::~Riproduttore() {
  {
    std::lock_guard lock(mutex_);
    fine_ = true;
  }
  cv_.notify_all();
  lavoratore_.join();
}

void Riproduttore::Suona(std::shared_ptr<const std::vector<unsigned char>> wav) {
  {
    std::lock_guard lock(mutex_);
    richiesta_ = std::move(wav);
    in_attesa_ = true;
    // Each request gets a new generation; a worker still playing an older one sees the difference
    // and stops.
    ++generazione_;
    suonando_ = true;
  }
  cv_.notify_all();
}

bool Riproduttore::Occupato() const {
  std::lock_guard lock(mutex_);
  return suonando_;
}

void Riproduttore::Lavora() {
  std::unique_ptr<UscitaSuono> uscita;
  bool creata = false;
  std::unique_lock lock(mutex_);
  for (;;) {
    cv_.wait(lock, [this] { return fine_ || in_attesa_; });
    if (fine_) break;
    // The bytes of the sound playing: kept until it is over or cut off.
    std::shared_ptr<const std::vector<unsigned char>> buffer = std::move(richiesta_);
    richiesta_.reset();
    in_attesa_ = false;
    const unsigned long mia = generazione_;
    lock.unlock();

    auto interrotto = [&] {
      std::lock_guard l(mutex_);
      return fine_ || generazione_ != mia;
    };
    // The factory runs on the first sound only, on this thread, and is never called again, even
    // when it returned nullptr.
    if (!creata) {
      creata = true;
      if (fabbrica_) uscita = fabbrica_();
    }
    const std::optional<Wav> wav = buffer ? LeggiWav(*buffer) : std::nullopt;
    // Checking interrotto before opening keeps a sound that was already superseded from starting.
    if (uscita && wav && !interrotto() && uscita->Apri(*wav)) {
      const std::size_t passo = wav->BytePerFrame();
      const std::size_t totale = wav->dati.size() / passo;
      // About a fiftieth of a second at a time, so a new sound cuts in without delay.
      const std::size_t blocco = std::max<std::size_t>(1, wav->frequenza / 50);
      std::size_t fatti = 0;
      bool fallito = false;
      while (fatti < totale && !interrotto()) {
        const long n = uscita->Scrivi(wav->dati.data() + fatti * passo, std::min(blocco, totale - fatti));
        if (n < 0) {
          fallito = true;
          break;
        }
        fatti += std::size_t(n);
      }
      if (!fallito) {
        while (!interrotto() && uscita->InCorso()) {
          std::unique_lock l(mutex_);
          // Polls InCorso every 10 ms, but wakes early on a new request or on shutdown.
          cv_.wait_for(l, std::chrono::milliseconds(10), [&] { return fine_ || generazione_ != mia; });
        }
      }
      uscita->Chiudi();
    }
    buffer.reset();
    lock.lock();
    // A newer Suona has already set suonando_ for its own sound; clearing it here would make
    // Occupato report false while that sound waits.
    if (generazione_ == mia) suonando_ = false;
  }
  lock.unlock();
  if (uscita) uscita->Chiudi();
}

}  // namespace mq

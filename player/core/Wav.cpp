/*
 * Reads the chunk list of a RIFF WAVE image into a Wav whose dati is a view into that image.
 * LeggiPezziWav walks the chunks and records fmt, fact and data; LeggiWav then keeps only playable
 * PCM and trims the data to whole frames.
 */
#include "Wav.h"

#include <cstring>

namespace mq {
namespace {

// Little-endian, as RIFF stores its numbers.
std::uint32_t Le32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t Le16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

}  // namespace

std::optional<Wav> LeggiPezziWav(std::span<const unsigned char> immagine) {
  if (immagine.size() < 12 || std::memcmp(immagine.data(), "RIFF", 4) != 0 ||
      std::memcmp(immagine.data() + 8, "WAVE", 4) != 0)
    return std::nullopt;
  Wav wav;
  bool fmt = false, data = false;
  std::size_t pos = 12;
  // Stops when no further 8-byte header fits or once fmt and data are both found; a fact chunk
  // after both is not read.
  while (pos + 8 <= immagine.size() && !(fmt && data)) {
    const unsigned char* testa = immagine.data() + pos;
    const std::size_t lunghezza = Le32(testa + 4);
    const std::size_t inizio = pos + 8;
    const std::size_t resto = immagine.size() - inizio;
    if (std::memcmp(testa, "fmt ", 4) == 0) {
      // The 16 bytes read below must be both claimed and present.
      if (lunghezza < 16 || resto < 16) return std::nullopt;
      const unsigned char* f = immagine.data() + inizio;
      wav.formato = Le16(f);
      wav.canali = Le16(f + 2);
      wav.frequenza = Le32(f + 4);
      wav.blocco = Le16(f + 12);
      wav.bit = Le16(f + 14);
      fmt = true;
    } else if (std::memcmp(testa, "fact", 4) == 0 && lunghezza >= 4 && resto >= 4) {
      wav.campioni = Le32(immagine.data() + inizio);
    } else if (std::memcmp(testa, "data", 4) == 0) {
      // A data chunk claiming 1000 bytes with 600 left keeps 600.
      wav.dati = immagine.subspan(inizio, lunghezza < resto ? lunghezza : resto);
      data = true;
    }
    // A chunk reaching the image's end is the last, and pos never runs past the image.
    if (lunghezza >= resto) break;
    // A chunk at 12 of length 5 puts the next header at 12 + 8 + 5 + 1 = 26.
    pos = inizio + lunghezza + (lunghezza & 1);  // chunks are padded to an even length
  }
  if (!fmt || !data) return std::nullopt;
  return wav;
}

std::optional<Wav> LeggiWav(std::span<const unsigned char> immagine) {
  std::optional<Wav> wav = LeggiPezziWav(immagine);
  if (!wav || wav->formato != 1 || (wav->bit != 8 && wav->bit != 16) || (wav->canali != 1 && wav->canali != 2) ||
      wav->frequenza == 0)
    return std::nullopt;
  // Drop a trailing partial frame so a device never receives half a sample.
  wav->dati = wav->dati.first(wav->dati.size() - wav->dati.size() % wav->BytePerFrame());
  return wav;
}

}  // namespace mq

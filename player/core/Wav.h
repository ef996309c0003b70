#pragma once
// Reading the WAV images the player carries: a RIFF "WAVE" file with a "fmt " chunk and a
// "data" chunk (and a "fact" chunk in compressed formats). Only uncompressed PCM of 8 or 16 bits
// can be played; the player's own sounds come as IMA ADPCM (Adpcm.h), decoded before they are.
#include <cstdint>
#include <optional>
#include <span>

namespace mq {

struct Wav {
  std::uint16_t formato = 0;            // format tag: 1 is PCM
  std::uint16_t canali = 0;             // 1 mono, 2 stereo
  std::uint32_t frequenza = 0;          // samples per second
  std::uint16_t bit = 0;                // bits per sample: 8 (unsigned) or 16 (signed, little-endian)
  std::uint16_t blocco = 0;             // bytes of a block (of a frame, in PCM)
  std::uint32_t campioni = 0;           // samples a channel, from the "fact" chunk; 0 where there is none
  std::span<const unsigned char> dati;  // the samples, a view into the image given to LeggiWav

  // Bytes of one frame (one sample of every channel).
  std::size_t BytePerFrame() const { return std::size_t(canali) * (bit / 8u); }
};

// Parses a WAV image. Chunks other than "fmt " and "data" are skipped; a data chunk that claims
// more bytes than the image holds is cut to what is there. Returns nothing when the image is not
// a RIFF WAVE file, has no fmt or data chunk, or is not PCM of 8 or 16 bits with 1 or 2 channels.
std::optional<Wav> LeggiWav(std::span<const unsigned char> immagine);
// The same for any format: the chunks read as they are (the data chunk cut to what the image
// holds); nothing when the image is not a RIFF WAVE file or has no fmt or data chunk.
std::optional<Wav> LeggiPezziWav(std::span<const unsigned char> immagine);

}  // namespace mq

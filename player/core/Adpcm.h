#pragma once
// The player's sounds as it carries them: IMA ADPCM, 4 bits a sample, in WAV images (format tag
// 0x11, one channel): half the bytes of their 8-bit PCM, and less than half once compressed. The build
// encodes the sounds of player/resources/ (resources/adpcm.cpp, the tool mq_adpcm); the player
// decodes one into a 16-bit PCM WAV image the first time it is played.
//
// The samples go in blocks of kByteBlocco bytes: a 4-byte header (the block's first sample, 16 bits
// little-endian, signed; the step index, 0 to 88; a zero byte), then two samples a byte, the first
// in the low 4 bits. The last block may be shorter: it holds the samples that are left. A "fact"
// chunk gives the number of samples.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "Wav.h"

namespace mq {

inline constexpr std::uint16_t kFormatoImaAdpcm = 0x11;
inline constexpr std::size_t kByteBlocco = 256;
inline constexpr std::size_t kCampioniBlocco = 1 + (kByteBlocco - 4) * 2;  // 505

// The blocks for these samples.
std::vector<unsigned char> CodificaAdpcm(std::span<const std::int16_t> campioni);
// Up to `campioni` samples from these blocks. A block cut short gives the samples its whole bytes
// hold (none when its header is cut), and decoding stops there; so the result may be shorter.
std::vector<std::int16_t> DecodificaAdpcm(std::span<const unsigned char> blocchi, std::size_t campioni);

// The IMA ADPCM WAV image of a mono PCM sound (8 or 16 bits); empty when `pcm` is not mono.
std::vector<unsigned char> WavAdpcm(const Wav& pcm);
// The 16-bit PCM WAV image of an IMA ADPCM WAV image of one channel with blocks of kByteBlocco;
// empty when it is not one.
std::vector<unsigned char> WavPcm(std::span<const unsigned char> adpcm);

}  // namespace mq

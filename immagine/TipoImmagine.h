#pragma once
// Which pictures the game reads: by name when it looks for its stored picture, by content when
// it chooses a decoder. The wizard, the page and the player all ask here, so that what one
// accepts the others read.
#include <cstddef>
#include <span>

namespace mq {

// The extensions of the stored picture that the player looks for, in this order; a
// picture's name matches them in any letter case.
inline constexpr const char* kEstensioniImmagine[] = {".bmp", ".jpg", ".gif"};

enum class TipoImmagine { Sconosciuto, Bmp, Jpeg, Gif };

// The kind of picture whose data begin with `inizio`, by its signature: "BM", the JPEG start
// marker or "GIF8". Data too short to hold a signature are Sconosciuto.
constexpr TipoImmagine RiconosciImmagine(std::span<const unsigned char> inizio) {
  const auto n = inizio.size();
  if (n >= 2 && inizio[0] == 'B' && inizio[1] == 'M') return TipoImmagine::Bmp;
  if (n >= 2 && inizio[0] == 0xFF && inizio[1] == 0xD8) return TipoImmagine::Jpeg;
  if (n >= 4 && inizio[0] == 'G' && inizio[1] == 'I' && inizio[2] == 'F' && inizio[3] == '8') return TipoImmagine::Gif;
  return TipoImmagine::Sconosciuto;
}

// How many first bytes RiconosciImmagine needs to tell every kind apart.
inline constexpr std::size_t kLunghezzaFirma = 4;

}  // namespace mq

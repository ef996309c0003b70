#pragma once
// What each picture fuzz target does: read the input as the player reads its stored picture. The
// first bytes are forced to the decoder's signature, so every input reaches that decoder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Immagine.h"

inline void DecodificaCome(const char* firma, const std::uint8_t* dati, std::size_t n) {
  const std::size_t lf = std::strlen(firma);
  std::vector<unsigned char> file(dati, dati + n);
  if (file.size() < lf) file.resize(lf);
  std::memcpy(file.data(), firma, lf);
  mq::Immagine im;
  const mq::Esito e = mq::CaricaRegione(file, mq::kLatoTavola, mq::kLatoTavola, im);
  if (e) {
    // A picture read is never larger than the region and holds every pixel it claims.
    if (im.w < 0 || im.h < 0 || im.w > mq::kLatoTavola || im.h > mq::kLatoTavola ||
        im.rgb.size() != static_cast<std::size_t>(im.w) * static_cast<std::size_t>(im.h) * 3)
      std::abort();
  } else if (e.testo().empty()) {
    std::abort();  // every failure says why
  }
}

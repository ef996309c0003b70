/*
 * Writes and reads the MQPX pixel format. CodificaPixel collects the distinct colours and, when
 * there are at most 256, stores a sorted palette and one index a pixel; otherwise it stores the
 * raw bytes. DecodificaPixel checks the header and the exact length, then expands indices back
 * through the palette. Both sides share the little-endian 16-bit fields of Scrivi16 and Leggi16.
 */
#include "Pixel.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace mq {

namespace {

constexpr unsigned char kFirma[4] = {'M', 'Q', 'P', 'X'};
// Signature 4, width 2, height 2, depth 1, colour count 2: 11 bytes.
constexpr std::size_t kTesta = 11;

void Scrivi16(std::vector<unsigned char>& v, int n) {
  v.push_back(static_cast<unsigned char>(n & 0xff));
  v.push_back(static_cast<unsigned char>((n >> 8) & 0xff));
}

int Leggi16(const unsigned char* p) { return p[0] | (p[1] << 8); }

}  // namespace

std::vector<unsigned char> CodificaPixel(int w, int h, int d, std::span<const unsigned char> pixel) {
  const std::size_t n = static_cast<std::size_t>(w) * h;
  // A pixel's d bytes (at most 4) as one number, the first byte highest, so colours sort as bytes do.
  const auto colore = [&](std::size_t i) {
    std::uint32_t c = 0;
    // With d = 3, bytes 0x10, 0x20, 0x30 become 0x102030.
    for (int k = 0; k < d; ++k) c = c << 8 | pixel[i * d + static_cast<std::size_t>(k)];
    return c;
  };
  std::map<std::uint32_t, int> colori;
  // The scan stops once a 257th colour is in, so an image with many colours is not read to the
  // end.
  for (std::size_t i = 0; i < n && colori.size() <= 256; ++i) colori.try_emplace(colore(i), 0);
  const bool tavolozza = colori.size() <= 256;

  std::vector<unsigned char> f(kFirma, kFirma + 4);
  Scrivi16(f, w);
  Scrivi16(f, h);
  f.push_back(static_cast<unsigned char>(d));
  // A count of 0 marks raw pixels; 256 still fits the 16-bit field.
  Scrivi16(f, tavolozza ? static_cast<int>(colori.size()) : 0);
  if (!tavolozza) {
    f.insert(f.end(), pixel.begin(), pixel.begin() + n * d);
    return f;
  }
  int indice = 0;
  // The map runs in ascending colour order, so indices follow that order, and each entry is
  // written highest byte first, giving back the pixel's own bytes.
  for (auto& [c, i] : colori) {
    i = indice++;
    for (int k = d - 1; k >= 0; --k) f.push_back(static_cast<unsigned char>(c >> (8 * k)));
  }
  // Each index is 0 to 255, since the palette holds at most 256 colours.
  for (std::size_t i = 0; i < n; ++i) f.push_back(static_cast<unsigned char>(colori.at(colore(i))));
  return f;
}

bool DecodificaPixel(std::span<const unsigned char> file, Pixel& out) {
  if (file.size() < kTesta || !std::equal(kFirma, kFirma + 4, file.begin())) return false;
  const int w = Leggi16(&file[4]), h = Leggi16(&file[6]), d = file[8], colori = Leggi16(&file[9]);
  // A count above 256 could not be reached by one-byte indices.
  if (w == 0 || h == 0 || (d != 3 && d != 4) || colori > 256) return false;
  const std::size_t n = static_cast<std::size_t>(w) * h;
  const std::span<const unsigned char> resto = file.subspan(kTesta);
  Pixel p{w, h, d, {}};
  if (colori == 0) {
    if (resto.size() != n * d) return false;
    p.dati.assign(resto.begin(), resto.end());
  } else {
    const std::size_t lunghezzaTavolozza = static_cast<std::size_t>(colori) * d;
    // The length must match exactly: 2 by 2 pixels, d = 3, 2 colours need 6 + 4 = 10 bytes after
    // the header.
    if (resto.size() != lunghezzaTavolozza + n) return false;
    const auto tavolozza = resto.first(lunghezzaTavolozza);
    p.dati.reserve(n * d);
    for (const unsigned char i : resto.subspan(lunghezzaTavolozza)) {
      // An index past the palette rejects the file; out is left untouched, as p is moved into it
      // only at the end.
      if (i >= colori) return false;
      p.dati.insert(p.dati.end(), tavolozza.begin() + i * d, tavolozza.begin() + (i + 1) * d);
    }
  }
  out = std::move(p);
  return true;
}

}  // namespace mq

#pragma once
// Decoding one UTF-8 character, for every program that looks at text character by
// character. Header only, nothing allocated, so the stub can use it too.
#include <cstddef>

namespace mq {

// The character whose UTF-8 sequence starts at `p`, with `n` bytes available: its length
// in bytes, and its code point in `punto`. 0 when the bytes there are not the shortest
// sequence of a Unicode scalar value (a stray continuation byte, a sequence cut short or
// too long for its value, a surrogate, a value beyond U+10FFFF). An ASCII byte is a
// sequence of 1.
inline std::size_t DecodificaUtf8(const unsigned char* p, std::size_t n, char32_t& punto) {
  if (n == 0) return 0;
  const unsigned c = p[0];
  std::size_t k;
  char32_t v;
  if (c < 0x80)
    k = 1, v = c;
  else if (c >= 0xC2 && c <= 0xDF)
    k = 2, v = c & 0x1F;
  else if (c >= 0xE0 && c <= 0xEF)
    k = 3, v = c & 0x0F;
  else if (c >= 0xF0 && c <= 0xF4)
    k = 4, v = c & 0x07;
  else
    return 0;
  if (n < k) return 0;
  for (std::size_t i = 1; i < k; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    v = v << 6 | (p[i] & 0x3F);
  }
  constexpr char32_t kMinimo[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (v < kMinimo[k] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
  punto = v;
  return k;
}

}  // namespace mq

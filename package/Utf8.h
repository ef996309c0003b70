#pragma once
// Decoding one UTF-8 character, for every program that looks at text character by
// character, and showing text from outside in a one-line message. Header only, nothing
// allocated, so the stub can use it too.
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

// How one character of text from outside (a file name, a path, a line of a loader) is shown
// in a one-line message: printable ASCII, and well-formed UTF-8 that is neither a control
// character (C0, DEL, C1), a bidirectional override nor a line or paragraph separator, as it
// is; any other byte, and the backslash, as an escape (\n, \t, \r, \\, \xHH), so that the
// message stays one clear line and nothing reaches a terminal as a command. `p` holds `n` > 0
// bytes. Returns how many of them the character takes; what to write is the `m` bytes at
// `forma`, which points into `p` or into `scappa`. With `barra` false the backslash stays as it
// is: a Windows path in a message box, where it separates folders.
inline std::size_t Mostrabile(const unsigned char* p, std::size_t n, char (&scappa)[4], const char*& forma,
                              std::size_t& m, bool barra = true) {
  char32_t v = p[0];
  const std::size_t k = p[0] < 0x80 ? 1 : DecodificaUtf8(p, n, v);
  const bool controllo = v < 0x20 || (v >= 0x7f && v <= 0x9f);
  const bool direzione = (v >= 0x202a && v <= 0x202e) || (v >= 0x2066 && v <= 0x2069) || v == 0x2028 || v == 0x2029;
  if (k > 0 && !controllo && !direzione && (v != '\\' || !barra)) {
    forma = reinterpret_cast<const char*>(p);
    m = k;
    return k;
  }
  static constexpr char kCifre[] = "0123456789abcdef";
  scappa[0] = '\\';
  m = 2;
  switch (p[0]) {
    case '\\':
      scappa[1] = '\\';
      break;
    case '\n':
      scappa[1] = 'n';
      break;
    case '\t':
      scappa[1] = 't';
      break;
    case '\r':
      scappa[1] = 'r';
      break;
    default:
      scappa[1] = 'x';
      scappa[2] = kCifre[p[0] >> 4];
      scappa[3] = kCifre[p[0] & 15];
      m = 4;
  }
  forma = scappa;
  return 1;
}

}  // namespace mq

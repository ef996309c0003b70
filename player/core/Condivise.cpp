#include "Condivise.h"

namespace mq {

std::size_t LunghezzaCarattere(std::string_view testo, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(testo[i]); };
  const unsigned c = byte(pos);
  std::size_t n;
  unsigned minimo;  // the smallest code point the length may carry (no overlong forms)
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2, minimo = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3, minimo = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4, minimo = 0x10000;
  } else {
    return 1;
  }
  if (pos + n > testo.size()) return 1;
  unsigned punto = c & (0x7F >> n);
  for (std::size_t i = 1; i < n; ++i) {
    const unsigned b = byte(pos + i);
    if ((b & 0xC0) != 0x80) return 1;
    punto = (punto << 6) | (b & 0x3F);
  }
  if (punto < minimo || punto > 0x10FFFF || (punto >= 0xD800 && punto <= 0xDFFF)) return 1;
  return n;
}

namespace {

// C0 and C1 control characters and DEL: a line break in a name would break the records file.
bool Controllo(std::string_view carattere) {
  const auto c = static_cast<unsigned char>(carattere[0]);
  if (carattere.size() == 1) return c < 0x20 || c == 0x7F;
  return carattere.size() == 2 && c == 0xC2 && static_cast<unsigned char>(carattere[1]) < 0xA0;
}

}  // namespace

std::string NomeDieci(std::string_view testo) {
  constexpr int kCaratteri = 10;
  std::string nome;
  int caratteri = 0;
  for (std::size_t pos = 0; pos < testo.size() && caratteri < kCaratteri;) {
    const std::size_t n = LunghezzaCarattere(testo, pos);
    const std::string_view c = testo.substr(pos, n);
    pos += n;
    const bool rotto = n == 1 && static_cast<unsigned char>(c[0]) >= 0x80;
    if (rotto || Controllo(c)) continue;
    nome.append(c);
    ++caratteri;
  }
  nome.append(static_cast<std::size_t>(kCaratteri - caratteri), ' ');
  return nome;
}

}  // namespace mq

/*
 * Steps through UTF-8 text one character at a time and builds the fixed-width records name from
 * it. NomeDieci keeps each well-formed, non-control character until it has kCaratteriNome, then
 * pads with blanks.
 */
#include "Condivise.h"

#include "Costanti.h"
#include "Utf8.h"

namespace mq {

std::size_t LunghezzaCarattere(std::string_view testo, std::size_t pos) {
  char32_t punto = 0;
  const std::size_t n =
      DecodificaUtf8(reinterpret_cast<const unsigned char*>(testo.data()) + pos, testo.size() - pos, punto);
  // A 0 from the decoder, for a broken or cut sequence, becomes a one-byte step, so every scan
  // advances.
  return n == 0 ? 1 : n;
}

namespace {

// C0 and C1 control characters and DEL: a line break in a name would break the records file.
bool Controllo(std::string_view carattere) {
  const auto c = static_cast<unsigned char>(carattere[0]);
  if (carattere.size() == 1) return c < 0x20 || c == 0x7F;
  // C1 controls are U+0080 to U+009F, encoded as C2 80 to C2 9F.
  return carattere.size() == 2 && c == 0xC2 && static_cast<unsigned char>(carattere[1]) < 0xA0;
}

}  // namespace

std::string NomeDieci(std::string_view testo) {
  std::string nome;
  int caratteri = 0;
  for (std::size_t pos = 0; pos < testo.size() && caratteri < kCaratteriNome;) {
    const std::size_t n = LunghezzaCarattere(testo, pos);
    const std::string_view c = testo.substr(pos, n);
    pos += n;
    // A lone byte at or above 0x80 is a broken sequence; it is dropped, not counted.
    const bool rotto = n == 1 && static_cast<unsigned char>(c[0]) >= 0x80;
    if (rotto || Controllo(c)) continue;
    nome.append(c);
    ++caratteri;
  }
  // For "Ann", 3 characters are kept and 7 blanks are added; the result has 10 characters but can
  // be longer than 10 bytes.
  nome.append(static_cast<std::size_t>(kCaratteriNome - caratteri), ' ');
  return nome;
}

}  // namespace mq

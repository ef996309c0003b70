/*
 * Cleans up the giver's message, checks the message and signature, and turns them into the entry's
 * bytes and back. Scorri walks the UTF-8 text once, counting code points and marking any character
 * CarattereAmmesso refuses; ContaCaratteri and ControllaDedica both rely on it. VoceDedica joins
 * the message and the signature with kSeparatoreFirma. LeggiVoceDedica splits at the first
 * separator and accepts only what ControllaDedica accepts, so every entry it reads back could have
 * been written by VoceDedica.
 */
#include "Dedica.h"

#include "Utf8.h"

namespace mq {

std::string NormalizzaDedica(std::string_view testo) {
  // Only a BOM at the very start is dropped; one further in stays as text.
  if (testo.substr(0, 3) == "\xEF\xBB\xBF") testo.remove_prefix(3);
  std::string out;
  out.reserve(testo.size());
  for (std::size_t i = 0; i < testo.size(); ++i) {
    if (testo[i] != '\r') {
      out += testo[i];
      continue;
    }
    out += '\n';
    // This skips the LF after a CR, so "a\r\nb" and "a\rb" both become "a\nb".
    if (i + 1 < testo.size() && testo[i + 1] == '\n') ++i;
  }
  return out;
}

namespace {

// Counts the characters of `s` and tells whether each is allowed; npos when not UTF-8.
std::size_t Scorri(std::string_view s, bool aCapo, bool& ammessi) {
  ammessi = true;
  std::size_t n = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  // `n` goes up once per decoded character, so the count is in code points, not bytes. A zero
  // length from DecodificaUtf8 ends the walk as invalid.
  for (std::size_t i = 0; i < s.size(); ++n) {
    char32_t c = 0;
    const std::size_t k = DecodificaUtf8(p + i, s.size() - i, c);
    if (k == 0) return std::string_view::npos;
    if (!CarattereAmmesso(c, aCapo)) ammessi = false;
    i += k;
  }
  return n;
}

}  // namespace

std::size_t ContaCaratteri(std::string_view utf8) {
  // The count does not depend on the characters, so whether they are allowed is ignored here.
  bool ammessi = false;
  return Scorri(utf8, true, ammessi);
}

bool CarattereAmmesso(char32_t c, bool aCapo) {
  if (c == '\n') return aCapo;
  // This refuses C0 controls (tab too), DEL and the C1 range 0x80–0x9F. That covers
  // kSeparatoreFirma, so neither text can hold it.
  return !(c < 0x20 || (c >= 0x7F && c <= 0x9F));
}

ProblemaDedica ControllaDedica(const Dedica& d) {
  bool ammessi = true;
  // The message is checked before the signature, so the first problem found matches the enum's
  // order. Scorri resets `ammessi` itself, which is why the same flag can be reused for the
  // signature.
  const std::size_t n = Scorri(d.testo, true, ammessi);
  if (n == std::string_view::npos) return ProblemaDedica::DedicaNonUtf8;
  if (n > kMassimoDedica) return ProblemaDedica::DedicaTroppoLunga;
  if (!ammessi) return ProblemaDedica::DedicaControllo;
  // `aCapo` is false here, so a line break in the signature counts as FirmaControllo.
  const std::size_t f = Scorri(d.firma, false, ammessi);
  if (f == std::string_view::npos) return ProblemaDedica::FirmaNonUtf8;
  if (f > kMassimoFirma) return ProblemaDedica::FirmaTroppoLunga;
  if (!ammessi) return ProblemaDedica::FirmaControllo;
  if (d.testo.empty() && !d.firma.empty()) return ProblemaDedica::FirmaSenzaDedica;
  return ProblemaDedica::Nessuno;
}

std::string VoceDedica(const Dedica& d) {
  if (d.Vuota()) return {};
  std::string voce = d.testo;
  if (!d.firma.empty()) {
    voce += kSeparatoreFirma;
    voce += d.firma;
  }
  return voce;
}

bool LeggiVoceDedica(std::string_view voce, Dedica& out) {
  out = {};
  // Splitting at the first separator is safe because ControllaDedica refuses the separator in
  // either part.
  const std::size_t s = voce.find(kSeparatoreFirma);
  Dedica d;
  d.testo = std::string(voce.substr(0, s));
  if (s != std::string_view::npos) d.firma = std::string(voce.substr(s + 1));
  // The separator is written only before a signature.
  if (d.Vuota() || (s != std::string_view::npos && d.firma.empty()) || ControllaDedica(d) != ProblemaDedica::Nessuno)
    return false;
  out = std::move(d);
  return true;
}

}  // namespace mq

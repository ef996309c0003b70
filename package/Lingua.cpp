/*
 * Picks the language of the texts and translates them through a GNU .mo catalogue.
 * LinguaDellUtente reads the environment in GNU order and falls back on LinguaDelSistema.
 * ImpostaLingua asks `trova` for "<code>.mo" and builds a Catalogo over those bytes; only when the
 * catalogue has entries does it replace the file-level `catalogo` and `linguaAttuale`. Tr then
 * finds each text by binary search. Catalogo only views the bytes: the constructor and Stringa
 * bound-check every offset in them.
 */
#include "Lingua.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace mq {

std::string_view CodiceLingua(std::string_view impostazione) {
  // For example, "de@euro" gives "de", and "C.UTF-8" gives "C" and so "".
  const std::size_t fine = impostazione.find_first_of("_.@");
  std::string_view codice = impostazione.substr(0, fine);
  if (codice == "C" || codice == "POSIX") return {};
  return codice;
}

// The result points into the environment's strings. For example, LANG=fr_FR.UTF-8 with
// LANGUAGE=en:it gives "en", while LANG=C ignores LANGUAGE.
std::string_view LinguaDellUtente() {
  const auto variabile = [](const char* nome) -> std::string_view {
    const char* v = std::getenv(nome);
    return v ? v : "";
  };
  std::string_view locale;
  for (const char* nome : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = variabile(nome);
    if (!locale.empty()) break;
  }
  // LANGUAGE is a list of preferences, read only when a locale other than "C" is set.
  if (!CodiceLingua(locale).empty()) {
    std::string_view lista = variabile("LANGUAGE");
    while (!lista.empty()) {
      const std::size_t due = lista.find(':');
      const std::string_view codice = CodiceLingua(lista.substr(0, due));
      if (!codice.empty()) return codice;
      // Empty entries and "C" entries are skipped.
      lista = due == std::string_view::npos ? std::string_view() : lista.substr(due + 1);
    }
  }
  if (locale.empty()) return LinguaDelSistema();
  return CodiceLingua(locale);
}

namespace {

// Read both ways, the magic number tells which byte order the file was written in.
constexpr std::uint32_t kMagico = 0x950412de;

std::uint32_t Parola(std::span<const unsigned char> b, std::size_t pos, bool grandeIndiano) {
  // An out-of-range read gives 0xffffffff, which the range checks after it reject.
  if (pos > b.size() || b.size() - pos < 4) return 0xffffffffu;
  const unsigned char* p = b.data() + pos;
  return grandeIndiano ? (std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3])
                       : (std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0]);
}

}  // namespace

Catalogo::Catalogo(std::span<const unsigned char> mo) {
  // 20 bytes is the five header words read here.
  if (mo.size() < 20) return;
  bool grande = false;
  if (Parola(mo, 0, false) != kMagico) {
    if (Parola(mo, 0, true) != kMagico) return;
    grande = true;
  }
  if ((Parola(mo, 4, grande) >> 16) > 1) return;  // a major revision this reader does not know
  const std::uint32_t n = Parola(mo, 8, grande);
  const std::uint32_t o = Parola(mo, 12, grande);
  const std::uint32_t t = Parola(mo, 16, grande);
  // Both tables lie inside the file: n pairs of 8 bytes each.
  if (n > mo.size() / 8 || o > mo.size() - std::size_t{n} * 8 || t > mo.size() - std::size_t{n} * 8) return;
  mo_ = mo;
  grandeIndiano_ = grande;
  originali_ = o;
  traduzioni_ = t;
  voci_ = n;
}

// String `i` of the table at `tabella`; empty when it does not lie, NUL-terminated, in the file.
std::string_view Catalogo::Stringa(std::size_t tabella, std::size_t i) const {
  // Each table entry is a length word followed by an offset word.
  const std::uint32_t lunghezza = Parola(mo_, tabella + 8 * i, grandeIndiano_);
  const std::uint32_t inizio = Parola(mo_, tabella + 8 * i + 4, grandeIndiano_);
  // The NUL check is what lets Cerca hand out data() as a C string.
  if (inizio >= mo_.size() || lunghezza >= mo_.size() - inizio || mo_[inizio + lunghezza] != 0) return {};
  return {reinterpret_cast<const char*>(mo_.data() + inizio), lunghezza};
}

// A damaged entry reads as empty and the search steers by it like any other. An empty translation
// gives nullptr, so Tr keeps the Italian.
const char* Catalogo::Cerca(std::string_view testo) const {
  // The compiler of the catalogue sorts the originals by their bytes.
  std::size_t basso = 0, alto = voci_;
  while (basso < alto) {
    const std::size_t mezzo = basso + (alto - basso) / 2;
    const std::string_view originale = Stringa(originali_, mezzo);
    const int confronto = originale.compare(testo);
    if (confronto == 0) {
      const std::string_view traduzione = Stringa(traduzioni_, mezzo);
      return traduzione.empty() ? nullptr : traduzione.data();
    }
    if (confronto < 0) {
      basso = mezzo + 1;
    } else {
      alto = mezzo;
    }
  }
  return nullptr;
}

namespace {

Catalogo catalogo;
char linguaAttuale[8] = "it";  // a language code is two or three letters

}  // namespace

void ImpostaLingua(TrovaCatalogo trova, std::string_view lingua) {
  if (lingua.empty()) lingua = LinguaDellUtente();
  // Resets to Italian first, so any failed choice leaves no catalogue at all.
  catalogo = Catalogo();
  std::strcpy(linguaAttuale, "it");
  // Codes of 8 characters or more are refused, so `nome` (11 bytes) always fits a code of up to 7
  // characters plus ".mo" and its NUL.
  if (lingua.empty() || lingua == "it" || lingua.size() >= sizeof linguaAttuale || !trova) return;
  char nome[sizeof linguaAttuale + 3];
  lingua.copy(nome, lingua.size());
  std::memcpy(nome + lingua.size(), ".mo", 4);
  const Catalogo scelto(trova(nome));
  if (scelto.Voci() == 0) return;
  catalogo = scelto;
  lingua.copy(linguaAttuale, lingua.size());
  linguaAttuale[lingua.size()] = '\0';
}

std::string_view LinguaAttuale() { return linguaAttuale; }

const char* Tr(const char* testo) {
  // Null and empty texts come back unchanged, as does every text when no catalogue is set.
  if (catalogo.Voci() == 0 || !testo || !*testo) return testo;
  const char* t = catalogo.Cerca(testo);
  return t ? t : testo;
}

}  // namespace mq

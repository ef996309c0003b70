/*
 * Takes the giver's message into a form the puzzle can hold, and tells the user what stops it.
 * LeggiDedica reads a message file up to kMassimoFileDedica bytes, normalises it and pairs it with
 * the signature. It then checks the pair and hands any ProblemaDedica to SpiegaDedica. Digitato
 * filters one edit of a window box: it keeps the text the edit left alone and admits only allowed
 * characters up to the box's limit. LunghezzaVoceDedica gives the size of the message's entry.
 */
#include "LetturaDedica.h"

#include <sys/stat.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "File.h"
#include "Lingua.h"
#include "Pacchetto.h"
#include "Scrittore.h"
#include "Utf8.h"

namespace mq {

namespace {
constexpr const char* kTitolo = "Mosaiquarium";
// "Impossibile usare la dedica", with the file's name when it came from one.
std::string NonUsabile(const std::string& file) {
  // The name follows after a space only when there is one, as in "Impossibile usare la dedica
  // nota.txt".
  return Tr("Impossibile usare la dedica") + (file.empty() ? "" : " " + file);
}
}  // namespace

std::string SpiegaDedica(ProblemaDedica p, const Dedica& d, const std::string& file) {
  const std::string dedica = NonUsabile(file);
  const std::string firma = Tr("Impossibile usare la firma");
  switch (p) {
    case ProblemaDedica::Nessuno:
      break;
    case ProblemaDedica::DedicaNonUtf8:
      return dedica + Tr(", il testo non è UTF-8 valido");
    case ProblemaDedica::DedicaTroppoLunga:
      // The count is of characters by ContaCaratteri, not bytes, so it matches the limit it is
      // compared with.
      return dedica + Tr(", il testo ha ") + std::to_string(ContaCaratteri(d.testo)) + Tr(" caratteri, al massimo ") +
             std::to_string(kMassimoDedica);
    case ProblemaDedica::DedicaControllo:
      return dedica + Tr(", il testo contiene un carattere di controllo (è ammesso solo l'a capo)");
    case ProblemaDedica::FirmaNonUtf8:
      return firma + Tr(", il testo non è UTF-8 valido");
    case ProblemaDedica::FirmaTroppoLunga:
      return firma + Tr(", il testo ha ") + std::to_string(ContaCaratteri(d.firma)) + Tr(" caratteri, al massimo ") +
             std::to_string(kMassimoFirma);
    case ProblemaDedica::FirmaControllo:
      return firma + Tr(", il testo contiene un carattere di controllo");
    case ProblemaDedica::FirmaSenzaDedica:
      return firma + Tr(" senza una dedica");
  }
  // Reached only for Nessuno, which has nothing to explain.
  return {};
}

Esito LeggiDedica(const std::string& file, std::string firma, Dedica& out) {
  // Cleared first, so every failure leaves an empty message behind.
  out = {};
  // Opened as a picture is: a named pipe without a writer reads as empty, one with a writer as sent.
  struct stat st {};
  Descrittore f(ApriSenzaAttesa(file.c_str(), st, Ammesso::Qualsiasi));
  if (!f.Aperto()) return Esito::DiSistema(errno, Tr("Impossibile leggere ") + file, kTitolo);
  std::vector<unsigned char> dati;
  // Too large a file is told in characters, the unit the user sees, not in bytes.
  if (const int e = LeggiImmagine(f.fd(), kMassimoFileDedica, dati); e == EFBIG)
    return Esito::Fallito(NonUsabile(file) + Tr(", il file è troppo grande: al massimo ") +
                              std::to_string(kMassimoDedica) + Tr(" caratteri"),
                          0, kTitolo);
  else if (e != 0)
    return Esito::DiSistema(e, Tr("Impossibile leggere ") + file, kTitolo);
  Dedica d{NormalizzaDedica({reinterpret_cast<const char*>(dati.data()), dati.size()}), std::move(firma)};
  if (const ProblemaDedica p = ControllaDedica(d); p != ProblemaDedica::Nessuno)
    return Esito::Fallito(SpiegaDedica(p, d, file), 0, kTitolo);
  // Set only once every check has passed.
  out = std::move(d);
  return {};
}

std::string Digitato(std::string_view prima, std::string_view dopo, bool aCapo, std::size_t massimo,
                     std::size_t& cursore) {
  auto seguito = [](std::string_view s, std::size_t i) {
    // A UTF-8 continuation byte (10xxxxxx): a cut before it would split a character.
    return i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
  };
  // What the edit kept at both ends, on whole characters.
  std::size_t a = 0;
  while (a < prima.size() && a < dopo.size() && prima[a] == dopo[a]) ++a;
  while (a > 0 && (seguito(prima, a) || seguito(dopo, a))) --a;
  // The common suffix is capped by what the prefix left, so the two never overlap. For prima "abc"
  // and dopo "abXbc", a is 2 and b is 1, so the edit put in "Xb".
  std::size_t b = 0;
  while (b < prima.size() - a && b < dopo.size() - a && prima[prima.size() - 1 - b] == dopo[dopo.size() - 1 - b]) ++b;
  while (b > 0 && (seguito(prima, prima.size() - b) || seguito(dopo, dopo.size() - b))) --b;
  const std::string_view testa = dopo.substr(0, a), coda = dopo.substr(dopo.size() - b);
  // Only the message's box turns pasted CR LF or CR into line breaks; the signature's inserted
  // text is taken raw.
  const std::string messo =
      aCapo ? NormalizzaDedica(dopo.substr(a, dopo.size() - a - b)) : std::string(dopo.substr(a, dopo.size() - a - b));
  const std::size_t intorno = ContaCaratteri(testa) + ContaCaratteri(coda);
  // The kept text counts against massimo first; if it alone reaches the limit, nothing new goes
  // in.
  std::size_t resta = intorno <= massimo ? massimo - intorno : 0;
  std::string r(testa);
  const auto* p = reinterpret_cast<const unsigned char*>(messo.data());
  for (std::size_t i = 0; i < messo.size() && resta > 0;) {
    char32_t c = 0;
    const std::size_t k = DecodificaUtf8(p + i, messo.size() - i, c);
    // A byte that starts no valid character is dropped alone, and decoding resumes at the next
    // byte.
    if (k == 0) {
      ++i;
      continue;
    }
    if (CarattereAmmesso(c, aCapo)) {
      r.append(messo, i, k);
      // Only admitted characters use up the budget, so refused ones cost nothing.
      --resta;
    }
    i += k;
  }
  // A byte offset at the end of what was put in, just before the kept tail.
  cursore = r.size();
  r.append(coda);
  return r;
}

std::uint64_t LunghezzaVoceDedica(const Dedica& d) {
  // An empty message adds no entry at all; otherwise the header is counted with the entry's bytes.
  return d.Vuota() ? 0 : kLunghezzaIntestazione + VoceDedica(d).size();
}

}  // namespace mq

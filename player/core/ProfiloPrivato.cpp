#include "ProfiloPrivato.h"

#include <cerrno>
#include <optional>

#include "File.h"
#include "ProfiloFile.h"

namespace mq {
namespace {

struct Riga {
  std::string_view testo;  // without its line end
  std::string_view fine;   // "\r\n", "\n" or "" for a last line without one
};

// Walks the lines of a text one at a time, without holding them: memory stays bounded by the
// text itself however many lines it has.
class Righe {
 public:
  explicit Righe(std::string_view testo) : testo_(testo) {}
  // The next line, or false at the end of the text.
  bool Prossima(Riga& r) {
    if (pos_ >= testo_.size()) return false;
    inizio_ = pos_;
    const std::size_t nl = testo_.find('\n', pos_);
    if (nl == std::string_view::npos) {
      r = {testo_.substr(pos_), {}};
      pos_ = testo_.size();
      return true;
    }
    std::size_t fine = nl;
    if (fine > pos_ && testo_[fine - 1] == '\r') --fine;
    r = {testo_.substr(pos_, fine - pos_), testo_.substr(fine, nl + 1 - fine)};
    pos_ = nl + 1;
    return true;
  }
  std::size_t Inizio() const { return inizio_; }  // where the last line returned starts
  std::size_t Dopo() const { return pos_; }       // where the line after it starts

 private:
  std::string_view testo_;
  std::size_t pos_ = 0, inizio_ = 0;
};

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The text after a byte-order mark, if it starts with one.
std::size_t InizioTesto(std::string_view testo) { return testo.substr(0, kBom.size()) == kBom ? kBom.size() : 0; }

std::string_view Spunta(std::string_view s) {
  const auto bianco = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && bianco(s.front())) s.remove_prefix(1);
  while (!s.empty() && (bianco(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool Uguali(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto minuscola = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (minuscola(a[i]) != minuscola(b[i])) return false;
  }
  return true;
}

// The section name of a "[name]" line.
std::optional<std::string_view> Sezione(std::string_view riga) {
  riga = Spunta(riga);
  if (riga.size() < 2 || riga.front() != '[') return std::nullopt;
  const std::size_t chiusa = riga.find(']');
  if (chiusa == std::string_view::npos) return std::nullopt;
  return Spunta(riga.substr(1, chiusa - 1));
}

// The key and value of a "key=value" line.
std::optional<std::pair<std::string_view, std::string_view>> Voce(std::string_view riga) {
  const std::string_view s = Spunta(riga);
  if (s.empty() || s.front() == ';' || s.front() == '[') return std::nullopt;
  const std::size_t uguale = s.find('=');
  if (uguale == std::string_view::npos) return std::nullopt;
  std::string_view valore = Spunta(s.substr(uguale + 1));
  if (valore.size() >= 2 && valore.front() == '"' && valore.back() == '"') valore = valore.substr(1, valore.size() - 2);
  return std::make_pair(Spunta(s.substr(0, uguale)), valore);
}

// A value that would lose its outer blanks or quotes on reading is written between quotes.
std::string ValoreScritto(std::string_view valore) {
  const bool bordo = !valore.empty() &&
                     (valore.front() == ' ' || valore.front() == '\t' || valore.back() == ' ' ||
                      valore.back() == '\t' || (valore.size() >= 2 && valore.front() == '"' && valore.back() == '"'));
  if (!bordo) return std::string(valore);
  std::string tra;
  tra.reserve(valore.size() + 2);
  tra.push_back('"');
  tra.append(valore);
  tra.push_back('"');
  return tra;
}

// Reads the whole file. A file larger than kMassimoProfilo is refused with EFBIG before it is read,
// and so is anything but a regular file, without waiting on it: a named pipe in the file's place
// cannot hold the game.
Esito LeggiIntero(const std::string& percorso, std::string& testo) {
  struct stat st {};
  const int fd = ApriSenzaAttesa(percorso.c_str(), st);
  if (fd < 0) return errno == EINVAL && st.st_mode != 0 ? Esito::NonOrdinario() : Esito::DiSistema(errno);
  int codice = 0;
  if (st.st_size > static_cast<off_t>(kMassimoProfilo)) {
    codice = EFBIG;
  } else {
    testo.reserve(static_cast<std::size_t>(st.st_size));
    char blocco[4096];
    for (std::size_t n = sizeof blocco; n == sizeof blocco;) {
      if (!Leggi(fd, blocco, sizeof blocco, n)) {
        codice = errno;
        break;
      }
      if (testo.size() + n > kMassimoProfilo) {  // it grew while being read
        codice = EFBIG;
        break;
      }
      testo.append(blocco, n);
    }
  }
  Descrittore(fd).Chiudi();
  if (codice == 0) return {};
  testo.clear();
  return Esito::DiSistema(codice);
}

}  // namespace

std::string LeggiProfilo(const std::string& percorso, std::string_view sezione, std::string_view chiave,
                         std::string_view predefinito) {
  std::string testo;
  if (!LeggiIntero(percorso, testo)) return std::string(predefinito);
  bool dentro = false;
  Righe righe(std::string_view(testo).substr(InizioTesto(testo)));
  for (Riga r; righe.Prossima(r);) {
    if (auto nome = Sezione(r.testo)) {
      dentro = Uguali(*nome, sezione);
    } else if (dentro) {
      if (auto voce = Voce(r.testo); voce && Uguali(voce->first, chiave)) return std::string(voce->second);
    }
  }
  return std::string(predefinito);
}

std::string ProfiloConChiave(std::string_view testo, std::string_view sezione, std::string_view chiave,
                             std::string_view valore) {
  const std::size_t corpo = InizioTesto(testo);
  // New lines end like the file's first line; LF in a file that has none yet.
  std::string_view a_capo = "\n";
  if (const std::size_t nl = testo.find('\n', corpo);
      nl != std::string_view::npos && nl > corpo && testo[nl - 1] == '\r')
    a_capo = "\r\n";
  const std::string nuova = std::string(chiave) + "=" + ValoreScritto(valore);
  std::string uscita(testo);

  // Offsets below are within the text after the byte-order mark.
  Righe righe(testo.substr(corpo));
  bool dentro = false;
  // In the section: where a new key goes (after its last non-blank line), and whether that line
  // is the file's last one with no line end.
  std::size_t dopo_ultima = 0;
  bool ultima_senza_fine = false;
  auto aggiungi = [&]() {
    const std::string aggiunta = ultima_senza_fine ? std::string(a_capo) + nuova : nuova + std::string(a_capo);
    uscita.insert(corpo + dopo_ultima, aggiunta);
    return uscita;
  };
  for (Riga r; righe.Prossima(r);) {
    if (auto nome = Sezione(r.testo)) {
      if (dentro) return aggiungi();  // the section ends without the key
      if (Uguali(*nome, sezione)) {
        dentro = true;
        dopo_ultima = righe.Dopo();
        ultima_senza_fine = r.fine.empty();
      }
    } else if (dentro) {
      if (auto voce = Voce(r.testo); voce && Uguali(voce->first, chiave)) {
        uscita.replace(corpo + righe.Inizio(), r.testo.size(), nuova);
        return uscita;
      }
      if (!Spunta(r.testo).empty()) {
        dopo_ultima = righe.Dopo();
        ultima_senza_fine = r.fine.empty();
      }
    }
  }
  if (dentro) return aggiungi();
  // No such section: add it at the end.
  if (uscita.size() > corpo && uscita.back() != '\n') uscita.append(a_capo);
  uscita.append("[").append(sezione).append("]").append(a_capo);
  return uscita.append(nuova).append(a_capo);
}

namespace {

// Writes the whole text to a new file beside `percorso` and renames it over the old one.
Esito Sostituisci(const std::string& percorso, const std::string& testo) {
  if (!ScriviFile(percorso.c_str(), testo.data(), testo.size(), profilo::ModoPer(percorso)))
    return Esito::DiSistema(errno);
  return {};
}

}  // namespace

namespace {

// Read, change and replace, with the writers' lock held.
Esito ScriviDentroIlBlocco(const std::string& percorso, std::string_view sezione, std::string_view chiave,
                           std::string_view valore) {
  // A file that its owner made read-only stays as it is, even for a user (root) whom the
  // permissions would not stop.
  if (profilo::Tipo(percorso) == profilo::Ordinario && profilo::SolaLettura(percorso)) return Esito::DiSistema(EACCES);
  std::string testo;
  if (Esito letto = LeggiIntero(percorso, testo); !letto && letto.codice() != ENOENT)
    return letto;  // an unreadable file must not be replaced by one holding only this key
  return Sostituisci(percorso, ProfiloConChiave(testo, sezione, chiave, valore));
}

}  // namespace

Esito ScriviProfilo(const std::string& percorso, std::string_view sezione, std::string_view chiave,
                    std::string_view valore) {
  std::string destinazione;
  if (Esito e = profilo::Destinazione(percorso, destinazione); !e) return e;
  // Only a regular file is replaced, and no lock is made beside anything else (a device's folder).
  if (const profilo::Genere g = profilo::Tipo(destinazione); g == profilo::Cartella)
    return Esito::DiSistema(EISDIR);
  else if (g == profilo::Altro)
    return Esito::NonOrdinario();
  profilo::Blocco blocco;
  if (Esito e = blocco.Prendi(destinazione); !e) return e;
  return ScriviDentroIlBlocco(destinazione, sezione, chiave, valore);
}

}  // namespace mq

#include "ProfiloPrivato.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

namespace mq {
namespace {

struct Riga {
  std::string_view testo;  // without its line end
  std::string_view fine;   // "\r\n", "\n" or "" for a last line without one
};

std::vector<Riga> Righe(std::string_view testo) {
  std::vector<Riga> righe;
  std::size_t pos = 0;
  while (pos < testo.size()) {
    const std::size_t nl = testo.find('\n', pos);
    if (nl == std::string_view::npos) {
      righe.push_back({testo.substr(pos), {}});
      break;
    }
    std::size_t fine = nl;
    if (fine > pos && testo[fine - 1] == '\r') --fine;
    righe.push_back({testo.substr(pos, fine - pos), testo.substr(fine, nl + 1 - fine)});
    pos = nl + 1;
  }
  return righe;
}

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
  if (valore.size() >= 2 && valore.front() == '"' && valore.back() == '"')
    valore = valore.substr(1, valore.size() - 2);
  return std::make_pair(Spunta(s.substr(0, uguale)), valore);
}

// A value that would lose its outer blanks or quotes on reading is written between quotes.
std::string ValoreScritto(std::string_view valore) {
  const bool bordo = !valore.empty() &&
                     (valore.front() == ' ' || valore.front() == '\t' || valore.back() == ' ' ||
                      valore.back() == '\t' ||
                      (valore.size() >= 2 && valore.front() == '"' && valore.back() == '"'));
  if (!bordo) return std::string(valore);
  std::string tra;
  tra.reserve(valore.size() + 2);
  tra.push_back('"');
  tra.append(valore);
  tra.push_back('"');
  return tra;
}

EsitoProfilo Errore(int codice) { return {codice, std::strerror(codice)}; }

// Reads the whole file; 0 or the system's error number.
int LeggiTutto(const std::string& percorso, std::string& testo) {
  const int fd = ::open(percorso.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  char blocco[4096];
  for (;;) {
    const ssize_t n = ::read(fd, blocco, sizeof blocco);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int codice = errno;
      ::close(fd);
      return codice;
    }
    if (n == 0) break;
    testo.append(blocco, std::size_t(n));
  }
  ::close(fd);
  return 0;
}

}  // namespace

std::string LeggiProfilo(const std::string& percorso, std::string_view sezione,
                         std::string_view chiave, std::string_view predefinito) {
  std::string testo;
  if (LeggiTutto(percorso, testo) != 0) return std::string(predefinito);
  bool dentro = false;
  for (const Riga& r : Righe(testo)) {
    if (auto nome = Sezione(r.testo)) {
      dentro = Uguali(*nome, sezione);
    } else if (dentro) {
      if (auto voce = Voce(r.testo); voce && Uguali(voce->first, chiave))
        return std::string(voce->second);
    }
  }
  return std::string(predefinito);
}

std::string ProfiloConChiave(std::string_view testo, std::string_view sezione,
                             std::string_view chiave, std::string_view valore) {
  const std::vector<Riga> righe = Righe(testo);
  // New lines end like the file's first line; LF in a file that has none yet.
  std::string_view a_capo = "\n";
  for (const Riga& r : righe)
    if (!r.fine.empty()) {
      a_capo = r.fine;
      break;
    }
  const std::string nuova = std::string(chiave) + "=" + ValoreScritto(valore);

  std::size_t inizio = 0;
  while (inizio < righe.size() && !(Sezione(righe[inizio].testo) &&
                                    Uguali(*Sezione(righe[inizio].testo), sezione)))
    ++inizio;
  std::string uscita(testo);
  if (inizio == righe.size()) {
    // No such section: add it at the end.
    if (!uscita.empty() && uscita.back() != '\n') uscita.append(a_capo);
    uscita.append("[").append(sezione).append("]").append(a_capo);
    return uscita.append(nuova).append(a_capo);
  }
  std::size_t fine = inizio + 1;
  while (fine < righe.size() && !Sezione(righe[fine].testo)) ++fine;

  // Where each line starts in the text, to splice without touching the rest.
  auto posizione = [&](std::size_t i) {
    return i < righe.size() ? std::size_t(righe[i].testo.data() - testo.data()) : testo.size();
  };
  for (std::size_t i = inizio + 1; i < fine; ++i) {
    if (auto voce = Voce(righe[i].testo); voce && Uguali(voce->first, chiave)) {
      uscita.replace(posizione(i), righe[i].testo.size(), nuova);
      return uscita;
    }
  }
  // A new key goes after the section's last non-blank line.
  std::size_t ultima = inizio;
  for (std::size_t i = inizio + 1; i < fine; ++i)
    if (!Spunta(righe[i].testo).empty()) ultima = i;
  std::string aggiunta = nuova + std::string(a_capo);
  if (righe[ultima].fine.empty()) aggiunta = std::string(a_capo) + nuova;
  uscita.insert(posizione(ultima + 1), aggiunta);
  return uscita;
}

namespace {

// Writes the whole text to a new file in the folder of `percorso` and renames it over the old one.
EsitoProfilo Sostituisci(const std::string& percorso, const std::string& testo) {
  std::string modello = percorso + ".XXXXXX";
  const int fd = mkstemp(modello.data());
  if (fd < 0) return Errore(errno);
  auto fallisci = [&](int codice) {
    ::close(fd);
    ::unlink(modello.c_str());
    return Errore(codice);
  };
  // Keep the permissions of the file being replaced; a new one is readable by its owner only
  // unless the umask allows more.
  struct stat vecchio {};
  if (::stat(percorso.c_str(), &vecchio) == 0) {
    if (::fchmod(fd, vecchio.st_mode & 07777) != 0) return fallisci(errno);
  } else {
    const mode_t maschera = ::umask(0);
    ::umask(maschera);
    if (::fchmod(fd, 0666 & ~maschera) != 0) return fallisci(errno);
  }
  std::size_t scritti = 0;
  while (scritti < testo.size()) {
    const ssize_t n = ::write(fd, testo.data() + scritti, testo.size() - scritti);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fallisci(errno);
    }
    scritti += std::size_t(n);
  }
  if (::fsync(fd) != 0) return fallisci(errno);
  if (::close(fd) != 0) {
    const int codice = errno;
    ::unlink(modello.c_str());
    return Errore(codice);
  }
  if (::rename(modello.c_str(), percorso.c_str()) != 0) {
    const int codice = errno;
    ::unlink(modello.c_str());
    return Errore(codice);
  }
  return {};
}

}  // namespace

EsitoProfilo ScriviProfilo(const std::string& percorso, std::string_view sezione,
                           std::string_view chiave, std::string_view valore) {
  std::string testo;
  if (const int codice = LeggiTutto(percorso, testo); codice != 0 && codice != ENOENT)
    return Errore(codice);  // an unreadable file must not be replaced by one holding only this key
  return Sostituisci(percorso, ProfiloConChiave(testo, sezione, chiave, valore));
}

}  // namespace mq

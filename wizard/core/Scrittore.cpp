#include "Scrittore.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "CostanteBuild.h"
#include "Pacchetto.h"
#include "PuzzleBas.h"

namespace mq {

namespace {

constexpr const char* kTitolo = "Mosaiquarium";
constexpr const char* kTitoloAccoda = "Trovalume";

Esito Fallito(std::string testo, const char* titolo = kTitolo) { return {std::move(testo), titolo}; }

// Writes all of `n` bytes, retrying after interruptions; false with errno set.
bool ScriviTutto(int fd, const void* dati, std::size_t n) {
  const auto* p = static_cast<const unsigned char*>(dati);
  while (n > 0) {
    const ssize_t k = write(fd, p, n);
    if (k < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += k;
    n -= static_cast<std::size_t>(k);
  }
  return true;
}

// Reads exactly `n` bytes; false with errno set (EIO when the file ends too soon).
bool LeggiTutto(int fd, void* dati, std::size_t n) {
  auto* p = static_cast<unsigned char*>(dati);
  while (n > 0) {
    const ssize_t k = read(fd, p, n);
    if (k < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (k == 0) {
      errno = EIO;
      return false;
    }
    p += k;
    n -= static_cast<std::size_t>(k);
  }
  return true;
}

// Closes the descriptor when it goes out of scope, for the paths that already failed.
struct Descrittore {
  int fd = -1;
  explicit Descrittore(int f) : fd(f) {}
  Descrittore(const Descrittore&) = delete;
  Descrittore& operator=(const Descrittore&) = delete;
  ~Descrittore() {
    if (fd >= 0) close(fd);
  }
  // The checked close of a file that was written.
  bool Chiudi() {
    const int f = fd;
    fd = -1;
    return close(f) == 0;
  }
};

std::string Cartella(const std::string& percorso) {
  const auto i = percorso.rfind('/');
  if (i == std::string::npos) return ".";
  return i == 0 ? std::string("/") : percorso.substr(0, i);
}

}  // namespace

std::string TestoErrore(std::string_view inizio, std::string_view percorso, int errore) {
  std::string t(inizio);
  t += percorso;
  t += ", ";
  t += std::strerror(errore);
  return t;
}

Esito CopiaImmagine(const std::string& immagine, const std::string& cartellaTemp, std::string& copia) {
  const std::string nome = "matrix" + EstraiEstensione(immagine);
  if (cartellaTemp.empty()) return Fallito(TestoErrore("Impossibile creare ", nome, ENAMETOOLONG));

  Descrittore in(open(immagine.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.fd < 0) return Fallito(TestoErrore("Impossibile leggere ", immagine, errno));

  // A private folder of our own: nothing planted in the shared temporary folder can
  // stand where the copy goes.
  std::string modello = cartellaTemp + "mosaiquarium.XXXXXX";
  if (!mkdtemp(modello.data())) return Fallito(TestoErrore("Impossibile creare ", cartellaTemp + nome, errno));
  const std::string destinazione = modello + "/" + nome;

  Descrittore out(open(destinazione.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (out.fd < 0) {
    const int e = errno;
    rmdir(modello.c_str());
    return Fallito(TestoErrore("Impossibile creare ", destinazione, e));
  }
  std::vector<unsigned char> buf(1 << 16);
  for (;;) {
    const ssize_t k = read(in.fd, buf.data(), buf.size());
    if (k < 0 && errno == EINTR) continue;
    if (k < 0) {
      const int e = errno;
      RimuoviCopia(destinazione);
      return Fallito(TestoErrore("Impossibile leggere ", immagine, e));
    }
    if (k == 0) break;
    if (!ScriviTutto(out.fd, buf.data(), static_cast<std::size_t>(k))) {
      const int e = errno;
      RimuoviCopia(destinazione);
      return Fallito(TestoErrore("Impossibile creare ", destinazione, e));
    }
  }
  if (!out.Chiudi()) {
    const int e = errno;
    RimuoviCopia(destinazione);
    return Fallito(TestoErrore("Impossibile creare ", destinazione, e));
  }
  copia = destinazione;
  return {};
}

void RimuoviCopia(const std::string& copia) {
  if (copia.empty()) return;
  unlink(copia.c_str());
  rmdir(Cartella(copia).c_str());
}

Esito InserisciDLL(int fd, const std::string& nomefile, const Carico& carico) {
  auto fallito = [&](int e) { return Fallito(TestoErrore("Impossibile creare ", nomefile, e)); };
  auto incompleto = [&] {
    return Fallito("Impossibile creare " + nomefile + ", il file " + carico.file +
                   " non contiene i dati del puzzle");
  };
  if (!carico.inizio || !carico.lunghezza) return incompleto();

  Descrittore in(open(carico.file.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.fd < 0) return fallito(errno);
  struct stat st {};
  if (fstat(in.fd, &st) != 0) return fallito(errno);
  const auto lunghezzaFile = static_cast<std::uint64_t>(st.st_size);
  const std::uint64_t p = *carico.inizio;
  const std::uint64_t l = *carico.lunghezza;
  if (p > lunghezzaFile || lunghezzaFile - p != l) return incompleto();

  std::vector<unsigned char> dati(static_cast<std::size_t>(l));
  if (lseek(in.fd, static_cast<off_t>(p), SEEK_SET) < 0) return fallito(errno);
  if (!LeggiTutto(in.fd, dati.data(), dati.size())) return fallito(errno);
  if (!VerificaCarico(dati, lunghezzaFile, p, l)) return incompleto();

  if (lseek(fd, 0, SEEK_SET) < 0) return fallito(errno);
  if (!ScriviTutto(fd, dati.data(), dati.size())) return fallito(errno);
  return {};
}

Esito InserisciFile(int fd, const std::string& eseguibile, const OsservaPezzi& pezzi) {
  auto fallito = [&](int e) { return Fallito(TestoErrore("Impossibile accodare ", eseguibile, e), kTitoloAccoda); };

  Descrittore in(open(eseguibile.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.fd < 0) return fallito(errno);
  struct stat st {};
  if (fstat(in.fd, &st) != 0) return fallito(errno);
  const auto lunghezza = static_cast<std::uint64_t>(st.st_size);

  Intestazione h{};
  if (!ScriviIntestazione(EstraiNomeFile(eseguibile), lunghezza, h)) return fallito(EFBIG);
  if (lseek(fd, 0, SEEK_END) < 0) return fallito(errno);
  if (!ScriviTutto(fd, h.data(), h.size())) return fallito(errno);

  std::vector<unsigned char> pezzo(kPezzoCopia);
  for (std::uint64_t resto = lunghezza; resto > 0;) {
    const std::size_t n = resto > kPezzoCopia ? kPezzoCopia : static_cast<std::size_t>(resto);
    if (!LeggiTutto(in.fd, pezzo.data(), n)) return fallito(errno);
    if (!ScriviTutto(fd, pezzo.data(), n)) return fallito(errno);
    if (pezzi) pezzi(n);
    resto -= n;
  }
  return {};
}

std::uint64_t GrandezzaPuzzle(std::uint64_t lunghezzaCarico, const std::string& immagine) {
  struct stat st {};
  const std::uint64_t n = stat(immagine.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
  return lunghezzaCarico + kIntestazione + n;
}

std::string SeparatoreMigliaia() {
  std::string s;
  if (locale_t l = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0))) {
    if (const char* t = nl_langinfo_l(THOUSANDS_SEP, l)) s = t;
    freelocale(l);
  }
  return s.empty() ? std::string(",") : s;
}

std::string TestoGrandezza(std::uint64_t n, std::string_view separatore) {
  const std::string cifre = std::to_string(n);
  std::string r;
  for (std::size_t i = 0; i < cifre.size(); ++i) {
    if (i > 0 && (cifre.size() - i) % 3 == 0) r += separatore;
    r += cifre[i];
  }
  return r + " Bytes";
}

Esito CreaPuzzle(const Richiesta& r, const std::function<void(Fase)>& fase, bool& preparato,
                 const OsservaPezzi& pezzi) {
  preparato = false;
  const std::string& P = r.puzzle;

  // The length field holds eight digits: a larger picture cannot be packed at all.
  struct stat st {};
  if (stat(r.immagine.c_str(), &st) == 0 && static_cast<std::uint64_t>(st.st_size) > kLunghezzaMassima)
    return Fallito("Impossibile creare " + P + ", l'immagine " + r.immagine +
                   " è troppo grande: il puzzle può contenere al massimo 99.999.999 byte");

  // An earlier puzzle of the same name is replaced, so its folder must take a new file
  // and the name must not be a folder.
  const std::string cartella = Cartella(P);
  if (lstat(P.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return Fallito(TestoErrore("Impossibile creare ", P, EISDIR));
    // A puzzle its owner made read-only is kept, as its owner asked.
    if (!S_ISLNK(st.st_mode) && access(P.c_str(), W_OK) != 0) return Fallito(TestoErrore("Impossibile creare ", P, errno));
  } else if (errno != ENOENT) {
    return Fallito(TestoErrore("Impossibile creare ", P, errno));
  }
  if (access(cartella.c_str(), W_OK) != 0) return Fallito(TestoErrore("Impossibile creare ", P, errno));
  preparato = true;
  if (fase) fase(Fase::Preparato);

  std::string copia;
  if (Esito e = CopiaImmagine(r.immagine, r.cartellaTemp, copia); !e) return e;
  struct Pulizia {
    std::string copia;
    std::string nuovo;
    ~Pulizia() {
      RimuoviCopia(copia);
      if (!nuovo.empty()) unlink(nuovo.c_str());
    }
  } pulizia{copia, {}};
  if (fase) fase(Fase::Copiato);

  // The new puzzle is written beside the old one under a private name and takes its
  // place only once complete.
  std::string nuovo = cartella + "/." + EstraiNomeFile(P) + ".XXXXXX";
  Descrittore out(mkstemp(nuovo.data()));
  if (out.fd < 0) return Fallito(TestoErrore("Impossibile creare ", P, errno));
  pulizia.nuovo = nuovo;
  if (Esito e = InserisciDLL(out.fd, P, r.carico); !e) return e;
  if (fase) fase(Fase::Carico);

  if (Esito e = InserisciFile(out.fd, copia, pezzi); !e) return e;
  // A puzzle is a program: executable by whoever may read it, as the umask allows.
  const mode_t maschera = umask(0);
  umask(maschera);
  if (fchmod(out.fd, 0777 & ~maschera) != 0 || fsync(out.fd) != 0 || !out.Chiudi())
    return Fallito(TestoErrore("Impossibile creare ", P, errno));
  if (rename(nuovo.c_str(), P.c_str()) != 0) return Fallito(TestoErrore("Impossibile creare ", P, errno));
  pulizia.nuovo.clear();
  if (fase) fase(Fase::Accodato);
  return {};
}

}  // namespace mq

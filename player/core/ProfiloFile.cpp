/*
 * POSIX file helpers for saving a profile: following a chain of symbolic links to the path it
 * finally names, classifying a path, telling a file with no write bits, choosing the mode a
 * replacement file gets, and holding an exclusive lock on a companion ".lock" file. Blocco keeps
 * the lock's descriptor until it is destroyed, so the lock lasts as long as the object.
 */
#include "ProfiloFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace mq::profilo {

Esito Destinazione(const std::string& percorso, std::string& destinazione) {
  destinazione = percorso;
  // At most 40 links are followed; a longer chain or a loop ends in ELOOP.
  for (int giri = 0; giri < 40; ++giri) {
    struct stat st {};
    // A missing last target is not an error: destinazione then names the path a new file would
    // take.
    if (::lstat(destinazione.c_str(), &st) != 0) return errno == ENOENT ? Esito() : Esito::DiSistema(errno);
    if (!S_ISLNK(st.st_mode)) return {};
    std::string legame(4096, '\0');
    const ssize_t n = ::readlink(destinazione.c_str(), legame.data(), legame.size());
    if (n < 0) return Esito::DiSistema(errno);
    // A result that fills the whole buffer may be cut short, so it is refused.
    if (std::size_t(n) >= legame.size()) return Esito::DiSistema(ENAMETOOLONG);
    legame.resize(std::size_t(n));
    if (legame.empty()) return Esito::DiSistema(ENOENT);
    if (legame.front() != '/') {
      // Relative to the folder that holds the link.
      const std::size_t barra = destinazione.rfind('/');
      // A relative target is joined to the link's folder: link "/home/u/p" pointing at "p2" gives
      // "/home/u/p2"; a link path without a slash keeps the target as it is.
      legame.insert(0, barra == std::string::npos ? std::string() : destinazione.substr(0, barra + 1));
    }
    destinazione = std::move(legame);
  }
  return Esito::DiSistema(ELOOP);
}

Genere Tipo(const std::string& percorso) {
  struct stat st {};
  if (::stat(percorso.c_str(), &st) != 0) return Manca;
  return S_ISREG(st.st_mode) ? Ordinario : S_ISDIR(st.st_mode) ? Cartella : Altro;
}

bool SolaLettura(const std::string& percorso) {
  struct stat st {};
  // Read-only here means all three write bits are clear.
  return ::stat(percorso.c_str(), &st) == 0 && (st.st_mode & 0222) == 0;
}

mode_t ModoPer(const std::string& percorso) {
  // An existing file's permission bits carry over to its replacement.
  if (struct stat vecchio{}; ::stat(percorso.c_str(), &vecchio) == 0) return vecchio.st_mode & 07777;
  // The umask can only be read by setting it, so the old mask is put back at once; umask 022 gives
  // 0644.
  const mode_t maschera = ::umask(0);
  ::umask(maschera);
  return 0666 & ~maschera;
}

Blocco::~Blocco() {
  if (maniglia_ >= 0) ::close(static_cast<int>(maniglia_));  // releases the lock
}

Esito Blocco::Prendi(const std::string& file) {
  const std::string blocco = file + ".lock";
  const int fd = ::open(blocco.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return Esito::DiSistema(errno);
  // A wait cut short by a signal is retried.
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    const int codice = errno;
    ::close(fd);
    return Esito::DiSistema(codice);
  }
  maniglia_ = fd;
  return {};
}

}  // namespace mq::profilo

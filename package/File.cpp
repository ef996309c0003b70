/*
 * Provides POSIX wrappers that retry interrupted and short transfers, plus helpers that find the
 * temporary folder and the program's own file. Descrittore closes a descriptor at scope end and
 * keeps errno as it was. FileAccanto is used in order: Apri, then writes through fd(), then
 * Concludi, or Abbandona (also run by the destructor). Its new file's name in `nuovo_` is set and
 * cleared only through Annota and Dimentica, so a signal handler sees it either empty or whole.
 */
#include "File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace mq {

int ApriLettura(const char* percorso) { return ::open(percorso, O_RDONLY | O_CLOEXEC); }

int ApriPerScrivere(const char* percorso) { return ::open(percorso, O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC); }

int CreaUnico(char* modello) { return ::mkstemp(modello); }

bool Rimuovi(const char* percorso) { return ::unlink(percorso) == 0; }

// This returns true at end of file even with `letti` below `n`, so callers compare `letti`
// themselves. With a position, each pread starts at `pos + letti`.
bool Leggi(int fd, void* buf, std::size_t n, std::size_t& letti, off_t pos) {
  auto* p = static_cast<unsigned char*>(buf);
  letti = 0;
  while (letti < n) {
    const ssize_t r = pos == kQui ? ::read(fd, p + letti, n - letti)
                                  : ::pread(fd, p + letti, n - letti, pos + static_cast<off_t>(letti));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return false;
    if (r == 0) break;
    letti += static_cast<std::size_t>(r);
  }
  return true;
}

int ApriSenzaAttesa(const char* percorso, struct stat& st, Ammesso ammesso) {
  st = {};
  // O_NONBLOCK lets opening a named pipe with no writer return at once. The flag is cleared below,
  // so later reads wait as usual.
  const int fd = ::open(percorso, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  int errore = 0;
  if (::fstat(fd, &st) != 0) {
    errore = errno;
  } else if (ammesso == Ammesso::SoloFileOrdinario && !S_ISREG(st.st_mode)) {
    ::close(fd);
    // On this refusal `st` keeps describing what was found, unlike the other failures.
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return -1;  // refused: `st` says what it is
  } else if (const int modi = ::fcntl(fd, F_GETFL); modi < 0 || ::fcntl(fd, F_SETFL, modi & ~O_NONBLOCK) != 0) {
    errore = errno;
  }
  if (errore == 0) return fd;
  // The first error is saved before close, so close cannot overwrite errno.
  st = {};
  ::close(fd);
  errno = errore;
  return -1;
}

bool ScriviTutto(int fd, const void* buf, std::size_t n, off_t pos) {
  const auto* p = static_cast<const unsigned char*>(buf);
  std::size_t fatti = 0;
  while (fatti < n) {
    const ssize_t r = pos == kQui ? ::write(fd, p + fatti, n - fatti)
                                  : ::pwrite(fd, p + fatti, n - fatti, pos + static_cast<off_t>(fatti));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return false;
    if (r == 0) {  // nothing taken and no reason given: trying again would never end
      errno = EIO;
      return false;
    }
    fatti += static_cast<std::size_t>(r);
  }
  return true;
}

Descrittore::~Descrittore() {
  const int e = errno;  // the reason of the failure that left it open stays for the caller
  if (fd_ >= 0) ::close(fd_);
  errno = e;
}

bool Descrittore::Chiudi() {
  // `fd_` is cleared before closing, so the destructor never closes it a second time, even when
  // close fails.
  const int f = fd_;
  fd_ = -1;
  return ::close(f) == 0;
}

namespace {

// Copies `s` into `d` so that a signal handler reading `d` meanwhile sees either an empty
// name or the whole of it: the first byte goes in last.
void Annota(char* d, const char* s, std::size_t n) {
  d[0] = '\0';
  // The fences keep the compiler from moving the stores across the NUL write, which is what a
  // signal handler relies on. They do not order anything for other threads.
  __atomic_signal_fence(__ATOMIC_SEQ_CST);
  std::memcpy(d + 1, s + 1, n);  // with the NUL
  __atomic_signal_fence(__ATOMIC_SEQ_CST);
  d[0] = s[0];
}

void Dimentica(char* d) {
  d[0] = '\0';
  __atomic_signal_fence(__ATOMIC_SEQ_CST);
}

}  // namespace

bool FileAccanto::Apri(const char* percorso, const char* prefisso) {
  // Any new file from an earlier Apri is removed first.
  Abbandona();
  static constexpr char kCaso[] = "XXXXXX";
  const std::size_t lp = std::strlen(percorso);
  char nome[PATH_MAX];
  std::size_t k;
  if (prefisso) {
    const char* barra = std::strrchr(percorso, '/');
    // `cartella` includes the slash. Examples: "/a/b.txt" with prefix ".t" gives "/a/.tXXXXXX";
    // with no prefix it gives "/a/b.txt.XXXXXX".
    const std::size_t cartella = barra ? static_cast<std::size_t>(barra - percorso) + 1 : 0;
    const std::size_t lpre = std::strlen(prefisso);
    k = cartella + lpre;
    // `finale_` must hold `percorso` and its NUL, and `nome` must hold the six X's and a NUL.
    if (lp >= sizeof finale_ || k + sizeof kCaso > sizeof nome) return errno = ENAMETOOLONG, false;
    std::memcpy(nome, percorso, cartella);
    std::memcpy(nome + cartella, prefisso, lpre);
  } else {
    k = lp + 1;
    if (lp >= sizeof finale_ || k + sizeof kCaso > sizeof nome) return errno = ENAMETOOLONG, false;
    std::memcpy(nome, percorso, lp);
    nome[lp] = '.';
  }
  std::memcpy(nome + k, kCaso, sizeof kCaso);
  if (nome[0] == '\0') return errno = ENOENT, false;
  std::memcpy(finale_, percorso, lp + 1);
  // Made in place, so that the name a handler may read is the one mkstemp fills in.
  Annota(nuovo_, nome, k + sizeof kCaso - 1);
  fd_ = ::mkstemp(nuovo_);
  if (fd_ < 0) {
    const int e = errno;
    Dimentica(nuovo_);
    errno = e;
    return false;
  }
  return true;
}

bool FileAccanto::Concludi(mode_t modo) {
  if (fd_ < 0) return errno = EBADF, false;
  // Permissions are set and the data flushed before the rename, so the file that takes the old
  // one's place is already complete and has its final mode.
  bool ok = ::fchmod(fd_, modo) == 0 && ::fsync(fd_) == 0;
  int e = errno;
  // A close error is reported only when the earlier steps worked, so the first failure's errno is
  // kept.
  if (::close(fd_) != 0 && ok) ok = false, e = errno;
  fd_ = -1;
  if (ok && std::rename(nuovo_, finale_) == 0) {
    Dimentica(nuovo_);
    return true;
  }
  if (ok) e = errno;
  // When the rename fails, the new file is removed and the old one is left as it was.
  Abbandona();
  errno = e;
  return false;
}

void FileAccanto::Abbandona() {
  const int e = errno;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (nuovo_[0] != '\0') ::unlink(nuovo_);
  Dimentica(nuovo_);
  errno = e;
}

std::size_t CartellaTemporanea(char* buf, std::size_t n) {
  const char* t = std::getenv("TMPDIR");
  if (!t || !*t) t = "/tmp";
  const std::size_t k = std::strlen(t);
  // `t` is never empty here. Example: TMPDIR="/var/tmp" gives "/var/tmp/", length 9, which needs
  // `n` of at least 10.
  const bool barra = t[k - 1] == '/';
  const std::size_t lunghezza = k + (barra ? 0 : 1);
  if (lunghezza >= n) return 0;
  std::memcpy(buf, t, k);
  if (!barra) buf[k] = '/';
  buf[lunghezza] = '\0';
  return lunghezza;
}

std::size_t PercorsoProprio(char* buf, std::size_t n) {
  if (n < 2) return 0;
  const ssize_t k = ::readlink(kFileProprio, buf, n - 1);
  if (k <= 0 || static_cast<std::size_t>(k) >= n - 1) return 0;  // n - 1 bytes may be a cut path
  // readlink does not add a NUL, so one is written here.
  buf[k] = '\0';
  return static_cast<std::size_t>(k);
}

std::size_t CartellaPropria(char* buf, std::size_t n) {
  const std::size_t k = PercorsoProprio(buf, n);
  const char* barra = k > 0 ? std::strrchr(buf, '/') : nullptr;
  if (!barra) {
    std::memcpy(buf, ".", 2);
    return 1;
  }
  // "/prog" gives "/" (length 1), and "/usr/bin/x" gives "/usr/bin" (length 8).
  const std::size_t fine = barra == buf ? 1 : static_cast<std::size_t>(barra - buf);
  buf[fine] = '\0';
  return fine;
}

}  // namespace mq

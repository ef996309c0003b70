// The stub's private folder: made, emptied and removed, and the ways the stub ends after it.
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "Interno.h"

namespace mq::unspool {

namespace {

// Removes everything inside the folder open as `fd`, never following a link.
void SvuotaCartella(int fd) {
  const int copia = ::dup(fd);
  if (copia < 0) return;
  DIR* d = ::fdopendir(copia);
  if (!d) {
    ::close(copia);
    return;
  }
  while (const dirent* v = ::readdir(d)) {
    const char* n = v->d_name;
    if (std::strcmp(n, ".") == 0 || std::strcmp(n, "..") == 0) continue;
    if (::unlinkat(fd, n, 0) == 0) continue;
    // A folder the player made: empty it first, opened without following links.
    const int sotto = ::openat(fd, n, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sotto >= 0) {
      SvuotaCartella(sotto);
      ::close(sotto);
      ::unlinkat(fd, n, AT_REMOVEDIR);
    }
  }
  ::closedir(d);
}

// Ends the way signal s ends a process: default action, unblocked, raised.
[[noreturn]] void Rialza(int s) {
  ::signal(s, SIG_DFL);
  sigset_t m;
  sigemptyset(&m);
  sigaddset(&m, s);
  ::sigprocmask(SIG_UNBLOCK, &m, nullptr);
  ::raise(s);
  std::_Exit(128 + s);
}

}  // namespace

char gCartella[4096];  // the private folder's path, empty until made
int gFdCartella = -1;

void Pulisci() {
  struct stat nostra {};
  bool conosciuta = false;
  if (gFdCartella >= 0) {
    SvuotaCartella(gFdCartella);
    conosciuta = ::fstat(gFdCartella, &nostra) == 0;
    ::close(gFdCartella);
    gFdCartella = -1;
  }
  if (gCartella[0] != '\0') {
    // Only the folder the stub made: another may have been put in its place meanwhile.
    struct stat ora {};
    if (conosciuta && ::lstat(gCartella, &ora) == 0 && (ora.st_dev != nostra.st_dev || ora.st_ino != nostra.st_ino)) {
      Riga m;
      m << "la cartella ";
      m.Esterno(gCartella) << " è stata sostituita da un'altra, che resta dov'è";
      m.Invia();
    } else if (::rmdir(gCartella) != 0) {
      const int e = errno;
      Riga m;
      m << "impossibile rimuovere ";
      m.Esterno(gCartella) << ": " << std::strerror(e);
      m.Invia();
    }
    gCartella[0] = '\0';
  }
}

// Ends as the player ended, or as a signal sent to us asked for, after cleaning up.
[[noreturn]] void Termina(int stato) {
  Pulisci();
  if (WIFSIGNALED(stato)) {
    const rlimit nessuno{0, 0};
    ::setrlimit(RLIMIT_CORE, &nessuno);  // the player's crash is not ours to dump
    Rialza(WTERMSIG(stato));
  }
  std::_Exit(WIFEXITED(stato) ? WEXITSTATUS(stato) : 1);
}

// Ends on a signal sent to us before the player ran, after cleaning up.
[[noreturn]] void Interrotto() {
  const int s = gSegnale;
  Pulisci();
  Rialza(s);
}

[[noreturn]] void Fallisci() {
  if (gSegnale != 0) Interrotto();
  Pulisci();
  std::_Exit(1);
}

// Makes the private folder under $TMPDIR (else /tmp) and opens it. A relative TMPDIR is
// taken from the current folder and the path kept whole, so messages name it fully.
bool FaiCartella() {
  char base[sizeof gCartella];
  const std::size_t k = mq::CartellaTemporanea(base, sizeof base);
  // Messages name the folder as it was given, without the '/' added to it.
  const std::size_t mostrato = k > 1 ? k - 1 : k;
  Testo<sizeof gCartella> p;
  if (k > 0 && base[0] != '/') {
    char cwd[sizeof gCartella];
    if (::getcwd(cwd, sizeof cwd)) p << cwd << (std::strcmp(cwd, "/") == 0 ? "" : "/");
  }
  p << base << "~setup.tXXXXXX";
  if (k == 0 || p.n >= sizeof gCartella - 1) {
    Riga r;
    r << "il percorso della cartella temporanea è troppo lungo: ";
    if (k == 0)
      r.Esterno(std::getenv("TMPDIR"));
    else
      r.Esterno(base, mostrato);
    r.Invia();
    return false;
  }
  std::memcpy(gCartella, p.t, p.n + 1);
  if (!::mkdtemp(gCartella)) {
    const int e = errno;
    gCartella[0] = '\0';
    Riga r;
    r << "impossibile creare una cartella in ";
    r.Esterno(base, mostrato) << ": " << std::strerror(e);
    r.Invia();
    return false;
  }
  gFdCartella = ::open(gCartella, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  struct stat st {};
  const int e = gFdCartella < 0 || ::fstat(gFdCartella, &st) != 0 ? errno : 0;
  if (e != 0 || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
    // Not the folder mkdtemp made: someone put another in its place.
    Riga r;
    r << "impossibile aprire ";
    r.Esterno(gCartella) << ": " << (e != 0 ? std::strerror(e) : "non è la cartella appena creata");
    r.Invia();
    if (e == 0) gCartella[0] = '\0';  // not ours to remove
    return false;
  }
  return true;
}

}  // namespace mq::unspool

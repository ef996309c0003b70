// The stub's private folder: made, emptied and removed, and the ways the stub ends after it.
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "InternoPosix.h"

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

namespace {

// Where the private folder is made, with a trailing '/', into `buf` of `n` bytes; its length, or 0
// when it does not fit. $XDG_RUNTIME_DIR, the user's own folder in memory, when it is private:
// an absolute path to a folder (not a link) of this user that no one else may enter, on a file
// system that starts programs. Writing the player there and removing it costs no disk. Else the
// temporary folder, $TMPDIR (else /tmp).
std::size_t CartellaBase(char* buf, std::size_t n) {
  const char* x = std::getenv("XDG_RUNTIME_DIR");
  struct stat st {};
  struct statvfs fs {};
  if (x && x[0] == '/' && ::lstat(x, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
      (st.st_mode & 077) == 0 && ::statvfs(x, &fs) == 0 && (fs.f_flag & ST_NOEXEC) == 0) {
    std::size_t k = std::strlen(x);
    if (k + 2 <= n) {
      std::memcpy(buf, x, k);
      if (buf[k - 1] != '/') buf[k++] = '/';
      buf[k] = '\0';
      return k;
    }
  }
  return mq::CartellaTemporanea(buf, n);
}

}  // namespace

// Makes the private folder (in CartellaBase) and opens it. A relative TMPDIR is taken from the
// current folder and the path kept whole, so messages name it fully.
bool FaiCartella() {
  char base[sizeof gCartella];
  const std::size_t k = CartellaBase(base, sizeof base);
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

// Every escape starts with a backslash.
const bool kScappaBarra = true;

const char* Tt(const char* italiano) { return italiano; }

void ScriviRiga(const char* t, std::size_t n) {
  mq::ScriviTutto(STDERR_FILENO, t, n);  // a failed write cannot be reported anywhere
}

int CreaVoce(const char* nome, bool eseguibile) {
  return ::openat(gFdCartella, nome, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, eseguibile ? 0700 : 0600);
}

namespace {
constexpr std::size_t kTratto = 16 << 20;  // copied between two looks at the signals
// The buffer of a copy the kernel cannot make itself. Static: nothing is allocated, and pages
// never touched cost nothing.
unsigned char gTampone[1 << 20];
}  // namespace

// Copies n bytes at `pos` of `in` to `out` inside the kernel (copy_file_range, else
// sendfile, for kernels or file systems that refuse the first), else through a buffer.
// Stops early once a signal came. False with errno set; `lettura` then says whether it
// was the package that could not be read.
bool Copia(int in, off_t pos, int out, std::uint64_t n, bool& lettura) {
  int modo = 0;  // 0 copy_file_range, 1 sendfile, 2 read and write
  lettura = false;
  while (n > 0 && gSegnale == 0) {
    const std::size_t k = n > kTratto ? kTratto : static_cast<std::size_t>(n);
    ssize_t r;
    if (modo == 0) {
      r = ::copy_file_range(in, &pos, out, nullptr, k, 0);
    } else if (modo == 1) {
      r = ::sendfile(out, in, &pos, k);
    } else {
      const std::size_t b = k < sizeof gTampone ? k : sizeof gTampone;
      if (!mq::LeggiTutto(in, gTampone, b, pos)) return lettura = true, false;
      if (!mq::ScriviTutto(out, gTampone, b)) return false;
      r = static_cast<ssize_t>(b);
      pos += r;
    }
    if (r < 0 && errno == EINTR) continue;
    // A way the kernel refuses here, or a short file: the next way finds out which.
    if (r <= 0) {
      ++modo;
      continue;
    }
    n -= static_cast<std::uint64_t>(r);
  }
  return true;
}

}  // namespace mq::unspool

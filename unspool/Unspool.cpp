// Unspool: the program at the head of every puzzle. It unpacks the entries that follow
// its own S bytes into a new private folder, starts the first entry (the player), waits
// for it to end, removes the folder and exits as the player did.
//
// Only POSIX and the C library: no streams, no exceptions, nothing that allocates, so
// the program stays small and starts at once.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CostanteBuild.h"
#include "Pacchetto.h"

// S: this program's own file length, written by the build after stripping.
MQ_COSTANTE_BUILD(gInizioVoci, MQ_MARCATORE_S);

namespace {

constexpr std::size_t kPezzo = 8000;  // the largest piece copied at once
constexpr int kSegnali[] = {SIGINT, SIGTERM, SIGHUP};

volatile sig_atomic_t gSegnale = 0;  // the last forwarded signal, 0 when none
volatile pid_t gFiglio = 0;          // the player, once started

char gCartella[4096];  // the private folder, empty until made
int gFdCartella = -1;

void AlSegnale(int s) {
  gSegnale = s;
  if (gFiglio > 0) ::kill(gFiglio, s);
}

void Messaggio(const char* a, const char* b = "", const char* c = "", const char* d = "",
               const char* e = "", const char* f = "", const char* g = "") {
  // One line on standard error; a failed write cannot be reported anywhere.
  char riga[16384];
  const int n = std::snprintf(riga, sizeof riga, "Unspool: %s%s%s%s%s%s%s\n", a, b, c, d, e, f, g);
  if (n > 0) {
    const ssize_t r = ::write(STDERR_FILENO, riga, static_cast<std::size_t>(n) < sizeof riga ? n : sizeof riga - 1);
    (void)r;
  }
}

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

void Pulisci() {
  if (gFdCartella >= 0) {
    SvuotaCartella(gFdCartella);
    ::close(gFdCartella);
    gFdCartella = -1;
  }
  if (gCartella[0] != '\0') {
    if (::rmdir(gCartella) != 0) Messaggio("cannot remove ", gCartella, ": ", std::strerror(errno));
    gCartella[0] = '\0';
  }
}

// Ends as the player ended, or as a signal sent to us asked for, after cleaning up.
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

bool LeggiTutto(int fd, void* buf, std::size_t n, off_t pos) {
  auto* p = static_cast<char*>(buf);
  while (n > 0) {
    const ssize_t r = ::pread(fd, p, n, pos);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      if (r == 0) errno = EIO;
      return false;
    }
    p += r;
    n -= static_cast<std::size_t>(r);
    pos += r;
  }
  return true;
}

bool ScriviTutto(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t r = ::write(fd, p, n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    p += r;
    n -= static_cast<std::size_t>(r);
  }
  return true;
}

// Makes the private folder under $TMPDIR (else /tmp) and opens it.
bool FaiCartella() {
  const char* base = std::getenv("TMPDIR");
  if (!base || !*base) base = "/tmp";
  const std::size_t lb = std::strlen(base);
  const bool barra = base[lb - 1] == '/';
  const int n = std::snprintf(gCartella, sizeof gCartella, "%s%s~setup.tXXXXXX", base, barra ? "" : "/");
  if (n < 0 || static_cast<std::size_t>(n) >= sizeof gCartella) {
    gCartella[0] = '\0';
    Messaggio("the temporary folder's path is too long: ", base);
    return false;
  }
  if (!::mkdtemp(gCartella)) {
    const int e = errno;
    gCartella[0] = '\0';
    Messaggio("cannot make a folder in ", base, ": ", std::strerror(e));
    return false;
  }
  gFdCartella = ::open(gCartella, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (gFdCartella < 0) {
    Messaggio("cannot open ", gCartella, ": ", std::strerror(errno));
    return false;
  }
  return true;
}

// Unpacks every entry of the file opened by the path `apri` (named `sorgente` in messages) from offset `s` into the folder; keeps the first
// entry's name in `primo`. Any fault ends the unpacking with a message.
bool Spacchetta(const char* apri, const char* sorgente, std::uint64_t s,
                char (&primo)[mq::kCampoNome + 1]) {
  const int in = ::open(apri, O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    Messaggio("cannot read ", sorgente, ": ", std::strerror(errno));
    return false;
  }
  struct stat st {};
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    Messaggio("not a package: ", sorgente);
    ::close(in);
    return false;
  }
  const auto dimensione = static_cast<std::uint64_t>(st.st_size);
  if (s >= dimensione) {
    Messaggio("no puzzle inside ", sorgente);
    ::close(in);
    return false;
  }
  primo[0] = '\0';
  static char buf[kPezzo];
  std::uint64_t pos = s;
  while (pos < dimensione) {
    if (gSegnale != 0) break;
    const std::uint64_t resto = dimensione - pos;
    mq::Intestazione h;
    std::string_view nome;
    std::uint64_t n = 0;
    mq::ErrorePacchetto err = mq::ErrorePacchetto::IntestazioneTroncata;
    if (resto >= h.size()) {
      if (!LeggiTutto(in, h.data(), h.size(), static_cast<off_t>(pos))) {
        Messaggio("cannot read ", sorgente, ": ", std::strerror(errno));
        ::close(in);
        return false;
      }
      err = mq::ControllaIntestazione(h, resto - h.size(), nome, n);
    }
    if (err != mq::ErrorePacchetto::Nessuno) {
      Messaggio("damaged package ", sorgente, ": ", mq::DescriviErrore(err));
      ::close(in);
      return false;
    }
    char nomeC[mq::kCampoNome + 1];
    std::memcpy(nomeC, nome.data(), nome.size());
    nomeC[nome.size()] = '\0';
    // The first entry is the program to start, so only it can be executed.
    const mode_t modo = primo[0] == '\0' ? 0700 : 0600;
    const int out = ::openat(gFdCartella, nomeC, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, modo);
    if (out < 0) {
      if (errno == EEXIST)
        Messaggio("damaged package ", sorgente, ": ", mq::DescriviErrore(mq::ErrorePacchetto::NomeRipetuto));
      else
        Messaggio("cannot create ", nomeC, " in ", gCartella);
      ::close(in);
      return false;
    }
    pos += h.size();
    bool ok = true;
    for (std::uint64_t da = n; da > 0 && ok;) {
      const std::size_t k = da > kPezzo ? kPezzo : static_cast<std::size_t>(da);
      if (!LeggiTutto(in, buf, k, static_cast<off_t>(pos))) {
        Messaggio("cannot read ", sorgente, ": ", std::strerror(errno));
        ok = false;
      } else if (!ScriviTutto(out, buf, k)) {
        Messaggio("cannot write in ", gCartella, ": ", std::strerror(errno));
        ok = false;
      }
      pos += k;
      da -= k;
    }
    if (::close(out) != 0 && ok) {
      Messaggio("cannot write in ", gCartella, ": ", std::strerror(errno));
      ok = false;
    }
    if (!ok) {
      ::close(in);
      return false;
    }
    if (primo[0] == '\0') std::memcpy(primo, nomeC, sizeof nomeC);
  }
  ::close(in);
  if (gSegnale == 0 && primo[0] == '\0') {
    Messaggio("no puzzle inside ", sorgente);
    return false;
  }
  return gSegnale == 0;
}

// Starts the program directly, in the folder, and returns its pid, or -1 with a message.
pid_t Avvia(const char* percorso) {
  int tubo[2];
  if (::pipe2(tubo, O_CLOEXEC) != 0) {
    Messaggio("cannot start ", percorso, ": ", std::strerror(errno));
    return -1;
  }
  sigset_t tutti, prima;
  sigemptyset(&tutti);
  for (int s : kSegnali) sigaddset(&tutti, s);
  ::sigprocmask(SIG_BLOCK, &tutti, &prima);
  const pid_t pid = ::fork();
  if (pid == 0) {
    for (int s : kSegnali) ::signal(s, SIG_DFL);
    ::sigprocmask(SIG_SETMASK, &prima, nullptr);
    ::close(tubo[0]);
    int e = 0;
    if (::fchdir(gFdCartella) != 0) e = errno;
    if (e == 0) {
      char* const argv[] = {const_cast<char*>(percorso), nullptr};
      ::execv(percorso, argv);
      e = errno;
    }
    // Tell the parent why; it reads nothing when exec succeeded (the pipe closed on exec).
    const ssize_t r = ::write(tubo[1], &e, sizeof e);
    (void)r;
    ::_exit(127);
  }
  const int eFork = errno;
  if (pid > 0) gFiglio = pid;
  ::sigprocmask(SIG_SETMASK, &prima, nullptr);
  ::close(tubo[1]);
  if (pid < 0) {
    ::close(tubo[0]);
    Messaggio("cannot start ", percorso, ": ", std::strerror(eFork));
    return -1;
  }
  int e = 0;
  ssize_t r;
  do r = ::read(tubo[0], &e, sizeof e);
  while (r < 0 && errno == EINTR);
  ::close(tubo[0]);
  if (r == static_cast<ssize_t>(sizeof e)) {
    int stato;
    while (::waitpid(pid, &stato, 0) < 0 && errno == EINTR) {}
    gFiglio = 0;
    // The usual cause is a temporary folder on a file system mounted noexec.
    Messaggio("cannot start ", percorso, ": ", std::strerror(e), " (if ", gCartella,
              " is on a file system mounted noexec, point TMPDIR to another folder)");
    return -1;
  }
  return pid;
}

}  // namespace

int main(int argc, char** argv) {
  struct sigaction sa {};
  sa.sa_handler = AlSegnale;
  sigemptyset(&sa.sa_mask);
  for (int s : kSegnali) ::sigaction(s, &sa, nullptr);

  const auto s = mq::LeggiCostante(gInizioVoci);
  if (!s) {
    Messaggio("this program was built without its entry offset");
    return 1;
  }
  // Our own file is opened through /proc, which holds even if it was renamed meanwhile.
  const bool proprio = argc < 2 || argv[1][0] == '\0';
  const char* apri = proprio ? "/proc/self/exe" : argv[1];
  static char sorgente[4096];
  if (!proprio || ::readlink(apri, sorgente, sizeof sorgente - 1) <= 0) std::snprintf(sorgente, sizeof sorgente, "%s", apri);

  if (!FaiCartella()) Fallisci();
  char primo[mq::kCampoNome + 1];
  if (!Spacchetta(apri, sorgente, *s, primo)) Fallisci();
  if (gSegnale != 0) Interrotto();

  char percorso[sizeof gCartella + mq::kCampoNome + 2];
  std::snprintf(percorso, sizeof percorso, "%s/%s", gCartella, primo);
  const pid_t pid = Avvia(percorso);
  if (pid < 0) Fallisci();

  int stato = 0;
  while (::waitpid(pid, &stato, 0) < 0) {
    if (errno != EINTR) {
      Messaggio("lost track of the player: ", std::strerror(errno));
      stato = 1 << 8;
      break;
    }
  }
  gFiglio = 0;
  Termina(stato);
}

// Unspool: the program at the head of every puzzle. It unpacks the entries that follow
// its own S bytes into a new private folder (expanding those stored as LZ4 frames),
// starts the first entry (the player), waits for it to end, removes the folder and exits
// as the player did.
//
// Only POSIX and the C library: no streams, no exceptions, nothing that allocates, so
// the program stays small, starts at once and links statically against musl (see
// CMakeLists.txt), so that it can run and explain a failure wherever the player cannot.
//
// The player's standard error passes through a pipe that the stub copies on to its own,
// keeping the last few kilobytes: when the player cannot be executed, or the dynamic
// loader ends it with status 127, the stub tells the friend why, on standard error and,
// when a display is set, in a message window (zenity, kdialog or xmessage).
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "CostanteBuild.h"
#include "File.h"
#include "Lz4.h"
#include "Pacchetto.h"
#include "Segnali.h"
#include "Utf8.h"

extern char** environ;

// S: this program's own file length, written by the build after stripping.
MQ_COSTANTE_BUILD(gInizioVoci, MQ_MARCATORE_S);

namespace {

constexpr std::size_t kTratto = 16 << 20;  // copied between two looks at the signals
constexpr std::size_t kCoda = 4096;        // how much of the player's standard error is kept

// The signals that end the stub from outside (Segnali.h) are passed on to the player, so the
// player ends with the stub and the folder is removed. On faults of the stub's own code the
// player ends through PR_SET_PDEATHSIG, as it does when the stub gets SIGKILL.

volatile sig_atomic_t gSegnale = 0;  // the last signal received, 0 when none
volatile pid_t gFiglio = 0;          // the process signals are passed on to, once started

char gCartella[4096];  // the private folder's path, empty until made
int gFdCartella = -1;

void AlSegnale(int s) {
  const int e = errno;
  gSegnale = s;
  const pid_t f = gFiglio;
  if (f > 0) ::kill(f, s);
  errno = e;
}

void AlFiglio(int) {}  // only interrupts the wait (see AvviaEAttendi)

// Signals caught by AlSegnale; one the stub was started with ignored stays ignored, for
// the stub and the player alike (nohup).
sigset_t gInoltrati;

void PreparaSegnali() {
  sigemptyset(&gInoltrati);
  mq::PerOgniSegnaleDiFine([](int s) { sigaddset(&gInoltrati, s); });
  struct sigaction sa {};
  sa.sa_handler = AlSegnale;
  sa.sa_mask = gInoltrati;
  mq::PerOgniSegnaleDiFine([&](int s) {
    struct sigaction vecchia {};
    if (::sigaction(s, nullptr, &vecchia) == 0 && vecchia.sa_handler == SIG_IGN) {
      sigdelset(&gInoltrati, s);
      return;
    }
    if (::sigaction(s, &sa, nullptr) != 0) sigdelset(&gInoltrati, s);
  });
  // A SIGCHLD ignored by whoever started the stub would let the system reap the player
  // before the stub could learn how it ended.
  struct sigaction figlio {};
  figlio.sa_handler = AlFiglio;
  sigemptyset(&figlio.sa_mask);
  figlio.sa_flags = SA_NOCLDSTOP;
  ::sigaction(SIGCHLD, &figlio, nullptr);
}

// In a child about to exec: the default action for every caught signal, so a signal that
// arrives before the exec is not lost in the stub's handler.
void SegnaliPredefiniti() {
  mq::PerOgniSegnaleDiFine([](int s) {
    if (sigismember(&gInoltrati, s)) ::signal(s, SIG_DFL);
  });
  ::signal(SIGCHLD, SIG_DFL);
}

// ---- Texts.

// A bounded text built from pieces; what does not fit is left out.
template <std::size_t N>
struct Testo {
  char t[N] = {};
  std::size_t n = 0;

  Testo& Grezzo(const char* s, std::size_t k) {
    if (k > N - 1 - n) k = N - 1 - n;
    std::memcpy(t + n, s, k);
    n += k;
    t[n] = '\0';
    return *this;
  }
  Testo& operator<<(const char* s) { return Grezzo(s, std::strlen(s)); }
  Testo& operator<<(unsigned long v) {
    char c[24];
    std::size_t i = sizeof c;
    do c[--i] = static_cast<char>('0' + v % 10);
    while ((v /= 10) != 0);
    return Grezzo(c + i, sizeof c - i);
  }
  // Text from outside (an entry name, a path, a line of the loader), shown as Mostrabile
  // says; a character is never cut in two.
  Testo& Esterno(const char* s, std::size_t k) {
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    for (std::size_t i = 0; i < k;) {
      char scappa[4];
      const char* forma = nullptr;
      std::size_t m = 0;
      const std::size_t u = mq::Mostrabile(p + i, k - i, scappa, forma, m);
      if (m > N - 1 - n) break;
      Grezzo(forma, m);
      i += u;
    }
    return *this;
  }
  Testo& Esterno(const char* s) { return Esterno(s, std::strlen(s)); }
};

// One line on standard error, "Unspool: " first.
struct Riga : Testo<8192> {
  Riga() { *this << "Unspool: "; }
  void Invia() {
    if (n == sizeof t - 1) --n;  // room for the end of the line
    t[n++] = '\n';
    mq::ScriviTutto(STDERR_FILENO, t, n);  // a failed write cannot be reported anywhere
  }
};

// ---- The private folder.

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

// The memory for expanding a compressed entry, and the buffer of a copy the kernel
// cannot make itself. Static: nothing is allocated, and pages never touched cost nothing.
mq::MemoriaLz4 gMemoria;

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
      const std::size_t b = k < sizeof gMemoria.uscita ? k : sizeof gMemoria.uscita;
      if (!mq::LeggiTutto(in, gMemoria.uscita, b, pos)) return lettura = true, false;
      if (!mq::ScriviTutto(out, gMemoria.uscita, b)) return false;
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

// Reads the compressed entry from the package and writes its content, for EspandiLz4.
struct Espansione {
  int in;
  off_t pos;
  int out;
};

bool LeggiEspansione(void* c, unsigned char* buf, std::size_t n) {
  auto& x = *static_cast<Espansione*>(c);
  if (!mq::LeggiTutto(x.in, buf, n, x.pos)) return false;
  x.pos += static_cast<off_t>(n);
  return true;
}

bool ScriviEspansione(void* c, const unsigned char* buf, std::size_t n) {
  const auto& x = *static_cast<Espansione*>(c);
  return gSegnale == 0 && mq::ScriviTutto(x.out, buf, n);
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

// Unpacks every entry of the file opened by the path `apri` (named `sorgente` in
// messages) from offset `s` into the folder; keeps the first entry's name in `primo`.
// Any fault ends the unpacking with a message. The list ends as the format says: when
// fewer than 12 bytes are left for a name; 12 to 19 bytes are a header cut short.
bool Spacchetta(const char* apri, const char* sorgente, std::uint64_t s, char (&primo)[mq::kCampoNome + 1]) {
  // Opened without waiting: a named pipe (or a device) in the package's place would hold
  // the open forever; only a regular file is a package.
  const int in = ::open(apri, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (in < 0) {
    const int e = errno;
    Riga r;
    r << "impossibile leggere ";
    r.Esterno(sorgente) << ": " << std::strerror(e);
    r.Invia();
    return false;
  }
  const auto difetto = [&](const char* cosa) {
    Riga r;
    r << "pacchetto danneggiato ";
    r.Esterno(sorgente) << ": " << cosa;
    r.Invia();
    ::close(in);
    return false;
  };
  const auto erroreLettura = [&] {
    const int e = errno;
    Riga r;
    r << "impossibile leggere ";
    r.Esterno(sorgente) << ": " << std::strerror(e);
    r.Invia();
    ::close(in);
    return false;
  };
  struct stat st {};
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    Riga r;
    r << "non è un pacchetto: ";
    r.Esterno(sorgente);
    r.Invia();
    ::close(in);
    return false;
  }
  const auto dimensione = static_cast<std::uint64_t>(st.st_size);
  primo[0] = '\0';
  std::uint64_t pos = s;
  while (pos < dimensione && gSegnale == 0) {
    const std::uint64_t resto = dimensione - pos;
    if (mq::FineElenco(resto)) break;
    mq::Intestazione h;
    std::string_view nome;
    std::uint64_t n = 0;
    mq::ErrorePacchetto err = mq::ErrorePacchetto::IntestazioneTroncata;
    if (resto >= h.size()) {
      if (!mq::LeggiTutto(in, h.data(), h.size(), static_cast<off_t>(pos))) return erroreLettura();
      err = mq::ControllaIntestazione(h, resto - h.size(), nome, n);
    }
    if (err != mq::ErrorePacchetto::Nessuno) return difetto(mq::DescriviErrore(err));
    char nomeC[mq::kCampoNome + 1];
    std::memcpy(nomeC, nome.data(), nome.size());
    nomeC[nome.size()] = '\0';
    // The first entry is the program to start, so only it can be executed.
    const mode_t modo = primo[0] == '\0' ? 0700 : 0600;
    const int out = ::openat(gFdCartella, nomeC, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, modo);
    // "impossibile <azione> <entry> in <folder>: <reason>"
    const auto rigaFile = [&](const char* azione, int e) {
      Riga r;
      r << "impossibile " << azione << " ";
      r.Esterno(nomeC) << " in ";
      r.Esterno(gCartella) << ": " << std::strerror(e);
      r.Invia();
    };
    if (out < 0) {
      const int e = errno;
      if (e == EEXIST) return difetto(mq::DescriviErrore(mq::ErrorePacchetto::NomeRipetuto));
      rigaFile("creare", e);
      ::close(in);
      return false;
    }
    pos += h.size();
    bool ok = true;
    const auto erroreScrittura = [&] {
      rigaFile("scrivere", errno);
      ok = false;
    };
    // Data that begin with the LZ4 frame's magic number hold the file compressed: it is
    // expanded as it is written, and a frame that does not expand cleanly, to exactly
    // its declared length and checksum, fails the whole unpacking.
    unsigned char magia[4];
    if (n >= sizeof magia && !mq::LeggiTutto(in, magia, sizeof magia, static_cast<off_t>(pos))) {
      ::close(out);
      return erroreLettura();
    }
    if (n >= sizeof magia && mq::InizioLz4(magia, sizeof magia)) {
      Espansione x{in, static_cast<off_t>(pos), out};
      const mq::CanaleLz4 canale{&x, LeggiEspansione, ScriviEspansione};
      std::uint64_t espansi = 0;
      const mq::ErroreLz4 e = mq::EspandiLz4(n, canale, gMemoria, espansi);
      if (e == mq::ErroreLz4::Lettura) {
        ::close(out);
        return erroreLettura();
      }
      if (e == mq::ErroreLz4::Scrittura && gSegnale == 0) erroreScrittura();
      if (e != mq::ErroreLz4::Nessuno && e != mq::ErroreLz4::Scrittura) {
        ::close(out);
        Riga r;
        r << "pacchetto danneggiato ";
        r.Esterno(sorgente) << ": ";
        r.Esterno(nomeC) << ": " << mq::DescriviErrore(e);
        r.Invia();
        ::close(in);
        return false;
      }
      ok = ok && e == mq::ErroreLz4::Nessuno;
    } else {
      bool lettura = false;
      if (!Copia(in, static_cast<off_t>(pos), out, n, lettura)) {
        if (lettura) {
          ::close(out);
          return erroreLettura();
        }
        erroreScrittura();
      }
    }
    pos += n;
    if (::close(out) != 0 && ok) erroreScrittura();
    if (!ok || gSegnale != 0) {
      ::close(in);
      return false;
    }
    if (primo[0] == '\0') std::memcpy(primo, nomeC, sizeof nomeC);
  }
  ::close(in);
  if (gSegnale == 0 && primo[0] == '\0') {
    Riga r;
    r << "nessun puzzle dentro ";
    r.Esterno(sorgente);
    r.Invia();
    return false;
  }
  return gSegnale == 0;
}

// ---- Telling the friend.

// The first program among zenity, kdialog and xmessage found on PATH (absolute folders
// only: a relative one would depend on where the puzzle was opened), or -1.
int TrovaAiuto(char (&percorso)[4096]) {
  static const char* const kAiuti[] = {"zenity", "kdialog", "xmessage"};
  const char* path = std::getenv("PATH");
  if (!path) path = "/usr/local/bin:/usr/bin:/bin";
  for (int i = 0; i < 3; ++i) {
    for (const char* p = path; *p;) {
      const char* fine = std::strchr(p, ':');
      if (!fine) fine = p + std::strlen(p);
      const std::size_t k = static_cast<std::size_t>(fine - p);
      const std::size_t m = std::strlen(kAiuti[i]);
      if (k > 0 && p[0] == '/' && k + 1 + m < sizeof percorso) {
        std::memcpy(percorso, p, k);
        percorso[k] = '/';
        std::memcpy(percorso + k + 1, kAiuti[i], m + 1);
        struct stat st {};
        if (::stat(percorso, &st) == 0 && S_ISREG(st.st_mode) && ::access(percorso, X_OK) == 0) return i;
      }
      p = *fine ? fine + 1 : fine;
    }
  }
  return -1;
}

// Shows `testo` (UTF-8) in a message window when a display is set, and waits until the
// friend closes it. Started directly, never through a shell; the text is one argument.
void MostraErrore(const char* testo, const sigset_t& maschera) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return;
  static char percorso[4096];
  const int aiuto = TrovaAiuto(percorso);
  if (aiuto < 0) return;
  static Testo<8192> arg;
  arg.n = 0;
  arg.t[0] = '\0';
  if (aiuto == 0) {  // zenity reads Pango markup
    for (const char* c = testo; *c; ++c) {
      if (*c == '&')
        arg << "&amp;";
      else if (*c == '<')
        arg << "&lt;";
      else if (*c == '>')
        arg << "&gt;";
      else
        arg.Grezzo(c, 1);
    }
  } else if (aiuto == 2) {  // xmessage draws with a Latin-1 font
    const auto* p = reinterpret_cast<const unsigned char*>(testo);
    for (std::size_t i = 0; p[i];) {
      char c;
      if (p[i] < 0x80)
        c = static_cast<char>(p[i++]);
      else if ((p[i] == 0xc2 || p[i] == 0xc3) && (p[i + 1] & 0xc0) == 0x80) {
        c = static_cast<char>(((p[i] & 3) << 6) | (p[i + 1] & 0x3f));
        i += 2;
      } else {
        c = '?';
        for (++i; (p[i] & 0xc0) == 0x80; ++i) {
        }
      }
      arg.Grezzo(&c, 1);
    }
  } else {
    arg << testo;
  }
  char* zenity[] = {percorso,
                    const_cast<char*>("--error"),
                    const_cast<char*>("--title=Mosaiquarium"),
                    const_cast<char*>("--text"),
                    arg.t,
                    nullptr};
  char* kdialog[] = {
      percorso, const_cast<char*>("--title"), const_cast<char*>("Mosaiquarium"), const_cast<char*>("--error"), arg.t,
      nullptr};
  char* xmessage[] = {percorso,
                      const_cast<char*>("-title"),
                      const_cast<char*>("Mosaiquarium"),
                      const_cast<char*>("-center"),
                      const_cast<char*>("-buttons"),
                      const_cast<char*>("OK:0"),
                      const_cast<char*>("-default"),
                      const_cast<char*>("OK"),
                      arg.t,
                      nullptr};
  char** argv = aiuto == 0 ? zenity : aiuto == 1 ? kdialog : xmessage;
  const pid_t pid = ::fork();
  if (pid == 0) {
    SegnaliPredefiniti();
    ::sigprocmask(SIG_SETMASK, &maschera, nullptr);
    ::execve(percorso, argv, environ);
    ::_exit(127);
  }
  if (pid < 0) return;
  gFiglio = pid;  // a signal to the stub closes the window too
  int stato;
  while (::waitpid(pid, &stato, 0) < 0 && errno == EINTR) {
  }
  gFiglio = 0;
}

// What the dynamic loader's line says is missing, in plain words.
void SpiegaCaricatore(const char* riga, std::size_t k, Testo<2048>& out) {
  const auto cerca = [&](const char* ago) {
    return static_cast<const char*>(::memmem(riga, k, ago, std::strlen(ago)));
  };
  const char* fine = riga + k;
  static const char kLibreria[] = "error while loading shared libraries: ";
  static const char kVersione[] = "version `";
  if (const char* p = cerca(kLibreria)) {
    const char* nome = p + sizeof kLibreria - 1;
    const char* q = static_cast<const char*>(std::memchr(nome, ':', static_cast<std::size_t>(fine - nome)));
    out << "Su questo computer manca la libreria ";
    out.Esterno(nome, static_cast<std::size_t>((q ? q : fine) - nome)) << ", che serve al puzzle.";
  } else if (const char* v = cerca(kVersione)) {
    v += sizeof kVersione - 1;
    const char* q = static_cast<const char*>(std::memchr(v, '\'', static_cast<std::size_t>(fine - v)));
    const std::size_t n = static_cast<std::size_t>((q ? q : fine) - v);
    if (n > 6 && std::memcmp(v, "GLIBC_", 6) == 0) {
      out << "La libreria C di questo computer è troppo vecchia: il puzzle richiede la versione ";
      out.Esterno(v + 6, n - 6) << " o una più recente.";
    } else {
      out << "Una libreria di questo computer è troppo vecchia: manca la versione ";
      out.Esterno(v, n) << ".";
    }
  } else if (cerca("symbol lookup error")) {
    out << "Una libreria di questo computer non ha una funzione che serve al puzzle.";
  } else {
    out << "Il puzzle si è chiuso subito, con lo stato 127.";
  }
}

// The loader's line in the tail of the player's standard error: the last line that
// speaks of a library or a version, else the last line that is not empty.
void RigaCaricatore(const char* coda, std::size_t n, const char*& riga, std::size_t& k) {
  riga = nullptr;
  k = 0;
  const char* scelta = nullptr;
  std::size_t ks = 0;
  for (std::size_t i = 0; i < n;) {
    std::size_t j = i;
    while (j < n && coda[j] != '\n') ++j;
    if (j > i) {
      const char* l = coda + i;
      const std::size_t m = j - i;
      riga = l, k = m;
      if (::memmem(l, m, "shared librar", 13) || ::memmem(l, m, "version `", 9) ||
          ::memmem(l, m, "symbol lookup error", 19))
        scelta = l, ks = m;
    }
    i = j + 1;
  }
  if (scelta) riga = scelta, k = ks;
}

// The player could not run: one line on standard error, the folder removed, then the
// message window. `e` is the errno of a failed exec, 0 when the loader ended the player.
void SpiegaFallimento(int e, const char* percorso, const char* coda, std::size_t nCoda, const sigset_t& maschera) {
  static Testo<2048> perche;
  const char* riga = nullptr;
  std::size_t k = 0;
  bool noexec = false;
  if (e == 0) {
    RigaCaricatore(coda, nCoda, riga, k);
    SpiegaCaricatore(riga ? riga : "", k, perche);
  } else if (e == EACCES || e == EPERM) {
    struct statvfs fs {};
    noexec = ::fstatvfs(gFdCartella, &fs) == 0 && (fs.f_flag & ST_NOEXEC) != 0;
    if (noexec) {
      perche << "La cartella temporanea ";
      perche.Esterno(gCartella) << " si trova su un file system montato noexec, dove non si possono avviare "
                                   "programmi: indicare un'altra cartella nella variabile TMPDIR.";
    } else {
      perche << "Il sistema non permette di avviare il puzzle (" << std::strerror(e) << ").";
    }
  } else if (e == ENOENT) {
    perche << "Su questo computer manca il caricatore dei programmi che serve al puzzle "
              "(il puzzle richiede un sistema Linux con la libreria C GNU).";
  } else if (e == ENOEXEC) {
    perche << "Il puzzle non è un programma che questo computer sa eseguire.";
  } else {
    perche << "Errore del sistema: " << std::strerror(e) << ".";
  }

  Riga r;
  r << "impossibile avviare ";
  r.Esterno(percorso) << ": ";
  if (e != 0) {
    r << std::strerror(e);
    if (noexec) {
      r << " (";
      r.Esterno(gCartella) << " è su un file system montato noexec: indicare un'altra cartella in TMPDIR)";
    }
  } else {
    r << perche.t;
  }
  r.Invia();

  Pulisci();
  static Testo<4096> testo;
  testo << "Impossibile avviare il puzzle.\n\n" << perche.t;
  if (riga && k > 0) {
    // The loader names the player by its private path, which is gone already.
    const std::size_t lp = std::strlen(percorso);
    if (k > lp + 2 && std::memcmp(riga, percorso, lp) == 0 && std::memcmp(riga + lp, ": ", 2) == 0)
      riga += lp + 2, k -= lp + 2;
    testo << "\n\nDettagli:\n";
    testo.Esterno(riga, k);
  }
  MostraErrore(testo.t, maschera);
}

// ---- Starting the player and waiting for it.

// Copies what the player wrote to its standard error on to ours and keeps the last
// kCoda bytes. False at the end of the pipe (or on an error), true when more may come.
bool Inoltra(int fd, char* coda, std::size_t& nCoda) {
  static char buf[4096];
  for (;;) {
    const ssize_t r = ::read(fd, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    if (r <= 0) return false;
    const auto k = static_cast<std::size_t>(r);
    mq::ScriviTutto(STDERR_FILENO, buf, k);  // a closed standard error is no reason to stop
    if (k >= kCoda) {
      std::memcpy(coda, buf + k - kCoda, kCoda);
      nCoda = kCoda;
    } else {
      const std::size_t tieni = nCoda + k > kCoda ? kCoda - k : nCoda;
      std::memmove(coda, coda + nCoda - tieni, tieni);
      std::memcpy(coda + tieni, buf, k);
      nCoda = tieni + k;
    }
  }
}

// Starts the first entry from the folder's descriptor, not by its path: the file run is
// the one written, whatever happens meanwhile to the path. Waits for it to end while
// passing its standard error on, and ends as it ended.
[[noreturn]] void AvviaEAttendi(const char* primo) {
  static Testo<sizeof gCartella + mq::kCampoNome + 2> percorso;
  percorso << gCartella << "/" << primo;

  // Block first, then check: a signal from here on waits until the player exists and is
  // then passed on; one that came before is seen now.
  sigset_t bloccati, prima;
  bloccati = gInoltrati;
  sigaddset(&bloccati, SIGCHLD);
  ::sigprocmask(SIG_BLOCK, &bloccati, &prima);
  if (gSegnale != 0) Interrotto();

  int esito[2], errore[2];
  if (::pipe2(esito, O_CLOEXEC) != 0 || ::pipe2(errore, O_CLOEXEC) != 0) {
    const int e = errno;
    Riga r;
    r << "impossibile avviare ";
    r.Esterno(percorso.t) << ": " << std::strerror(e);
    r.Invia();
    Fallisci();
  }
  const pid_t padre = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    SegnaliPredefiniti();
    // The player ends with the stub, however the stub ends; if the stub has already
    // gone, the player must not start.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != padre) ::_exit(127);
    ::dup2(errore[1], STDERR_FILENO);
    ::sigprocmask(SIG_SETMASK, &prima, nullptr);
    int e = 0;
    if (::fchdir(gFdCartella) != 0) e = errno;
    if (e == 0) {
      char* const argv[] = {percorso.t, nullptr};
      ::syscall(SYS_execveat, gFdCartella, primo, argv, environ, AT_SYMLINK_NOFOLLOW);
      e = errno;
      if (e == ENOSYS) {  // a kernel before 3.19: the same folder, reached through /proc
        Testo<64> via;
        via << "/proc/self/fd/" << static_cast<unsigned long>(gFdCartella) << "/" << primo;
        ::execve(via.t, argv, environ);
        e = errno;
      }
    }
    // Tell the parent why; it reads nothing when exec succeeded (the pipe closed on exec).
    mq::ScriviTutto(esito[1], &e, sizeof e);
    ::_exit(127);
  }
  const int eFork = errno;
  if (pid > 0) gFiglio = pid;
  ::close(esito[1]);
  ::close(errore[1]);
  if (pid < 0) {
    ::close(esito[0]);
    ::close(errore[0]);
    ::sigprocmask(SIG_SETMASK, &prima, nullptr);
    Riga r;
    r << "impossibile avviare ";
    r.Esterno(percorso.t) << ": " << std::strerror(eFork);
    r.Invia();
    Fallisci();
  }
  // From here the signals are passed on as they come; SIGCHLD only wakes the wait below.
  sigset_t attesa = prima;
  sigdelset(&attesa, SIGCHLD);
  mq::PerOgniSegnaleDiFine([&](int s) { sigdelset(&attesa, s); });
  sigset_t lavoro = attesa;
  sigaddset(&lavoro, SIGCHLD);
  ::sigprocmask(SIG_SETMASK, &lavoro, nullptr);

  int e = 0;
  const bool nonAvviato = mq::LeggiTutto(esito[0], &e, sizeof e);
  ::close(esito[0]);

  // The pipe's own end never blocks the stub; the player's end is left as it is.
  ::fcntl(errore[0], F_SETFL, ::fcntl(errore[0], F_GETFL) | O_NONBLOCK);
  static char coda[kCoda];
  std::size_t nCoda = 0;
  bool aperto = true;
  int stato = 0;
  for (;;) {
    const pid_t w = ::waitpid(pid, &stato, WNOHANG);
    if (w == pid) break;
    if (w < 0 && errno != EINTR) {
      const int eW = errno;
      Riga m;
      m << "il giocatore è sfuggito al controllo: " << std::strerror(eW);
      m.Invia();
      stato = 1 << 8;
      break;
    }
    if (aperto) {
      pollfd p{errore[0], POLLIN, 0};
      if (::ppoll(&p, 1, nullptr, &attesa) > 0) aperto = Inoltra(errore[0], coda, nCoda);
    } else {
      ::sigsuspend(&attesa);
    }
  }
  gFiglio = 0;
  // What is left in the pipe; a program the player started may still hold its end.
  if (aperto) Inoltra(errore[0], coda, nCoda);
  ::close(errore[0]);

  if (nonAvviato) {
    SpiegaFallimento(e, percorso.t, coda, nCoda, prima);
    Fallisci();
  }
  if (WIFEXITED(stato) && WEXITSTATUS(stato) == 127) {
    SpiegaFallimento(0, percorso.t, coda, nCoda, prima);
    if (gSegnale != 0) Interrotto();
    std::_Exit(127);
  }
  Termina(stato);
}

}  // namespace

int main(int argc, char** argv) {
  // Standard input, output and error open, so no file of ours takes their numbers.
  for (int fd = 0; fd < 3; ++fd)
    if (::fcntl(fd, F_GETFD) < 0 && ::open("/dev/null", O_RDWR) < 0) return 1;
  PreparaSegnali();

  const auto s = mq::LeggiCostante(gInizioVoci);
  if (!s) {
    Riga r;
    r << "questo programma è stato compilato senza la posizione delle sue voci";
    r.Invia();
    return 1;
  }
  // Our own file is opened through /proc, which holds even if it was renamed meanwhile.
  const bool proprio = argc < 2 || argv[1][0] == '\0';
  const char* apri = proprio ? mq::kFileProprio : argv[1];
  static char sorgente[4096];
  if (!proprio || mq::PercorsoProprio(sorgente, sizeof sorgente) == 0) {
    const std::size_t n = std::strlen(apri);
    const std::size_t k = n < sizeof sorgente ? n : sizeof sorgente - 1;
    std::memcpy(sorgente, apri, k);
    sorgente[k] = '\0';
  }

  if (!FaiCartella()) Fallisci();
  char primo[mq::kCampoNome + 1];
  if (!Spacchetta(apri, sorgente, *s, primo)) Fallisci();
  AvviaEAttendi(primo);
}

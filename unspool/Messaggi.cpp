// Telling the friend why the player could not run: on standard error and in a message window.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "InternoPosix.h"

extern char** environ;

namespace mq::unspool {

namespace {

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

}  // namespace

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

}  // namespace mq::unspool

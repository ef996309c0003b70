// Starting the player from the private folder and waiting for it to end.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "InternoPosix.h"
#include "Segnali.h"

extern char** environ;

namespace mq::unspool {

namespace {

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

}  // namespace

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

}  // namespace mq::unspool

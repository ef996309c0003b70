// The stub's signals: caught and passed on to the player.
#include <signal.h>

#include <cerrno>

#include "InternoPosix.h"
#include "Segnali.h"

namespace mq::unspool {

namespace {

void AlSegnale(int s) {
  const int e = errno;
  gSegnale = s;
  const pid_t f = gFiglio;
  if (f > 0) ::kill(f, s);
  errno = e;
}

void AlFiglio(int) {}  // only interrupts the wait (see AvviaEAttendi)

}  // namespace

volatile sig_atomic_t gSegnale = 0;  // the last signal received, 0 when none
volatile pid_t gFiglio = 0;          // the process signals are passed on to, once started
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

}  // namespace mq::unspool

#pragma once
// The signals that end a program from outside: those whose default action ends the process,
// the faults of its own code aside (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS, which
// keep their default action and the sanitizers' reports). A program that must clean up after
// itself (the stub's folder, the wizard's new file) catches every one of them. Header only,
// for the stub too.
#include <signal.h>

namespace mq {

inline constexpr int kSegnaliDiFine[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGABRT, SIGUSR1,   SIGUSR2, SIGPIPE, SIGALRM,
                                         SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR};

// Calls `f` with each of them, the real-time signals included.
template <class F>
void PerOgniSegnaleDiFine(F f) {
  for (int s : kSegnaliDiFine) f(s);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) f(s);
}

}  // namespace mq

// What the Linux stub's files share beyond Interno.h: the signals and the private folder's
// descriptor.
#pragma once
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include "Interno.h"

namespace mq::unspool {

// The signals that end the stub from outside (Segnali.h) are passed on to the player, so the
// player ends with the stub and the folder is removed. On faults of the stub's own code the
// player ends through PR_SET_PDEATHSIG, as it does when the stub gets SIGKILL.
extern volatile pid_t gFiglio;  // the process signals are passed on to, once started
// Signals caught and passed on; one the stub was started with ignored stays ignored, for
// the stub and the player alike (nohup).
extern sigset_t gInoltrati;

extern int gFdCartella;  // the private folder, open

// Signals (Interruzioni.cpp): caught and passed on from the start; in a child about to exec,
// back to their default actions.
void PreparaSegnali();
void SegnaliPredefiniti();

// Telling the friend why the player could not run (Messaggi.cpp): `e` is the errno of the
// failed start, 0 when the loader ended the player; `coda` the end of its standard error.
void SpiegaFallimento(int e, const char* percorso, const char* coda, std::size_t nCoda, const sigset_t& maschera);

}  // namespace mq::unspool

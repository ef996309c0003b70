// What the files of the unpacker stub share: the state the signal handlers and the clean-up
// read, the bounded texts its messages are built in, and the steps main runs. Nothing here
// allocates (see Unspool.cpp).
#pragma once
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "File.h"
#include "Pacchetto.h"
#include "Utf8.h"

namespace mq::unspool {

inline constexpr std::size_t kCoda = 4096;  // how much of the player's standard error is kept

// The signals that end the stub from outside (Segnali.h) are passed on to the player, so the
// player ends with the stub and the folder is removed. On faults of the stub's own code the
// player ends through PR_SET_PDEATHSIG, as it does when the stub gets SIGKILL.

extern volatile sig_atomic_t gSegnale;  // the last signal received, 0 when none
extern volatile pid_t gFiglio;          // the process signals are passed on to, once started
// Signals caught and passed on; one the stub was started with ignored stays ignored, for
// the stub and the player alike (nohup).
extern sigset_t gInoltrati;

extern char gCartella[4096];  // the private folder's path, empty until made
extern int gFdCartella;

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

// Signals (Interruzioni.cpp): caught and passed on from the start; in a child about to exec,
// back to their default actions.
void PreparaSegnali();
void SegnaliPredefiniti();

// The private folder (Cartella.cpp): made and opened, emptied and removed.
bool FaiCartella();
void Pulisci();
// Ends as the player ended (a wait status), or as a signal sent to us asked for, after cleaning up.
[[noreturn]] void Termina(int stato);
// Ends on a signal sent to us before the player ran, after cleaning up.
[[noreturn]] void Interrotto();
// Ends after a failure already told, after cleaning up.
[[noreturn]] void Fallisci();

// Unpacking (Spacchetta.cpp).
bool Spacchetta(const char* apri, const char* sorgente, std::uint64_t s, char (&primo)[mq::kCampoNome + 1]);

// Telling the friend why the player could not run (Messaggi.cpp): `e` is the errno of the
// failed start, 0 when the loader ended the player; `coda` the end of its standard error.
void SpiegaFallimento(int e, const char* percorso, const char* coda, std::size_t nCoda, const sigset_t& maschera);

// Starting the player and waiting for it (Avvio.cpp).
[[noreturn]] void AvviaEAttendi(const char* primo);

}  // namespace mq::unspool

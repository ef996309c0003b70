// What the files of the unpacker stub share on every system: the state the clean-up reads, the
// bounded texts its messages are built in, and the steps main runs (InternoPosix.h adds the
// signals and the reasons a Linux player could not start). Nothing here allocates (see
// Unspool.cpp).
#pragma once
#include <signal.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "File.h"
#include "Pacchetto.h"
#include "Utf8.h"

namespace mq::unspool {

inline constexpr std::size_t kCoda = 4096;  // how much of the player's standard error is kept

extern volatile sig_atomic_t gSegnale;  // the last signal received, 0 when none (never on Windows)

extern char gCartella[4096];  // the private folder's path, empty until made

// A bounded text built from pieces; what does not fit is left out.
// Whether a backslash in a text from outside is shown as an escape: on Linux, as every escape
// starts with one; not on Windows, where it separates a path's folders (Cartella*.cpp).
extern const bool kScappaBarra;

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
      const std::size_t u = mq::Mostrabile(p + i, k - i, scappa, forma, m, kScappaBarra);
      if (m > N - 1 - n) break;
      Grezzo(forma, m);
      i += u;
    }
    return *this;
  }
  Testo& Esterno(const char* s) { return Esterno(s, std::strlen(s)); }
};

// The stub's own texts, given in Italian: as they are on Linux; on Windows in English where the
// user's language is English (CartellaWindows.cpp). A text it does not know stays as it is.
const char* Tt(const char* italiano);

// Where a line for the friend goes (Cartella.cpp): standard error on Linux; on Windows, which
// gives a window program none, into the message box shown when the stub fails.
void ScriviRiga(const char* t, std::size_t n);

// One line on standard error, "Unspool: " first.
struct Riga : Testo<8192> {
  Riga() { *this << "Unspool: "; }
  void Invia() {
    if (n == sizeof t - 1) --n;  // room for the end of the line
    t[n++] = '\n';
    ScriviRiga(t, n);
  }
};

// The private folder (Cartella.cpp): made and opened, emptied and removed.
bool FaiCartella();
void Pulisci();
// Ends as the player ended (a wait status), or as a signal sent to us asked for, after cleaning up.
[[noreturn]] void Termina(int stato);
// Ends on a signal sent to us before the player ran, after cleaning up.
[[noreturn]] void Interrotto();
// Ends after a failure already told, after cleaning up.
[[noreturn]] void Fallisci();

// Unpacking (Spacchetta.cpp), with the system's own calls for making an entry's file in the
// private folder and copying bytes into it (Cartella.cpp, CartellaWindows.cpp).
bool Spacchetta(const char* apri, const char* sorgente, std::uint64_t s, char (&primo)[mq::kCampoNome + 1]);
// Makes the new file `nome` in the private folder, never over one already there (EEXIST) nor
// through a link; the first entry (`eseguibile`) is the program to start. A descriptor or -1.
int CreaVoce(const char* nome, bool eseguibile);
// Copies n bytes at `pos` of `in` to `out`, stopping early once a signal came. False with errno
// set; `lettura` then says whether it was the package that could not be read.
bool Copia(int in, off_t pos, int out, std::uint64_t n, bool& lettura);

// Starting the player and waiting for it (Avvio.cpp).
[[noreturn]] void AvviaEAttendi(const char* primo);

}  // namespace mq::unspool

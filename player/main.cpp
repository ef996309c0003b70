#include <cstdio>
#include <cstdlib>
#include <exception>

#include "frmPuzzle.h"

namespace {

// What the program says when an exception escapes or the runtime gives up. The runtime's own
// handler would name the exception's type, and for that it links a whole C++ name demangler into
// every puzzle; this one says what the exception says and ends the program the same way.
[[noreturn]] void Termina() noexcept {
  if (const std::exception_ptr e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& x) {
      std::fprintf(stderr, "Puzzle: eccezione non gestita: %s\n", x.what());
    } catch (...) {
      std::fputs("Puzzle: eccezione non gestita\n", stderr);
    }
  } else {
    std::fputs("Puzzle: chiusura forzata senza un'eccezione in corso\n", stderr);
  }
  std::abort();
}

}  // namespace

// The runtime's terminate handler, defined here so that its default (and the demangler) is never
// linked; std::set_terminate would still link the default it replaces.
namespace __cxxabiv1 {
extern std::terminate_handler __terminate_handler;
std::terminate_handler __terminate_handler = Termina;
}  // namespace __cxxabiv1

int main() { return mq::giocatore::Main(); }

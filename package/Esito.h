#pragma once
// How the wizard's, the player's and the package's libraries report a failure: every
// routine that can fail returns an Esito (and hands what it makes through an out-parameter),
// and its caller tests it with `if (!e)`. A failure carries what the callers need: the text
// to show the user, in Italian and complete; the system's error number when a system call
// failed (else a number of the reporter's own, or 0); and, where the caller shows it, who
// reports it (the title of the wizard's message box, the source text of the player's
// resource loader). A value that may simply be absent, with nothing failed (a record not
// stored, a build field not yet written), is a std::optional instead.
//
// Not for the lowest layer. File.h, the entry-header check (Pacchetto.cpp) and the zstd
// frame reader (Zstd.cpp) are compiled again into the stub, which links no C++ runtime: nothing
// there may allocate or throw. A failure's text names paths and so needs memory of its own,
// so this type cannot live there. That layer keeps the C library's convention, false (or 0)
// with errno set, or a small enum of its own with a fixed text, as system calls do; every
// caller above it turns such a failure into an Esito once, where it knows what it was doing:
//   if (!ScriviTutto(fd, dati, n)) return Esito::DiSistema(errno, "Impossibile creare " + p);
#include <string>
#include <string_view>

namespace mq {

class [[nodiscard]] Esito {
 public:
  // Success. Makes no allocation.
  Esito() = default;

  // A failure that `testo` tells the user about; `codice` is the reporter's own number.
  static Esito Fallito(std::string testo, int codice = 0, std::string origine = {});
  // A system call failed with the error number `codice`: the text is the system's own for
  // it, after `premessa` and ", " when there is one ("Impossibile creare /a/b, Permission
  // denied").
  static Esito DiSistema(int codice, std::string_view premessa = {}, std::string origine = {});
  // What a program that reads or replaces files found is not a regular file (a device, a named
  // pipe, a socket) and must be left alone: "<premessa>, non è un file ordinario", number EINVAL.
  static Esito NonOrdinario(std::string_view premessa = {}, std::string origine = {});

  explicit operator bool() const { return riuscito_; }
  // The system's error number, or the reporter's own number; 0 when there is none.
  int codice() const { return codice_; }
  // What to tell the user; empty on success.
  const std::string& testo() const { return testo_; }
  // Who reports the failure, where the caller shows it; empty when not said.
  const std::string& origine() const { return origine_; }

 private:
  bool riuscito_ = true;
  int codice_ = 0;
  std::string testo_;
  std::string origine_;
};

}  // namespace mq

#pragma once
// What the private profile (ProfiloPrivato.h) asks of the file system, one file per system:
// ProfiloFile.cpp (POSIX) and ProfiloFileWindows.cpp.
#include <sys/types.h>

#include <string>

#include "Esito.h"

namespace mq::profilo {

// The file a write must replace: the path itself, or on POSIX the file its symbolic links lead
// to (which may not exist yet).
Esito Destinazione(const std::string& percorso, std::string& destinazione);

enum Genere { Manca, Ordinario, Cartella, Altro };
// What the path names.
Genere Tipo(const std::string& percorso);
// A file its owner made read-only (even for a user whom the permissions would not stop).
bool SolaLettura(const std::string& percorso);
// The permissions a replacement of the file gets: the old file's, or for a new one the user's
// default for a new file (readable by its owner only unless the umask allows more).
mode_t ModoPer(const std::string& percorso);

// The writers' lock, in a file beside the profile that stays (removing it would let a third
// writer lock a fresh one meanwhile); held until the object goes.
class Blocco {
 public:
  Blocco() = default;
  ~Blocco();
  Blocco(const Blocco&) = delete;
  Blocco& operator=(const Blocco&) = delete;
  // Waits for the lock of the profile `file`.
  Esito Prendi(const std::string& file);

 private:
  long long maniglia_ = -1;  // the system's handle of the lock file
};

}  // namespace mq::profilo

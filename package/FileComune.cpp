// What File.h does alike on every system, over each system's own calls (File.cpp, FileWindows.cpp).
#include <cerrno>

#include "File.h"

namespace mq {

bool LeggiTutto(int fd, void* buf, std::size_t n, off_t pos) {
  std::size_t letti = 0;
  if (!Leggi(fd, buf, n, letti, pos)) return false;
  if (letti < n) errno = EIO;
  return letti == n;
}

bool ScriviFile(const char* percorso, const void* dati, std::size_t n, mode_t modo) {
  FileAccanto f;
  return f.Apri(percorso) && ScriviTutto(f.fd(), dati, n) && f.Concludi(modo);
}

}  // namespace mq

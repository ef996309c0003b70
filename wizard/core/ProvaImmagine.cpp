/*
 * Maps the picture's bytes read-only, has the decoder load the board's region from them, then
 * unmaps and hands back its verdict.
 */
#include "ProvaImmagine.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <span>

#include "Immagine.h"

namespace mq {

Esito ProvaImmagine(int fd, std::uint64_t inizio, std::uint64_t lunghezza) {
  Immagine regione;
  // A zero-length mapping fails, so an empty picture goes straight to the decoder.
  if (lunghezza == 0) return CaricaRegione(std::span<const unsigned char>(), kLatoTavola, kLatoTavola, regione);
  // A mapping starts on a page boundary.
  const auto pagina = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  // The offset must be page-aligned: with 4096-byte pages, inizio 5000 maps from 4096 and the data
  // start 904 bytes in.
  const std::uint64_t base = inizio / pagina * pagina;
  const std::uint64_t estensione = inizio - base + lunghezza;
  void* m = mmap(nullptr, estensione, PROT_READ, MAP_SHARED, fd, static_cast<off_t>(base));
  if (m == MAP_FAILED) return Esito::DiSistema(errno);
  const std::span<const unsigned char> dati(static_cast<const unsigned char*>(m) + (inizio - base), lunghezza);
  Esito letta = CaricaRegione(dati, kLatoTavola, kLatoTavola, regione);
  munmap(m, estensione);
  return letta;
}

}  // namespace mq

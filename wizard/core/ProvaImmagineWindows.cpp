// ProvaImmagine.h on Windows: the picture's bytes read back into memory from the new file.
#include <vector>

#include "File.h"
#include "Immagine.h"
#include "ProvaImmagine.h"

namespace mq {

Esito ProvaImmagine(int fd, std::uint64_t inizio, std::uint64_t lunghezza) {
  Immagine regione;
  std::vector<unsigned char> dati(static_cast<std::size_t>(lunghezza));
  if (!dati.empty() && !LeggiTutto(fd, dati.data(), dati.size(), static_cast<off_t>(inizio)))
    return Esito::DiSistema(errno);
  return CaricaRegione(dati, kLatoTavola, kLatoTavola, regione);
}

}  // namespace mq

#include "ProvaImmagine.h"

#include "Costanti.h"
#include "Immagine.h"

namespace mq {

bool ProvaImmagine(const std::string& file, std::string& motivo) {
  Immagine regione;
  return CaricaRegione(file, kLatoTavola, kLatoTavola, regione, motivo);
}

}  // namespace mq

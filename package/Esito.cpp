#include "Esito.h"

#include <cerrno>
#include <cstring>

#include "Lingua.h"

namespace mq {

Esito Esito::Fallito(std::string testo, int codice, std::string origine) {
  Esito e;
  e.riuscito_ = false;
  e.codice_ = codice;
  e.testo_ = std::move(testo);
  e.origine_ = std::move(origine);
  return e;
}

Esito Esito::DiSistema(int codice, std::string_view premessa, std::string origine) {
  std::string testo(premessa);
  if (!testo.empty()) testo += ", ";
  testo += std::strerror(codice);
  return Fallito(std::move(testo), codice, std::move(origine));
}

Esito Esito::NonOrdinario(std::string_view premessa, std::string origine) {
  std::string testo(premessa);
  if (!testo.empty()) testo += ", ";
  testo += Tr("non è un file ordinario");
  return Fallito(std::move(testo), EINVAL, std::move(origine));
}

}  // namespace mq

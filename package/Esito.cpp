/*
 * Builds failure results. Fallito fills every field; DiSistema and NonOrdinario put their reason
 * after the caller's premessa through DopoPremessa, then pass the text on to Fallito.
 */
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

namespace {

// "<premessa>, <motivo>", or the reason alone.
std::string DopoPremessa(std::string_view premessa, const char* motivo) {
  std::string testo(premessa);
  // An empty premessa gives the reason alone, with no leading ", ".
  if (!testo.empty()) testo += ", ";
  return testo += motivo;
}

}  // namespace

Esito Esito::DiSistema(int codice, std::string_view premessa, std::string origine) {
  return Fallito(DopoPremessa(premessa, std::strerror(codice)), codice, std::move(origine));
}

Esito Esito::NonOrdinario(std::string_view premessa, std::string origine) {
  return Fallito(DopoPremessa(premessa, Tr("non è un file ordinario")), EINVAL, std::move(origine));
}

}  // namespace mq

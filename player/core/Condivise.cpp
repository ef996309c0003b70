#include "Condivise.h"

namespace mq {

std::int16_t TempoGioco = 0;
std::int16_t TipoMessaggio = 0;
std::string NomeRecord(10, ' ');

std::string NomeDieci(std::string_view testo) {
  std::string nome(testo.substr(0, 10));
  nome.resize(10, ' ');
  return nome;
}

}  // namespace mq

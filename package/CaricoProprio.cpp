// The wizard's own P and L fields. They live here, not in the wizard's sources, so that
// any program asking for its payload carries exactly one of each.
#include <cerrno>
#include <cstring>

#include "CostanteBuild.h"
#include "Pacchetto.h"

namespace {
MQ_COSTANTE_BUILD(gInizioCarico, MQ_MARCATORE_P);
MQ_COSTANTE_BUILD(gLunghezzaCarico, MQ_MARCATORE_L);
}  // namespace

namespace mq {

std::optional<std::uint64_t> CostanteP() { return LeggiCostante(gInizioCarico); }
std::optional<std::uint64_t> CostanteL() { return LeggiCostante(gLunghezzaCarico); }

bool LeggiCaricoProprio(std::vector<unsigned char>& carico, std::string& errore,
                        const std::string& percorso) {
  const auto p = CostanteP();
  const auto l = CostanteL();
  if (!p || !l) {
    errore = "this program was built without its payload";
    return false;
  }
  std::vector<unsigned char> file;
  if (!LeggiFile(percorso, file)) {
    errore = percorso + ": " + std::strerror(errno);
    return false;
  }
  if (*p > file.size()) {
    errore = "the payload does not match this program's file";
    return false;
  }
  std::vector<unsigned char> dati(file.begin() + static_cast<std::ptrdiff_t>(*p), file.end());
  if (!VerificaCarico(dati, file.size(), *p, *l)) {
    errore = "the payload does not match this program's file";
    return false;
  }
  carico = std::move(dati);
  return true;
}

}  // namespace mq

// The wizard's own P and L fields. They live here, not in the wizard's sources, so that
// any program asking for its payload carries exactly one of each.
#include <cerrno>
#include <cstring>

#include "CostanteBuild.h"
#include "Pacchetto.h"

// Plain C names, so the build can make a program carry them (-Wl,--undefined=...) even
// before its code asks for them.
extern "C" {
MQ_COSTANTE_BUILD(mq_inizio_carico, MQ_MARCATORE_P);
MQ_COSTANTE_BUILD(mq_lunghezza_carico, MQ_MARCATORE_L);
}

namespace mq {

std::optional<std::uint64_t> CostanteP() { return LeggiCostante(mq_inizio_carico); }
std::optional<std::uint64_t> CostanteL() { return LeggiCostante(mq_lunghezza_carico); }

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

// The wizard's own P and L fields. They live here, not in the wizard's sources, so that
// any program asking for its payload carries exactly one of each.
#include "CostanteBuild.h"

// Plain C names, so the build can make a program carry them (-Wl,--undefined=...) even
// before its code asks for them.
extern "C" {
MQ_COSTANTE_BUILD(mq_inizio_carico, MQ_MARCATORE_P);
MQ_COSTANTE_BUILD(mq_lunghezza_carico, MQ_MARCATORE_L);
}

namespace mq {

std::optional<std::uint64_t> CostanteP() { return LeggiCostante(mq_inizio_carico); }
std::optional<std::uint64_t> CostanteL() { return LeggiCostante(mq_lunghezza_carico); }

}  // namespace mq

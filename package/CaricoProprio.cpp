// The wizard's own P and L fields, and those of the Windows payload it may carry. They live here, not in the wizard's
// sources, so that any program asking for its payload carries exactly one of each.
#include "CostanteBuild.h"

// Plain C names, so the build can make a program carry them (-Wl,--undefined=...) even
// before its code asks for them.
extern "C" {
MQ_COSTANTE_BUILD(mq_inizio_carico, MQ_MARCATORE_P);
MQ_COSTANTE_BUILD(mq_lunghezza_carico, MQ_MARCATORE_L);
MQ_COSTANTE_BUILD(mq_inizio_carico_windows, MQ_MARCATORE_WP);
MQ_COSTANTE_BUILD(mq_lunghezza_carico_windows, MQ_MARCATORE_WL);
}

namespace mq {

std::optional<std::uint64_t> CostanteP() { return LeggiCostante(mq_inizio_carico); }
std::optional<std::uint64_t> CostanteL() { return LeggiCostante(mq_lunghezza_carico); }
std::optional<std::uint64_t> CostanteWP() { return LeggiCostante(mq_inizio_carico_windows); }
std::optional<std::uint64_t> CostanteWL() { return LeggiCostante(mq_lunghezza_carico_windows); }

}  // namespace mq

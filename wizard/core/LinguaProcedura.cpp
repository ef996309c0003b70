/*
 * Sets the wizard's language by handing ImpostaLingua the lookup of the catalogues the wizard
 * carries.
 */
#include "LinguaProcedura.h"

#include <span>

#include "Lingua.h"

namespace cataloghi_wizard {
std::span<const unsigned char> Trova(std::string_view nome);
}

namespace mq {

void ScegliLinguaProcedura(std::string_view lingua) { ImpostaLingua(cataloghi_wizard::Trova, lingua); }

}  // namespace mq

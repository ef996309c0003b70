#pragma once
// The language of the wizard's texts, chosen among the catalogues the wizard carries.
#include <string_view>

namespace mq {

// `lingua` ("en", "it"), or the user's own when empty; Italian and any language without a
// catalogue leave every text as written.
void ScegliLinguaProcedura(std::string_view lingua = {});

}  // namespace mq

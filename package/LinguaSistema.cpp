#include "Lingua.h"

namespace mq {

// Here the environment is the user's setting.
std::string_view LinguaDelSistema() { return {}; }

}  // namespace mq

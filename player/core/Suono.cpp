#include "Suono.h"

namespace mq {
void Suona(std::int16_t) {}
}  // namespace mq

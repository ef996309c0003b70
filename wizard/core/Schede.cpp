#include "Schede.h"

namespace mq {

int SinistraScheda(int scheda, int t1) {
  return scheda == 1 ? kSinistraSchede : kSinistraSchede + t1 + kMargineScheda + 1;
}

int SchedaScelta(int scheda, double x, double y, int t1, int t2) {
  if (scheda == 1 || scheda == 2) return scheda;
  if (y > kAltezzaRiga || y < kSinistraSchede) return 0;
  // The limit of a tab includes the gap pixel after it; there is no lower limit on x.
  const int t[2] = {t1, t2};
  double sinistra = kSinistraSchede;
  for (int i = 0; i < 2; ++i) {
    if (sinistra + t[i] + kMargineScheda + 1 > x) return i + 1;
    sinistra += t[i] + kMargineScheda + 1;
  }
  return 0;
}

}  // namespace mq

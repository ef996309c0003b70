// A small program carrying the wizard's P and L fields: prints "ok" and its payload's
// length when the payload appended to it checks out, else the reason, and exits 1.
#include <cstdio>
#include <string>
#include <vector>

#include "CostanteBuild.h"

int main() {
  std::vector<unsigned char> carico;
  std::string errore;
  if (!mq::LeggiCaricoProprio(carico, errore)) {
    std::printf("%s\n", errore.c_str());
    return 1;
  }
  std::printf("ok %zu\n", carico.size());
  return 0;
}

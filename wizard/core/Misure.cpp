#include "Misure.h"

#include "Lingua.h"
#include "Scrittore.h"

namespace mq {

std::uint64_t LunghezzaPuzzle(std::uint64_t carico, std::uint64_t voce) {
  return carico + kLunghezzaIntestazione + voce;
}

TestiGrandezza TestiGrandezze(std::uint64_t puzzle, std::uint64_t pagina, std::string_view separatore) {
  TestiGrandezza t{TestoGrandezza(puzzle + pagina, separatore), ""};
  if (pagina)
    t.suggerimento =
        Tr("Puzzle: ") + TestoGrandezza(puzzle, separatore) + Tr(", pagina web: ") + TestoGrandezza(pagina, separatore);
  return t;
}

Tratto AllargaASinistra(Tratto t, int serve) {
  if (serve <= t.lunghezza) return t;
  return {t.inizio + t.lunghezza - serve, serve};
}

}  // namespace mq

#include "Misure.h"

#include "Lingua.h"
#include "Scrittore.h"

namespace mq {

std::uint64_t LunghezzaPuzzle(std::uint64_t carico, std::uint64_t voce) {
  return carico + kLunghezzaIntestazione + voce;
}

TestiGrandezza TestiGrandezze(std::uint64_t puzzle, std::uint64_t pagina, std::string_view separatore,
                              std::uint64_t windows) {
  TestiGrandezza t{TestoGrandezza(puzzle + pagina + windows, separatore), ""};
  if (pagina || windows) {
    t.suggerimento = Tr("Puzzle: ") + TestoGrandezza(puzzle, separatore);
    if (windows) t.suggerimento += Tr(", per Windows: ") + TestoGrandezza(windows, separatore);
    if (pagina) t.suggerimento += Tr(", pagina web: ") + TestoGrandezza(pagina, separatore);
  }
  return t;
}

std::string MessaggioCreati(const std::string& nome, bool perWindows, bool pagina) {
  if (!perWindows && !pagina) return Tr("Il file ") + nome + Tr(" è stato creato!");
  if (!perWindows) return Tr("I file ") + nome + Tr(" e ") + nome + Tr(".HTML sono stati creati!");
  if (!pagina) return Tr("I file ") + nome + Tr(" e ") + nome + Tr(".EXE sono stati creati!");
  return Tr("I file ") + nome + ", " + nome + ".EXE" + Tr(" e ") + nome + Tr(".HTML sono stati creati!");
}

Tratto AllargaASinistra(Tratto t, int serve) {
  if (serve <= t.lunghezza) return t;
  return {t.inizio + t.lunghezza - serve, serve};
}

}  // namespace mq

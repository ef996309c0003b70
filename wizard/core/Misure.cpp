/*
 * Works out the size display's texts, the closing message that names the files written, and a
 * control's widened place, all from plain numbers and strings.
 */
#include "Misure.h"

#include "Lingua.h"
#include "Scrittore.h"
#include "Sistema.h"

namespace mq {

std::uint64_t LunghezzaPuzzle(std::uint64_t carico, std::uint64_t voce) {
  return carico + kLunghezzaIntestazione + voce;
}

TestiGrandezza TestiGrandezze(std::uint64_t puzzle, std::uint64_t pagina, std::string_view separatore,
                              std::uint64_t altro) {
  // The label always shows the sum: puzzle 1000 and page 500 label 1500, with a tip giving the
  // puzzle, then the page.
  TestiGrandezza t{TestoGrandezza(puzzle + pagina + altro, separatore), ""};
  if (pagina || altro) {
    t.suggerimento = Tr("Puzzle: ") + TestoGrandezza(puzzle, separatore);
    if (altro) t.suggerimento += Tr(Altro().grandezza) + TestoGrandezza(altro, separatore);
    if (pagina) t.suggerimento += Tr(", pagina web: ") + TestoGrandezza(pagina, separatore);
  }
  return t;
}

std::string MessaggioCreati(const std::vector<std::string>& nomi) {
  if (nomi.size() == 1) return Tr("Il file ") + nomi[0] + Tr(" è stato creato!");
  std::string r = Tr("I file ");
  for (std::size_t i = 0; i < nomi.size(); ++i) {
    // A comma between names and " e " before the last: three names give "a, b e c".
    if (i > 0) r += i + 1 == nomi.size() ? Tr(" e ") : ", ";
    r += nomi[i];
  }
  return r + Tr(" sono stati creati!");
}

Tratto AllargaASinistra(Tratto t, int serve) {
  if (serve <= t.lunghezza) return t;
  // The right end stays put: {100, 20} needing 50 becomes {70, 50}.
  return {t.inizio + t.lunghezza - serve, serve};
}

}  // namespace mq

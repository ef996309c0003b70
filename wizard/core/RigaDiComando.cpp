#include "RigaDiComando.h"

#include <string>
#include <vector>

#include "Pagina.h"

namespace mq {

namespace {
constexpr std::string_view kUso = "Uso: mosaiquarium --crea IMMAGINE PUZZLE [--web]\n";
}

bool ChiedeRigaDiComando(std::span<char* const> argomenti) {
  return argomenti.size() > 1 && std::string_view(argomenti[1]).rfind("--", 0) == 0;
}

int EseguiRigaDiComando(std::span<char* const> argomenti, const Carico& carico, std::FILE* uscita,
                        std::FILE* errori) {
  // The files named, and the one option, in any order after --crea.
  std::vector<std::string> nomi;
  bool web = false;
  for (std::size_t i = 2; i < argomenti.size(); ++i) {
    const std::string_view a = argomenti[i];
    if (a == "--web")
      web = true;
    else
      nomi.emplace_back(a);
  }
  if (argomenti.size() < 2 || std::string_view(argomenti[1]) != "--crea" || nomi.size() != 2 ||
      nomi[0].rfind("--", 0) == 0 || nomi[1].rfind("--", 0) == 0) {
    std::fputs(kUso.data(), errori);
    return 2;
  }
  const Richiesta r{nomi[0], nomi[1], carico};
  bool preparato = false;
  if (const Esito e = web ? CreaPagina(r.immagine, r.puzzle) : CreaPuzzle(r, {}, preparato); !e) {
    std::fprintf(errori, "mosaiquarium: %s\n", e.testo.c_str());
    return 1;
  }
  std::fprintf(uscita, "Il file %s è stato creato!\n", r.puzzle.c_str());
  return 0;
}

}  // namespace mq

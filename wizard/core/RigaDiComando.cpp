#include "RigaDiComando.h"

#include <string>

namespace mq {

namespace {
constexpr std::string_view kUso = "Uso: mosaiquarium --crea IMMAGINE PUZZLE\n";
}

bool ChiedeRigaDiComando(std::span<char* const> argomenti) {
  return argomenti.size() > 1 && std::string_view(argomenti[1]).rfind("--", 0) == 0;
}

int EseguiRigaDiComando(std::span<char* const> argomenti, const Carico& carico, std::FILE* uscita,
                        std::FILE* errori) {
  if (argomenti.size() != 4 || std::string_view(argomenti[1]) != "--crea") {
    std::fputs(kUso.data(), errori);
    return 2;
  }
  const Richiesta r{argomenti[2], argomenti[3], carico};
  bool preparato = false;
  if (const Esito e = CreaPuzzle(r, {}, preparato); !e) {
    std::fprintf(errori, "mosaiquarium: %s\n", e.testo().c_str());
    return 1;
  }
  std::fprintf(uscita, "Il file %s è stato creato!\n", r.puzzle.c_str());
  return 0;
}

}  // namespace mq

#include "RigaDiComando.h"

#include <string>
#include <string_view>

namespace mq {

namespace {
constexpr std::string_view kUso = "Uso: mosaiquarium --crea [--originale] IMMAGINE PUZZLE\n";
}

bool ChiedeRigaDiComando(std::span<char* const> argomenti) {
  return argomenti.size() > 1 && std::string_view(argomenti[1]).rfind("--", 0) == 0;
}

int EseguiRigaDiComando(std::span<char* const> argomenti, const Carico& carico, std::FILE* uscita,
                        std::FILE* errori) {
  auto resto = argomenti.size() > 2 ? argomenti.subspan(2) : std::span<char* const>();
  // Fitted to the board unless it already fits, as the window starts.
  ModoImmagine modo = ModoImmagine::SeServe;
  if (!resto.empty() && std::string_view(resto[0]) == "--originale") {
    modo = ModoImmagine::Originale;
    resto = resto.subspan(1);
  }
  if (argomenti.size() < 2 || std::string_view(argomenti[1]) != "--crea" || resto.size() != 2) {
    std::fputs(kUso.data(), errori);
    return 2;
  }
  Richiesta r{resto[0], resto[1], carico};
  r.modo = modo;
  bool preparato = false;
  if (const Esito e = CreaPuzzle(r, {}, preparato); !e) {
    std::fprintf(errori, "mosaiquarium: %s\n", e.testo().c_str());
    return 1;
  }
  std::fprintf(uscita, "Il file %s è stato creato!\n", r.puzzle.c_str());
  return 0;
}

}  // namespace mq

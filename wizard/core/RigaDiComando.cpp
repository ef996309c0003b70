#include "RigaDiComando.h"

#include <string>
#include <string_view>
#include <vector>

#include "Lingua.h"
#include "Pagina.h"

namespace mq {

namespace {
constexpr const char* kUso = N_("Uso: mosaiquarium --crea IMMAGINE PUZZLE [--web] [--originale]\n");
constexpr const char* kAiuto =
    N_("     mosaiquarium --help | --version\n"
    "Senza argomenti apre la finestra di Mosaiquarium.\n"
    "  --crea IMMAGINE PUZZLE  scrive il puzzle PUZZLE dall'immagine IMMAGINE (BMP, JPEG o GIF)\n"
    "  --web                   scrive il puzzle come pagina web (PUZZLE.html) invece che come programma\n"
    "  --originale             mette nel puzzle l'immagine com'è, senza adattarla al puzzle\n"
    "  --help                  mostra questo aiuto\n"
    "  --version               mostra la versione\n");
}

bool ChiedeRigaDiComando(std::span<char* const> argomenti) {
  return argomenti.size() > 1 && std::string_view(argomenti[1]).rfind("--", 0) == 0;
}

int EseguiRigaDiComando(std::span<char* const> argomenti, const Carico& carico, std::FILE* uscita,
                        std::FILE* errori) {
  if (argomenti.size() == 2 && std::string_view(argomenti[1]) == "--help") {
    std::fputs(Tr(kUso), uscita);
    std::fputs(Tr(kAiuto), uscita);
    return 0;
  }
  if (argomenti.size() == 2 && std::string_view(argomenti[1]) == "--version") {
    std::fprintf(uscita, "mosaiquarium %s\n", MQ_VERSIONE);
    return 0;
  }
  // The files named, and the options, in any order after --crea.
  std::vector<std::string> nomi;
  bool web = false;
  // Fitted to the board unless it already fits, as the window starts.
  ModoImmagine modo = ModoImmagine::SeServe;
  for (std::size_t i = 2; i < argomenti.size(); ++i) {
    const std::string_view a = argomenti[i];
    if (a == "--web")
      web = true;
    else if (a == "--originale")
      modo = ModoImmagine::Originale;
    else
      nomi.emplace_back(a);
  }
  if (argomenti.size() < 2 || std::string_view(argomenti[1]) != "--crea" || nomi.size() != 2 ||
      nomi[0].rfind("--", 0) == 0 || nomi[1].rfind("--", 0) == 0) {
    std::fputs(Tr(kUso), errori);
    return 2;
  }
  Richiesta r{nomi[0], nomi[1], carico};
  r.modo = modo;
  bool preparato = false;
  if (const Esito e = web ? CreaPagina(r.immagine, r.puzzle, r.modo) : CreaPuzzle(r, {}, preparato); !e) {
    std::fprintf(errori, "mosaiquarium: %s\n", e.testo().c_str());
    return 1;
  }
  std::fputs(Tr("Il file "), uscita);
  std::fputs(r.puzzle.c_str(), uscita);
  std::fputs(Tr(" è stato creato!"), uscita);
  std::fputc('\n', uscita);
  return 0;
}

}  // namespace mq

#include "RigaDiComando.h"

#include <strings.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "Lingua.h"
#include "Pagina.h"
#include "Utf8.h"

namespace mq {

namespace {
constexpr const char* kUso = N_("Uso: mosaiquarium --crea IMMAGINE PUZZLE [--web] [--windows] [--originale]\n");
constexpr const char* kAiuto =
    N_("     mosaiquarium --help | --version\n"
       "Senza argomenti apre la finestra di Mosaiquarium.\n"
       "  --crea IMMAGINE PUZZLE  scrive il puzzle PUZZLE dall'immagine IMMAGINE (BMP, JPEG o GIF)\n"
       "  --web                   scrive il puzzle come pagina web (PUZZLE.html) invece che come programma\n"
       "  --windows               scrive anche il puzzle per Windows (PUZZLE.exe)\n"
       "  --originale             mette nel puzzle l'immagine com'è, senza adattarla al puzzle\n"
       "  --help                  mostra questo aiuto\n"
       "  --version               mostra la versione\n");

// `testo` as one line for a terminal: every character that could break the line or act as a
// command (a file name may hold any byte) shown as an escape.
std::string TestoVisibile(std::string_view testo) {
  std::string r;
  r.reserve(testo.size());
  const auto* p = reinterpret_cast<const unsigned char*>(testo.data());
  for (std::size_t i = 0; i < testo.size();) {
    char scappa[4];
    const char* forma = nullptr;
    std::size_t m = 0;
    i += mq::Mostrabile(p + i, testo.size() - i, scappa, forma, m);
    r.append(forma, m);
  }
  return r;
}

// Whether everything written to `uscita` reached it; if not, says so on `errori`. A result that
// could not be told is a failure, as a result that could not be written.
bool Consegnato(std::FILE* uscita, std::FILE* errori) {
  if (std::fflush(uscita) == 0 && !std::ferror(uscita)) return true;
  const int e = errno != 0 ? errno : EIO;
  std::fprintf(errori, "mosaiquarium: %s, %s\n", Tr("Impossibile scrivere sull'uscita standard"), std::strerror(e));
  return false;
}

// `estensione` added to a name that does not end with it, in any letter case.
std::string ConEstensione(std::string nome, std::string_view estensione) {
  if (nome.size() < estensione.size() ||
      strcasecmp(nome.c_str() + nome.size() - estensione.size(), estensione.data()) != 0)
    nome += estensione;
  return nome;
}

// A page opens as a page (on a phone, from a mail) by its name alone, and Windows starts a
// program by its name alone: ".html" and ".exe".
std::string NomePagina(const std::string& nome) { return ConEstensione(nome, ".html"); }
std::string NomeWindows(const std::string& nome) { return ConEstensione(nome, ".exe"); }

}  // namespace

bool ChiedeRigaDiComando(std::span<char* const> argomenti) {
  return argomenti.size() > 1 && std::string_view(argomenti[1]).rfind("--", 0) == 0;
}

int EseguiRigaDiComando(std::span<char* const> argomenti, const Carico& carico, std::FILE* uscita, std::FILE* errori,
                        const Carico* windows) {
  errno = 0;
  if (argomenti.size() == 2 && std::string_view(argomenti[1]) == "--help") {
    std::fputs(Tr(kUso), uscita);
    std::fputs(Tr(kAiuto), uscita);
    return Consegnato(uscita, errori) ? 0 : 1;
  }
  if (argomenti.size() == 2 && std::string_view(argomenti[1]) == "--version") {
    std::fprintf(uscita, "mosaiquarium %s\n", MQ_VERSIONE);
    return Consegnato(uscita, errori) ? 0 : 1;
  }
  // The files named, and the options, in any order after --crea.
  std::vector<std::string> nomi;
  bool web = false, perWindows = false;
  // Fitted to the board unless it already fits, as the window starts.
  ModoImmagine modo = ModoImmagine::SeServe;
  for (std::size_t i = 2; i < argomenti.size(); ++i) {
    const std::string_view a = argomenti[i];
    if (a == "--web")
      web = true;
    else if (a == "--windows")
      perWindows = true;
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
  if (perWindows && (web || !windows || !windows->inizio)) {
    std::fputs(web ? Tr(kUso) : Tr("mosaiquarium: questo programma non porta il puzzle per Windows\n"), errori);
    return web ? 2 : 1;
  }
  Richiesta r{nomi[0], web ? NomePagina(nomi[1]) : nomi[1], carico};
  r.modo = modo;
  bool preparato = false;
  if (const Esito e = web ? CreaPagina(r.immagine, r.puzzle, r.modo) : CreaPuzzle(r, {}, preparato); !e) {
    std::fprintf(errori, "mosaiquarium: %s\n", TestoVisibile(e.testo()).c_str());
    return 1;
  }
  // The puzzle stays: it was made, even when this line cannot say so.
  std::fprintf(uscita, "%s%s%s\n", Tr("Il file "), TestoVisibile(r.puzzle).c_str(), Tr(" è stato creato!"));
  if (perWindows) {
    // The same puzzle for a friend on Windows: NAME.exe, from the Windows payload.
    Richiesta w{nomi[0], NomeWindows(nomi[1]), *windows};
    w.modo = modo;
    if (const Esito e = CreaPuzzle(w, {}, preparato); !e) {
      std::fprintf(errori, "mosaiquarium: %s\n", TestoVisibile(e.testo()).c_str());
      return 1;
    }
    std::fprintf(uscita, "%s%s%s\n", Tr("Il file "), TestoVisibile(w.puzzle).c_str(), Tr(" è stato creato!"));
  }
  return Consegnato(uscita, errori) ? 0 : 1;
}

}  // namespace mq

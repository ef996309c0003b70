#include "RigaDiComando.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LetturaDedica.h"
#include "Lingua.h"
#include "Pagina.h"
#include "PuzzleBas.h"
#include "Sistema.h"
#include "Utf8.h"

namespace mq {

namespace {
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

// A page opens as a page (on a phone, from a mail) by its name alone: ".html".
std::string NomePagina(const std::string& nome) { return ConEstensione(nome, ".html"); }

}  // namespace

bool ChiedeRigaDiComando(std::span<char* const> argomenti) {
  return argomenti.size() > 1 && std::string_view(argomenti[1]).rfind("--", 0) == 0;
}

int EseguiRigaDiComando(std::span<char* const> argomenti, const Carico& carico, std::FILE* uscita, std::FILE* errori,
                        const Carico* altro) {
  errno = 0;
  if (argomenti.size() == 2 && std::string_view(argomenti[1]) == "--help") {
    std::fputs(Tr(Altro().uso), uscita);
    std::fputs(Tr(Altro().aiuto), uscita);
    return Consegnato(uscita, errori) ? 0 : 1;
  }
  if (argomenti.size() == 2 && std::string_view(argomenti[1]) == "--version") {
    std::fprintf(uscita, "mosaiquarium %s\n", MQ_VERSIONE);
    return Consegnato(uscita, errori) ? 0 : 1;
  }
  // The files named, and the options, in any order after --crea.
  std::vector<std::string> nomi;
  bool web = false, perAltro = false, usoErrato = false;
  // The giver's message: a file of UTF-8 text, and a signature.
  std::optional<std::string> fileDedica, firma;
  // Fitted to the board unless it already fits, as the window starts.
  ModoImmagine modo = ModoImmagine::SeServe;
  for (std::size_t i = 2; i < argomenti.size(); ++i) {
    const std::string_view a = argomenti[i];
    if (a == "--web")
      web = true;
    else if (a == Altro().opzione)
      perAltro = true;
    else if (a == "--originale")
      modo = ModoImmagine::Originale;
    else if (a == "--dedica" || a == "--firma") {
      std::optional<std::string>& valore = a == "--dedica" ? fileDedica : firma;
      // Each takes the next argument as it is, once.
      usoErrato = usoErrato || valore || i + 1 == argomenti.size();
      if (i + 1 < argomenti.size()) valore = argomenti[++i];
    } else
      nomi.emplace_back(a);
  }
  if (usoErrato || argomenti.size() < 2 || std::string_view(argomenti[1]) != "--crea" || nomi.size() != 2 ||
      nomi[0].rfind("--", 0) == 0 || nomi[1].rfind("--", 0) == 0) {
    std::fputs(Tr(Altro().uso), errori);
    return 2;
  }
  if (perAltro && (web || !altro || !altro->inizio)) {
    std::fputs(Tr(web ? Altro().uso : Altro().manca), errori);
    return web ? 2 : 1;
  }
  auto fallito = [&](const Esito& e) {
    std::fprintf(errori, "mosaiquarium: %s\n", TestoVisibile(e.testo()).c_str());
    return 1;
  };
  Dedica dedica{"", firma.value_or("")};
  if (fileDedica) {
    if (const Esito e = LeggiDedica(*fileDedica, firma.value_or(""), dedica); !e) return fallito(e);
  } else if (const ProblemaDedica p = ControllaDedica(dedica); p != ProblemaDedica::Nessuno) {
    return fallito(Esito::Fallito(SpiegaDedica(p, dedica)));
  }
  Richiesta r{nomi[0], web ? NomePagina(nomi[1]) : NomePuzzle(nomi[1]), carico};
  r.modo = modo;
  r.dedica = dedica;
  bool preparato = false;
  if (const Esito e =
          web ? CreaPagina(r.immagine, r.puzzle, r.modo, kLunghezzaMassima, r.dedica) : CreaPuzzle(r, {}, preparato);
      !e)
    return fallito(e);
  // The puzzle stays: it was made, even when this line cannot say so.
  std::fprintf(uscita, "%s%s%s\n", Tr("Il file "), TestoVisibile(r.puzzle).c_str(), Tr(" è stato creato!"));
  if (perAltro) {
    // The same puzzle for a friend on the other system, from its payload.
    Richiesta w{nomi[0], NomePuzzleAltro(nomi[1]), *altro};
    w.modo = modo;
    w.dedica = dedica;
    if (const Esito e = CreaPuzzle(w, {}, preparato); !e) return fallito(e);
    std::fprintf(uscita, "%s%s%s\n", Tr("Il file "), TestoVisibile(w.puzzle).c_str(), Tr(" è stato creato!"));
  }
  return Consegnato(uscita, errori) ? 0 : 1;
}

}  // namespace mq

/*
 * Loads a picture resource by finding its bytes through a table of (id, type) entries, writing
 * them into a newly created temporary file, and reading that file back as a picture.
 * LoadResPicture runs the steps in a fixed order: DatiRisorsa, TempFileName, Riempi, then
 * CaricaImmagine. The temporary file's name is shared through a captured string, so it is deleted
 * afterwards however far the steps got. Every failure is then rebuilt with the class as its
 * source. NomeProgramma supplies the program part of that source from the running executable's own
 * path.
 */
#include "cLoadResPicture.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <new>

#include "File.h"
#include "Lingua.h"
#include "Risorse.h"

namespace mq {
namespace {

// The pictures among the player's resources: (id, type) and the file they were made from.
struct VoceRisorsa {
  int id;
  std::string_view tipo;
  std::string_view file;
};
// DatiRisorsa scans this table in order and needs both the id and the type to match exactly, so
// (310, "custom") finds nothing.
constexpr VoceRisorsa kRisorse[] = {
    {310, "CUSTOM", "sfondo310.jpg"},
};

// Numbers of the failures that are not the system's.
constexpr int kRisorsaMancante = 326;
constexpr int kNonImmagine = 481;
constexpr int kMemoria = 7;

// Reads the picture file in full; its first bytes say which kind it is.
Esito CaricaImmagine(const std::string& file, Immagine& im) {
  constexpr int kTutta = std::numeric_limits<int>::max();
  // A picture that reads but has a zero or negative width or height counts as no picture too, with
  // the same number 481.
  if (!CaricaRegione(file, kTutta, kTutta, im) || im.w <= 0 || im.h <= 0)
    return Esito::Fallito(Tr("Immagine non valida"), kNonImmagine);
  return {};
}

// Fills the temporary file made for the picture.
Esito Riempi(const std::string& file, std::span<const unsigned char> dati) {
  Descrittore fd(ApriPerScrivere(file.c_str()));
  // The checks short-circuit: a failed open skips the write, and a failed write skips the explicit
  // close. In each case errno at that moment becomes the failure number.
  if (!fd.Aperto() || !ScriviTutto(fd.fd(), dati.data(), dati.size()) || !fd.Chiudi()) return Esito::DiSistema(errno);
  return {};
}

}  // namespace

std::string NomeProgramma() {
  std::string nome;
  char percorso[PATH_MAX];
  // A zero length from PercorsoProprio means the path could not be had, and the fixed name
  // "Puzzle" is used instead.
  if (const std::size_t n = PercorsoProprio(percorso, sizeof percorso)) {
    nome.assign(percorso, n);
    // With no separator, find_last_of gives npos and npos + 1 wraps to 0, so the whole name is
    // kept; "/opt/Puzzle.bin" becomes "Puzzle.bin".
    nome = nome.substr(nome.find_last_of("/\\") + 1);
  } else {
    nome = "Puzzle";
  }
  // Requiring punto > 0 keeps a name that only starts with a dot whole, while "Puzzle.bin" becomes
  // "Puzzle".
  if (const std::size_t punto = nome.rfind('.'); punto != std::string::npos && punto > 0) nome.resize(punto);
  return nome;
}

std::span<const unsigned char> cLoadResPicture::DatiRisorsa(int id, std::string_view type) {
  for (const VoceRisorsa& v : kRisorse)
    if (v.id == id && v.tipo == type) return risorse::Trova(v.file);
  return {};
}

Esito cLoadResPicture::LoadResPicture(int id, std::string_view type, Immagine& immagine) {
  std::string file;
  // The lambda captures file by reference, so the name of any file it created reaches
  // DeleteTempFile even when a later step fails.
  const auto carica = [&]() -> Esito {
    const std::span<const unsigned char> dati = DatiRisorsa(id, type);
    if (dati.empty()) return Esito::Fallito(Tr("Risorsa ") + std::to_string(id) + Tr(" non trovata"), kRisorsaMancante);
    if (Esito e = TempFileName("LRP", "", file); !e) return e;
    if (Esito e = Riempi(file, dati); !e) return e;
    // Reading into a local and moving it only after every step has succeeded is how the caller's
    // picture stays unchanged.
    Immagine letta;
    if (Esito e = CaricaImmagine(file, letta); !e) return e;
    immagine = std::move(letta);
    return {};
  };
  Esito e;
  try {
    e = carica();
  } catch (const std::bad_alloc&) {
    e = Esito::Fallito(Tr("Memoria esaurita"), kMemoria);
  }
  // file is still empty when the resource was missing or no name could be made, and nothing is
  // deleted then.
  DeleteTempFile(file);
  if (e) return e;
  // The failure keeps its number and description and is reported from the class itself.
  return Esito::Fallito(e.testo(), e.codice(), NomeProgramma() + ".cLoadResPicture");
}

std::string cLoadResPicture::TempFolder() {
  char cartella[PATH_MAX];
  // A false return yields "", which TempFileName reports as ENAMETOOLONG.
  return CartellaTemporanea(cartella, sizeof cartella) ? cartella : "";
}

Esito cLoadResPicture::TempFileName(std::string_view prefix, std::string folder, std::string& nome) {
  if (folder.empty()) folder = TempFolder();
  // A separator is added only when missing: "/tmp" becomes "/tmp/", while "C:\temp\" is left
  // alone.
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  std::string fatto = folder + std::string(prefix) + "XXXXXX";
  const int fd = folder.empty() ? -1 : CreaUnico(fatto.data());
  // The number is ENAMETOOLONG for no folder, errno for a failed creation, and 0 when the file
  // exists.
  int codice = folder.empty() ? ENAMETOOLONG : fd < 0 ? errno : 0;
  // The file is only kept for its name, so it is closed at once. If the close fails, it is removed
  // and the close's errno is reported.
  if (fd >= 0 && !Descrittore(fd).Chiudi()) {
    codice = errno;
    DeleteTempFile(fatto);
  }
  // Adding 10000 keeps these apart from the other numbers; ENOENT, 2, is reported as 10002.
  if (codice != 0) return Esito::Fallito(SystemErrorText(codice), codice | 10000, NomeProgramma() + ".cAniCursor");
  nome = std::move(fatto);
  return {};
}

std::string cLoadResPicture::SystemErrorText(int code) {
  const char* testo = std::strerror(code);
  // A null text from strerror becomes an empty string rather than a null pointer.
  return testo ? testo : "";
}

void cLoadResPicture::DeleteTempFile(const std::string& path) {
  // Rimuovi's result is not looked at.
  if (!path.empty()) Rimuovi(path.c_str());
}

}  // namespace mq

#include "cLoadResPicture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <new>

#include "File.h"
#include "Risorse.h"

namespace mq {
namespace {

// The pictures among the player's resources: (id, type) and the file they were made from.
struct VoceRisorsa {
  int id;
  std::string_view tipo;
  std::string_view file;
};
constexpr VoceRisorsa kRisorse[] = {
    {310, "CUSTOM", "sfondo310.jpg"},
};

// Numbers of the failures that are not the system's.
constexpr int kRisorsaMancante = 326;
constexpr int kNonImmagine = 481;
constexpr int kMemoria = 7;

// Reads the picture file in full; its first bytes say which kind it is.
Immagine CaricaImmagine(const std::string& file) {
  Immagine im;
  std::string errore;
  if (!CaricaRegione(file, std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), im,
                     errore) ||
      im.w <= 0 || im.h <= 0)
    throw ErroreRisorsa(kNonImmagine, "Immagine non valida", NomeProgramma());
  return im;
}

// Fills the temporary file made for the picture.
void Riempi(const std::string& file, std::span<const unsigned char> dati) {
  Descrittore fd(::open(file.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.Aperto() || !ScriviTutto(fd.fd(), dati.data(), dati.size()) || !fd.Chiudi()) {
    const int e = errno;
    throw ErroreRisorsa(e, std::strerror(e), NomeProgramma());
  }
}

}  // namespace

ErroreRisorsa::ErroreRisorsa(int numero, std::string descrizione, std::string origine)
    : std::runtime_error(origine + ": " + descrizione),
      numero_(numero),
      descrizione_(std::move(descrizione)),
      origine_(std::move(origine)) {}

std::string NomeProgramma() {
  std::string nome;
  char percorso[PATH_MAX];
  if (const std::size_t n = PercorsoProprio(percorso, sizeof percorso)) {
    nome.assign(percorso, n);
    nome = nome.substr(nome.rfind('/') + 1);
  } else {
    nome = program_invocation_short_name;
  }
  if (const std::size_t punto = nome.rfind('.'); punto != std::string::npos && punto > 0)
    nome.resize(punto);
  return nome;
}

std::span<const unsigned char> cLoadResPicture::DatiRisorsa(int id, std::string_view type) {
  for (const VoceRisorsa& v : kRisorse)
    if (v.id == id && v.tipo == type) return risorse::Trova(v.file);
  return {};
}

Immagine cLoadResPicture::LoadResPicture(int id, std::string_view type) {
  std::string file;
  try {
    const std::span<const unsigned char> dati = DatiRisorsa(id, type);
    if (dati.empty())
      throw ErroreRisorsa(kRisorsaMancante,
                          "Risorsa " + std::to_string(id) + " non trovata", NomeProgramma());
    file = TempFileName("LRP", "");
    Riempi(file, dati);
    Immagine immagine = CaricaImmagine(file);
    DeleteTempFile(file);
    return immagine;
  } catch (const ErroreRisorsa& e) {
    DeleteTempFile(file);
    throw ErroreRisorsa(e.numero(), e.descrizione(), NomeProgramma() + ".cLoadResPicture");
  } catch (const std::bad_alloc&) {
    DeleteTempFile(file);
    throw ErroreRisorsa(kMemoria, "Memoria esaurita", NomeProgramma() + ".cLoadResPicture");
  }
}

std::string cLoadResPicture::TempFolder() {
  char cartella[PATH_MAX];
  return CartellaTemporanea(cartella, sizeof cartella) ? cartella : "";
}

std::string cLoadResPicture::TempFileName(std::string_view prefix, std::string folder) {
  if (folder.empty()) folder = TempFolder();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  std::string nome = folder + std::string(prefix) + "XXXXXX";
  const int fd = folder.empty() ? -1 : ::mkstemp(nome.data());
  int codice = folder.empty() ? ENAMETOOLONG : fd < 0 ? errno : 0;
  if (fd >= 0 && ::close(fd) != 0) {
    codice = errno;
    DeleteTempFile(nome);
  }
  if (codice != 0)
    throw ErroreRisorsa(codice | 10000, SystemErrorText(codice), NomeProgramma() + ".cAniCursor");
  return nome;
}

std::string cLoadResPicture::SystemErrorText(int code) {
  const char* testo = std::strerror(code);
  return testo ? testo : "";
}

void cLoadResPicture::DeleteTempFile(const std::string& path) {
  if (!path.empty()) ::unlink(path.c_str());
}

}  // namespace mq

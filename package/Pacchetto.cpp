// Entry headers: writing, the lenient reader's rule and the strict check. Kept free of
// allocation so the stub pulls in nothing heavy from here.
#include "Pacchetto.h"

namespace mq {

bool ScriviIntestazione(std::string_view nome, std::uint64_t lunghezza, Intestazione& out) {
  if (lunghezza > kLunghezzaMassima) return false;
  Intestazione h;
  h.fill(' ');
  for (std::size_t i = 0; i < kCampoNome && i < nome.size(); ++i) h[i] = nome[i];
  char cifre[kCampoLunghezza];
  std::size_t n = 0;
  do {
    cifre[n++] = static_cast<char>('0' + lunghezza % 10);
    lunghezza /= 10;
  } while (lunghezza != 0);
  for (std::size_t i = 0; i < n; ++i) h[kCampoNome + i] = cifre[n - 1 - i];
  out = h;
  return true;
}

std::string_view NomeDaCampo(std::span<const char, kCampoNome> campo) {
  std::size_t n = 0;
  while (n < kCampoNome && campo[n] != ' ') ++n;
  return {campo.data(), n};
}

std::int64_t LunghezzaDaCampo(std::span<const char, kCampoLunghezza> campo) {
  std::size_t i = 0;
  while (i < kCampoLunghezza && (campo[i] == ' ' || campo[i] == '\t')) ++i;
  bool negativo = false;
  if (i < kCampoLunghezza && (campo[i] == '+' || campo[i] == '-')) negativo = campo[i++] == '-';
  std::int64_t v = 0;
  for (; i < kCampoLunghezza && campo[i] >= '0' && campo[i] <= '9'; ++i) v = v * 10 + (campo[i] - '0');
  return negativo ? -v : v;
}

const char* DescriviErrore(ErrorePacchetto e) {
  switch (e) {
    case ErrorePacchetto::Nessuno:
      return "nessun errore";
    case ErrorePacchetto::IntestazioneTroncata:
      return "il pacchetto finisce dentro l'intestazione di una voce";
    case ErrorePacchetto::NomeNonValido:
      return "una voce ha un nome non utilizzabile";
    case ErrorePacchetto::NomeRipetuto:
      return "due voci hanno lo stesso nome";
    case ErrorePacchetto::LunghezzaNonValida:
      return "una voce ha una lunghezza non valida";
    case ErrorePacchetto::DatiTroncati:
      return "il pacchetto finisce dentro i dati di una voce";
  }
  return "errore sconosciuto";
}

ErrorePacchetto ControllaIntestazione(const Intestazione& h, std::uint64_t restanti, std::string_view& nome,
                                      std::uint64_t& lunghezza) {
  const std::string_view n = NomeDaCampo(std::span<const char, kCampoNome>(h.data(), kCampoNome));
  // After the name only padding may follow: a blank inside the field ends the name, so
  // anything but blanks after it would be read differently by another reader.
  for (std::size_t i = n.size(); i < kCampoNome; ++i)
    if (h[i] != ' ') return ErrorePacchetto::NomeNonValido;
  if (n.empty() || n == "." || n == "..") return ErrorePacchetto::NomeNonValido;
  // A name stays inside the folder it is unpacked into, on Linux and on Windows alike: no '/',
  // and none of Windows' '\\' (a folder) and ':' (a drive, or a file's hidden stream).
  for (char c : n)
    if (c == '/' || c == '\\' || c == ':' || c == '\0') return ErrorePacchetto::NomeNonValido;

  std::size_t i = kCampoNome;
  std::uint64_t v = 0;
  for (; i < kLunghezzaIntestazione && h[i] >= '0' && h[i] <= '9'; ++i)
    v = v * 10 + static_cast<std::uint64_t>(h[i] - '0');
  if (i == kCampoNome) return ErrorePacchetto::LunghezzaNonValida;
  for (; i < kLunghezzaIntestazione; ++i)
    if (h[i] != ' ') return ErrorePacchetto::LunghezzaNonValida;
  if (v > restanti) return ErrorePacchetto::DatiTroncati;
  nome = n;
  lunghezza = v;
  return ErrorePacchetto::Nessuno;
}

}  // namespace mq

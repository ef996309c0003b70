// Finding and writing the build-written fields in a program image, and checking the
// payload appended to the wizard.
#include "CostanteBuild.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>

#include "Pacchetto.h"

namespace mq {
namespace {

// Offset of the one marker in `file`, or nothing when it is missing or not unique.
std::optional<std::size_t> TrovaMarcatore(std::span<const unsigned char> file, const char* marcatore) {
  const auto* m = reinterpret_cast<const unsigned char*>(marcatore);
  const std::size_t n = std::strlen(marcatore) + 1;  // the NUL belongs to the field
  if (n != kLunghezzaMarcatore) return std::nullopt;
  const std::boyer_moore_horspool_searcher cerca(m, m + n);
  auto it = std::search(file.begin(), file.end(), cerca);
  if (it == file.end()) return std::nullopt;
  const auto pos = static_cast<std::size_t>(it - file.begin());
  if (file.size() - pos < sizeof(CampoCostante)) return std::nullopt;
  if (std::search(it + 1, file.end(), cerca) != file.end()) return std::nullopt;
  return pos;
}

}  // namespace

bool ScriviCostante(std::span<unsigned char> file, const char* marcatore, std::uint64_t valore) {
  const auto pos = TrovaMarcatore(file, marcatore);
  if (!pos) return false;
  unsigned char* v = file.data() + *pos + offsetof(CampoCostante, valore);
  for (std::size_t i = kLunghezzaValore; i-- > 0;) {
    v[i] = static_cast<unsigned char>('0' + valore % 10);
    valore /= 10;
  }
  return valore == 0;
}

std::optional<std::uint64_t> TrovaCostante(std::span<const unsigned char> file, const char* marcatore) {
  const auto pos = TrovaMarcatore(file, marcatore);
  if (!pos) return std::nullopt;
  CampoCostante c;
  std::memcpy(&c, file.data() + *pos, sizeof c);
  return LeggiCostante(c);
}

Esito VerificaCarico(std::span<const unsigned char> carico, std::uint64_t lunghezzaFile, std::uint64_t p,
                     std::uint64_t l, std::uint64_t* giocatore) {
  if (p > lunghezzaFile || lunghezzaFile - p != l || carico.size() != l)
    return Esito::Fallito("la posizione e la lunghezza scritte del carico non corrispondono al file");
  const auto s = TrovaCostante(carico, MQ_MARCATORE_S);
  if (!s || *s >= l) return Esito::Fallito("lo stub del carico non porta la propria lunghezza");
  const Elenco e = LeggiElenco(carico, *s);
  if (!e.esito) return e.esito;
  if (e.avanzo != 0 || e.voci.size() != 1 || e.voci[0].nome != kNomeGiocatore)
    return Esito::Fallito("il carico non contiene soltanto il giocatore");
  // A compressed player must expand cleanly: the wizard never hands on a damaged one.
  std::uint64_t n = 0;
  if (Esito x = ContenutoVoce(carico.subspan(e.voci[0].inizio, e.voci[0].lunghezza), n); !x) return x;
  if (giocatore) *giocatore = n;
  return {};
}

}  // namespace mq

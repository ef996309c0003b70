// The package reader: the strict header check and the reading of every entry. Whatever the bytes,
// the entries it accepts lie inside the file, carry usable names and are never repeated.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <span>
#include <string>

#include "Pacchetto.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
  if (n == 0) return 0;
  // The first byte picks where the first header starts, beyond the end of the file included.
  const std::uint64_t inizio = dati[0] % 64;
  const std::span<const unsigned char> file(dati + 1, n - 1);

  const mq::Elenco e = mq::LeggiElenco(file, inizio);
  std::set<std::string> nomi;
  std::uint64_t pos = inizio;
  for (const mq::Voce& v : e.voci) {
    if (v.inizio != pos + mq::kLunghezzaIntestazione || v.lunghezza > file.size() - v.inizio) std::abort();
    if (v.nome.empty() || v.nome == "." || v.nome == ".." || v.nome.size() > mq::kCampoNome ||
        v.nome.find_first_of(std::string("/\0", 2)) != std::string::npos || !nomi.insert(v.nome).second)
      std::abort();
    pos = v.inizio + v.lunghezza;
  }
  // Read to the end, but for the fewer than 12 bytes that close the list.
  if (e.esito ? pos + e.avanzo != std::max<std::uint64_t>(inizio, file.size()) : e.posizioneErrore != pos) std::abort();

  if (file.size() >= mq::kLunghezzaIntestazione) {
    mq::Intestazione h;
    std::copy_n(file.begin(), h.size(), h.begin());
    std::string_view nome;
    std::uint64_t lunghezza = 0;
    const std::uint64_t restanti = file.size() - h.size();
    if (mq::ControllaIntestazione(h, restanti, nome, lunghezza) == mq::ErrorePacchetto::Nessuno &&
        (lunghezza > restanti || nome.empty() || nome.size() > mq::kCampoNome))
      std::abort();
  }
  return 0;
}

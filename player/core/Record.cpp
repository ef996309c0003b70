#include "Record.h"

#include <algorithm>
#include <charconv>

#include "Condivise.h"
#include "Costanti.h"
#include "NewPuzzle.h"

namespace mq {
namespace {

std::string_view Spunta(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Where the name ends and the time begins. The name is 10 characters; files written by earlier
// versions cut it at 10 bytes instead, which differs only when the name holds accented letters.
// Such an entry is told apart by its time: the bytes between the two cuts are then digits, and
// the byte-cut name ends in its blank padding.
std::size_t FineNome(std::string_view voce) {
  std::size_t caratteri = 0;
  for (int i = 0; i < kCaratteriNome && caratteri < voce.size(); ++i) caratteri += LunghezzaCarattere(voce, caratteri);
  const std::size_t byte = std::min<std::size_t>(voce.size(), kCaratteriNome);
  if (caratteri == byte) return byte;
  const std::string_view tra = voce.substr(byte, caratteri - byte);
  const bool cifre = std::all_of(tra.begin(), tra.end(), [](char c) { return c >= '0' && c <= '9'; });
  return cifre && voce[byte - 1] == ' ' ? byte : caratteri;
}

}  // namespace

Record LeggiVoce(std::string_view voce) {
  Record r;
  if (voce == "0") return r;
  r.presente = true;
  const std::size_t fineNome = FineNome(voce);
  r.nome = NomeDieci(voce.substr(0, fineNome));
  std::string_view tempo = Spunta(voce.substr(fineNome));
  if (!tempo.empty() && tempo.front() == '+') tempo.remove_prefix(1);
  long long valore = 0;
  const auto [fine, errore] = std::from_chars(tempo.data(), tempo.data() + tempo.size(), valore);
  if (!tempo.empty() && errore == std::errc{} && fine == tempo.data() + tempo.size()) r.tempo = valore;
  return r;
}

std::string EtichettaRecord(std::string_view voce) {
  const Record r = LeggiVoce(voce);
  if (!r.presente) return std::string(kNessunRecord);
  return std::string(Spunta(r.nome)) + "\n" +
         MinutiSecondi(int(std::clamp<long long>(r.tempo.value_or(0), 0, 1LL << 30) % 3600));
}

bool BatteRecord(std::string_view voce, long long tempo) {
  const Record r = LeggiVoce(voce);
  return !r.presente || !r.tempo || *r.tempo > tempo;
}

std::optional<std::string> NuovaVoce(std::string_view nome, long long tempo) {
  const std::string dieci = NomeDieci(nome);
  if (Spunta(dieci).empty()) return std::nullopt;
  return dieci + std::to_string(tempo);
}

}  // namespace mq

#include "ACapo.h"

#include "Utf8.h"

namespace mq {
namespace {

// The length of the character at the start of `s` (a byte that is no UTF-8 counts as one).
std::size_t Carattere(std::string_view s) {
  char32_t c = 0;
  const std::size_t k = DecodificaUtf8(reinterpret_cast<const unsigned char*>(s.data()), s.size(), c);
  return k ? k : 1;
}

void Riga(std::string_view riga, double larghezza, const std::function<double(std::string_view)>& misura,
          std::vector<std::string_view>& out) {
  const std::size_t prima = out.size();
  while (!riga.empty() && misura(riga) > larghezza) {
    // The longest start that fits, by characters; at least one character.
    std::size_t fine = Carattere(riga);
    for (std::size_t k = fine; k < riga.size(); k += Carattere(riga.substr(k))) {
      const std::size_t dopo = k + Carattere(riga.substr(k));
      if (misura(riga.substr(0, dopo)) > larghezza) break;
      fine = dopo;
    }
    // Broken at the last blank within it, when there is one after the line's start.
    const std::size_t spazio = riga.substr(0, fine + 1).rfind(' ');
    if (spazio != std::string_view::npos && spazio > 0 && fine < riga.size()) {
      out.push_back(riga.substr(0, spazio));
      riga.remove_prefix(spazio + 1);
    } else {
      out.push_back(riga.substr(0, fine));
      riga.remove_prefix(fine);
    }
  }
  if (!riga.empty() || out.size() == prima) out.push_back(riga);
}

}  // namespace

std::vector<std::string_view> ACapo(std::string_view testo, double larghezza,
                                    const std::function<double(std::string_view)>& misura) {
  std::vector<std::string_view> out;
  for (;;) {
    const std::size_t a = testo.find('\n');
    Riga(testo.substr(0, a), larghezza, misura, out);
    if (a == std::string_view::npos) return out;
    testo.remove_prefix(a + 1);
  }
}

}  // namespace mq

#include "PuzzleBas.h"

#include <cstdlib>

namespace mq {

std::string EstraiNomeFile(std::string_view s) {
  const auto i = s.rfind('/');
  return std::string(i == std::string_view::npos ? s : s.substr(i + 1));
}

std::string TogliBarra(std::string_view s) {
  if (!s.empty() && s.back() == '/') s.remove_suffix(1);
  return std::string(s);
}

std::string EstraiEstensione(std::string_view s) {
  const auto i = s.rfind('.');
  return std::string(i == std::string_view::npos ? s : s.substr(i));
}

std::string CartellaTemp() {
  // The old 255-character buffer: a longer folder cannot be named, so there is none.
  constexpr std::size_t kMassimo = 254;
  const char* t = std::getenv("TMPDIR");
  std::string d = (t && *t) ? t : "/tmp";
  if (d.back() != '/') d += '/';
  if (d.size() > kMassimo) return "";
  return d;
}

}  // namespace mq

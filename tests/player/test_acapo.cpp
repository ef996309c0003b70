// A text laid out in lines for a box: its own lines kept, broken at the last blank that fits, a
// word wider than the box broken between characters (never inside a UTF-8 character).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ACapo.h"

namespace {

// Every character one unit wide, whatever its bytes.
double Larghezza(std::string_view s) {
  double n = 0;
  for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

std::vector<std::string> Righe(std::string_view testo, double larghezza) {
  std::vector<std::string> r;
  for (const std::string_view v : mq::ACapo(testo, larghezza, Larghezza)) r.emplace_back(v);
  return r;
}

using V = std::vector<std::string>;

TEST(ACapo, RigheSpaziEParoleLunghe) {
  const struct {
    const char* testo;
    double larghezza;
    V righe;
  } casi[] = {
      {"", 10, {""}},
      {"ciao", 10, {"ciao"}},
      {"uno\n\ndue\n", 10, {"uno", "", "due", ""}},
      {"cara anna ti aspetto", 10, {"cara anna", "ti aspetto"}},
      {"cara anna", 4, {"cara", "anna"}},
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"ab abcdefgh", 4, {"ab", "abcd", "efgh"}},
      {"\xC3\xA0\xC3\xA8\xC3\xAC\xF0\x9F\x8E\x81x", 2, {"\xC3\xA0\xC3\xA8", "\xC3\xAC\xF0\x9F\x8E\x81", "x"}},
      {"&@%s <b>", 3, {"&@%", "s", "<b>"}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.testo);
    EXPECT_EQ(Righe(c.testo, c.larghezza), c.righe);
  }
}

// A box narrower than any character still shows one character a line.
TEST(ACapo, ScatolaStrettissima) { EXPECT_EQ(Righe("abc", 0.5), (V{"a", "b", "c"})); }

}  // namespace

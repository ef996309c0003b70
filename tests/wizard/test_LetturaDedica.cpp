// The giver's message as the wizard takes it: what an edit of a box leaves in it.
#include <gtest/gtest.h>

#include <string>

#include "LetturaDedica.h"

namespace {

TEST(LetturaDedica, UnaModificaLasciaSoloCioCheLeRegoleAmmettono) {
  const struct {
    const char* caso;
    std::string prima, dopo;
    bool aCapo;
    std::size_t massimo;
    std::string atteso;
    std::size_t cursore;
  } casi[] = {
      {"typed", "Cia", "Ciao", true, 500, "Ciao", 4},
      {"typed in the middle", "Co", "Cio", true, 500, "Cio", 2},
      {"a line break", "a", "a\n", true, 500, "a\n", 2},
      {"no line break in the signature", "a", "a\n", false, 40, "a", 1},
      {"a C1 control", "a", "a\xC2\x85", true, 500, "a", 1},
      {"pasted: controls out, CR LF a break", "ab",
       "a\t1\x1E\r\n2\x07"
       "b",
       true, 500, "a1\n2b", 4},
      {"pasted: bytes that are not UTF-8 out", "", "caf\xE9!", true, 500, "caf!", 4},
      // The same first byte: "é" replaced by "è" is one character put in, not a byte.
      {"a character for another", "caf\xC3\xA9", "caf\xC3\xA8", true, 500, "caf\xC3\xA8", 5},
      {"at the limit, nothing more", "abc", "abxc", true, 3, "abc", 2},
      {"pasted past the limit: what fits", "ab",
       "a\xC3\xB2\xC3\xB2\xC3\xB2"
       "b",
       true, 4,
       "a\xC3\xB2\xC3\xB2"
       "b",
       5},
      {"deleted", "abc", "ac", true, 3, "ac", 1},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.caso);
    std::size_t cursore = 99;
    EXPECT_EQ(mq::Digitato(c.prima, c.dopo, c.aCapo, c.massimo, cursore), c.atteso);
    EXPECT_EQ(cursore, c.cursore);
  }
}

TEST(LetturaDedica, LaVoceContaIntestazioneEByte) {
  EXPECT_EQ(mq::LunghezzaVoceDedica({}), 0u);
  EXPECT_EQ(mq::LunghezzaVoceDedica({"Ciao", ""}), 24u);
  EXPECT_EQ(mq::LunghezzaVoceDedica({"Ciao", "Niccol\xC3\xB2"}), 20u + 4 + 1 + 8);
}

}  // namespace

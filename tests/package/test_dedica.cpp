// The giver's message: what may be written, and the entry read back as it was written.
#include <gtest/gtest.h>

#include <string>

#include "Dedica.h"

namespace {

// Builds `n` copies of `s` to reach the length limits: Ripeti("è🎉", 250) is 500 characters, the
// most a text may hold, while 501 copies of "è" are one too many.
std::string Ripeti(std::string_view s, std::size_t n) {
  std::string r;
  for (std::size_t i = 0; i < n; ++i) r += s;
  return r;
}

TEST(Dedica, LeRegoleDelTestoEDellaFirma) {
  using P = mq::ProblemaDedica;
  const struct {
    const char* caso;
    mq::Dedica d;
    P atteso;
  } casi[] = {
      {"nessuna", {"", ""}, P::Nessuno},
      {"una riga", {"Buon compleanno!", ""}, P::Nessuno},
      {"righe e firma", {"Cara Anna,\nbuon viaggio.\n", "Niccolò"}, P::Nessuno},
      {"500 caratteri con emoji", {Ripeti("è🎉", 250), ""}, P::Nessuno},
      {"501 caratteri", {Ripeti("è", 501), ""}, P::DedicaTroppoLunga},
      {"da destra a sinistra", {"שלום עולם مرحبا", "דנה"}, P::Nessuno},
      {"segni che non si interpretano", {"&Ciao %s <script>alert(1)</script>", "&a"}, P::Nessuno},
      {"non UTF-8", {"caf\xE9", ""}, P::DedicaNonUtf8},
      {"UTF-8 troppo lungo", {"\xC0\xAF", ""}, P::DedicaNonUtf8},
      {"tabulazione", {"a\tb", ""}, P::DedicaControllo},
      {"ritorno a capo rimasto", {"a\rb", ""}, P::DedicaControllo},
      {"separatore della firma",
       {"a\x1E"
        "b",
        ""},
       P::DedicaControllo},
      {"C1", {"a\xC2\x85", ""}, P::DedicaControllo},
      {"firma di 40", {"x", Ripeti("ò", 40)}, P::Nessuno},
      {"firma di 41", {"x", Ripeti("ò", 41)}, P::FirmaTroppoLunga},
      {"firma su due righe", {"x", "a\nb"}, P::FirmaControllo},
      {"firma non UTF-8", {"x", "\xFF"}, P::FirmaNonUtf8},
      {"firma senza dedica", {"", "Anna"}, P::FirmaSenzaDedica},
  };
  // Each case goes first through ControllaDedica; only accepted, non-empty ones are then written
  // with VoceDedica and read back.
  for (const auto& c : casi) {
    SCOPED_TRACE(c.caso);
    EXPECT_EQ(mq::ControllaDedica(c.d), c.atteso);
    // An empty message is skipped because its entry is the empty string, which LeggiVoceDedica
    // refuses (see the next test).
    if (c.atteso != P::Nessuno || c.d.Vuota()) continue;
    const std::string voce = mq::VoceDedica(c.d);
    // The entry opens with the text unchanged, and any signature comes after it.
    EXPECT_EQ(voce.substr(0, c.d.testo.size()), c.d.testo);
    mq::Dedica letta;
    ASSERT_TRUE(mq::LeggiVoceDedica(voce, letta));
    EXPECT_EQ(letta, c.d);
  }
  EXPECT_EQ(mq::VoceDedica({"Ciao", ""}), "Ciao");
  // The signature follows a single 0x1E byte; with no signature, no separator is written.
  EXPECT_EQ(mq::VoceDedica({"Ciao", "Anna"}),
            "Ciao\x1E"
            "Anna");
  EXPECT_EQ(mq::VoceDedica({}), "");
}

TEST(Dedica, UnaVoceGuastaNonSiMostra) {
  // Starts non-empty, so each refusal below also shows that the output is cleared.
  mq::Dedica d{"resta?", "x"};
  // Broken entries: empty, a signature with no text, not UTF-8, over 500 characters, and two
  // separators.
  for (const std::string& voce : {std::string(),
                                  std::string("\x1E"
                                              "Anna"),
                                  std::string("caf\xE9"), Ripeti("a", 501),
                                  std::string("a\x1E"
                                              "b\x1E"
                                              "c")}) {
    EXPECT_FALSE(mq::LeggiVoceDedica(voce, d));
    EXPECT_TRUE(d.Vuota());
  }
}

TEST(Dedica, IlTestoDaUnFileODaUnaCasella) {
  // A leading BOM is dropped, and both CR LF and a lone CR become LF.
  EXPECT_EQ(mq::NormalizzaDedica("\xEF\xBB\xBF"
                                 "a\r\nb\rc\n"),
            "a\nb\nc\n");
  // A BOM that is not at the start stays as it is.
  EXPECT_EQ(mq::NormalizzaDedica("a\xEF\xBB\xBF"), "a\xEF\xBB\xBF");
  EXPECT_EQ(mq::ContaCaratteri("è🎉a"), 3u);
  // Invalid UTF-8 gives npos rather than a count.
  EXPECT_EQ(mq::ContaCaratteri("\xFF"), std::string_view::npos);
}

}  // namespace

#pragma once
// The giver's message: a few lines the friend reads once the last tile is in place, with an
// optional signature. The wizard checks and writes it as the package's entry "Dedica.txt"
// after the picture; the player and the web page read it back. A puzzle without a message
// has no such entry.
//
// The entry holds the message as UTF-8 (no BOM), lines ending in LF, and, when there is a
// signature, the byte 0x1E (the record separator, a control character neither text may hold)
// followed by the signature.
#include <cstddef>
#include <string>
#include <string_view>

namespace mq {

inline constexpr std::string_view kNomeDedica = "Dedica.txt";
// At most this many characters (Unicode code points) in the message and in the signature.
inline constexpr std::size_t kMassimoDedica = 500;
inline constexpr std::size_t kMassimoFirma = 40;
inline constexpr char kSeparatoreFirma = '\x1E';

struct Dedica {
  std::string testo;  // UTF-8, lines ending in LF
  std::string firma;  // UTF-8, one line; may be empty
  bool Vuota() const { return testo.empty(); }
  bool operator==(const Dedica&) const = default;
};

// What is wrong with a message or its signature, first found first.
enum class ProblemaDedica {
  Nessuno,
  DedicaNonUtf8,      // not valid UTF-8
  DedicaTroppoLunga,  // more than kMassimoDedica characters
  DedicaControllo,    // a control character other than the line break
  FirmaNonUtf8,
  FirmaTroppoLunga,  // more than kMassimoFirma characters
  FirmaControllo,    // any control character
  FirmaSenzaDedica,  // a signature with no message
};

// The message as it came from a file or a text box: a leading UTF-8 BOM dropped, CR LF and a
// lone CR made LF. Nothing else changes.
std::string NormalizzaDedica(std::string_view testo);

// The number of characters of valid UTF-8 text; npos when it is not valid UTF-8.
std::size_t ContaCaratteri(std::string_view utf8);

// Whether a character may be typed into the message (`aCapo` true) or the signature.
bool CarattereAmmesso(char32_t c, bool aCapo);

ProblemaDedica ControllaDedica(const Dedica& d);

// The entry's bytes for a message that passed ControllaDedica (empty when there is none).
std::string VoceDedica(const Dedica& d);

// The message and signature from the entry's bytes. False, with `out` emptied, when the bytes
// are not what VoceDedica writes (not UTF-8, control characters, too long): such an entry is
// not shown.
bool LeggiVoceDedica(std::string_view voce, Dedica& out);

}  // namespace mq

#pragma once
// The programs' texts in the user's language. Italian is the language the texts are
// written in; a message catalogue (GNU .mo format, compiled from po/<lingua>.po by the
// build and carried inside the program, since a puzzle cannot rely on installed files)
// gives each text in another language. A text the catalogue lacks stays Italian.
#include <cstddef>
#include <span>
#include <string_view>

namespace mq {

// The language a locale setting names: "en" for "en_GB.UTF-8", "" for "C", "POSIX" or "".
std::string_view CodiceLingua(std::string_view impostazione);

// The language the user asks for, as GNU programs read it: the first of LANGUAGE's
// colon-separated list (unless the locale is "C"), LC_ALL, LC_MESSAGES, LANG that is set;
// when none is set, the system's own setting (LinguaDelSistema).
std::string_view LinguaDellUtente();

// The language of the system's own settings where it keeps one apart from the environment
// (Windows: the user's display language, "en" for English (United States)); "" elsewhere.
std::string_view LinguaDelSistema();

// A message catalogue read from the bytes of a .mo file, which must outlive it. A file
// that is not a whole catalogue gives an empty one.
class Catalogo {
 public:
  Catalogo() = default;
  explicit Catalogo(std::span<const unsigned char> mo);
  // The translation of `testo`, or nullptr when the catalogue has none.
  const char* Cerca(std::string_view testo) const;
  std::size_t Voci() const { return voci_; }

 private:
  std::string_view Stringa(std::size_t tabella, std::size_t i) const;
  std::span<const unsigned char> mo_;
  std::size_t voci_ = 0;
  std::size_t originali_ = 0;
  std::size_t traduzioni_ = 0;
  bool grandeIndiano_ = false;
};

// Chooses the language of the texts: `lingua` ("en", "it", "" for the user's own) among the
// catalogues the program carries, found by `trova` from their file names (the bytes of
// "en.mo", or an empty span). Italian, and any language without a catalogue, leave every
// text as written.
using TrovaCatalogo = std::span<const unsigned char> (*)(std::string_view nomeFile);
void ImpostaLingua(TrovaCatalogo trova, std::string_view lingua = {});
// The language now in use: "it" unless a catalogue was chosen.
std::string_view LinguaAttuale();

// `testo` in the language in use. The result lives as long as the program (it is either
// `testo` itself or a string inside the carried catalogue).
const char* Tr(const char* testo);

// Marks a text for the catalogue where it is defined; Tr translates it where it is used.
constexpr const char* N_(const char* testo) { return testo; }

}  // namespace mq

// The puzzle's second form: the same game as one web page, a document that opens in any
// browser with nothing installed. The build assembles the page's template (web/) with the
// game inside it and the wizard carries it; a page is that template with a puzzle's picture
// written into its one place for it, as a data: URL, and the giver's message into its place in
// the page's data (the field "dedica": the base64 of the message's entry, VoceDedica, which can
// neither end the script element nor break the JSON; "" without a message).
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Dedica.h"
#include "Pacchetto.h"
#include "Scrittore.h"

namespace mq {

// The template as this build of the wizard carries it; empty when it carries none.
std::string_view ModelloPagina();

// The page for the picture `immagine` (BMP, JPEG or GIF bytes) from the template `modello`;
// empty when the template has no place for the picture, or none for a message `dedica` holds
// (a template without a place for it takes a puzzle without a message). `lato` is the side of a picture fitted
// to the board (its data: URL says it, as `;lato=N`, so that the page draws the board with all of
// its pixels); 0 for a picture as it is, whose pixels the board shows one for one.
std::string ComponiPagina(std::string_view modello, std::span<const unsigned char> immagine, int lato = 0,
                          const Dedica& dedica = {});

// The JPEG `jpeg` changed in place so that a browser shows the pixels the game shows. The game
// draws the stored pixels as they are; a browser would turn them as an Exif orientation says (an
// APP1 block, Exif or XMP) and change their colours by an ICC profile (an APP2 block). Those
// blocks before the picture's data become comments, which every reader skips: the pixels and the
// length stay the same (so the page's size is known from the picture's). Anything else, a BMP or
// GIF, and whatever follows the first scan, is left as it is.
void NascondiMetadati(std::span<unsigned char> jpeg);

// The length of the page for a picture of `lunghezza` bytes whose first bytes are `inizio`
// (`lato` and `dedica` as for ComponiPagina).
std::uint64_t GrandezzaPagina(std::string_view modello, std::uint64_t lunghezza, std::span<const unsigned char> inizio,
                              int lato = 0, const Dedica& dedica = {});
// The same for the picture file `immagine` (a picture that cannot be read counts as empty).
std::uint64_t GrandezzaPagina(const std::string& immagine, const Dedica& dedica = {});

// The whole run: the picture read and checked (fitted, to a square of up to kLatoPaginaMassimo),
// then the page `pagina` written beside its old self and put in its place only once complete
// (readable by all, as the umask allows).
// A message that breaks the rules of ControllaDedica is refused before anything is written.
Esito CreaPagina(const std::string& immagine, const std::string& pagina, ModoImmagine modo = ModoImmagine::Originale,
                 std::uint64_t limite = kLunghezzaMassima, const Dedica& dedica = {});

}  // namespace mq

// The puzzle's second form: the same game as one web page, a document that opens in any
// browser with nothing installed. The build assembles the page's template (web/) with the
// game inside it and the wizard carries it; a page is that template with a puzzle's picture
// written into its one place for it, as a data: URL.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Pacchetto.h"
#include "Scrittore.h"

namespace mq {

// The template as this build of the wizard carries it; empty when it carries none.
std::string_view ModelloPagina();

// The page for the picture `immagine` (BMP, JPEG or GIF bytes) from the template `modello`;
// empty when the template has no place for the picture.
std::string ComponiPagina(std::string_view modello, std::span<const unsigned char> immagine);

// The length of the page for a picture of `lunghezza` bytes whose first bytes are `inizio`.
std::uint64_t GrandezzaPagina(std::string_view modello, std::uint64_t lunghezza, std::span<const unsigned char> inizio);
// The same for the picture file `immagine` (a picture that cannot be read counts as empty).
std::uint64_t GrandezzaPagina(const std::string& immagine);

// The whole run: the picture read and checked, then the page `pagina` written beside its old
// self and put in its place only once complete (readable by all, as the umask allows).
Esito CreaPagina(const std::string& immagine, const std::string& pagina, ModoImmagine modo = ModoImmagine::Originale,
                 std::uint64_t limite = kLunghezzaMassima);

}  // namespace mq

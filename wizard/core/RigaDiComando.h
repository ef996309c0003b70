// The wizard without its window, for scripts:
//   mosaiquarium --crea IMMAGINE PUZZLE [--web] [--originale] [--dedica FILE [--firma TESTO]]
//   mosaiquarium --help | --version
// writes the puzzle PUZZLE (the name as given, executable) from the picture IMMAGINE with
// the same checks and the same writer as the window, or with --web the same puzzle as the
// web page PUZZLE (a document; ".html" is added to a name without it); prints one line, in
// which every control character of a name is shown as an escape, and returns the exit status:
// 0 written, 1 the puzzle could not be written (nothing is left behind) or the line that
// tells it was could not be printed (the puzzle stays), 2 the command line is wrong. The
// picture is fitted to the board, as the window's check box starts (ModoImmagine::SeServe);
// --originale stores the picture's own bytes. --dedica adds the giver's message from the file
// FILE (UTF-8 text) and --firma its signature (Dedica.h), to the puzzle and to the page alike; a
// message that breaks their rules is refused (status 1) before anything is written.
#pragma once
#include <cstdio>
#include <span>
#include <string_view>

#include "Scrittore.h"

namespace mq {

// True when the arguments ask for the command line rather than the window.
bool ChiedeRigaDiComando(std::span<char* const> argomenti);

// `altro`: the other system's payload the wizard carries, for its option (--windows on Linux,
// --linux on Windows; none: refused).
int EseguiRigaDiComando(std::span<char* const> argomenti, const Carico& carico, std::FILE* uscita, std::FILE* errori,
                        const Carico* altro = nullptr);

}  // namespace mq

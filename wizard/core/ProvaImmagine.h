// Reading a picture the way the player will: the same decoder, linked into the wizard.
#pragma once
#include <cstdint>

#include "Esito.h"

namespace mq {

// Whether the player can show the board's region of the picture that fills `lunghezza`
// bytes from `inizio` of the open file `fd`; a failure says why, in the decoder's words.
// The bytes are read in place (mapped, not copied); the file must not shrink meanwhile, so
// the caller owns it.
Esito ProvaImmagine(int fd, std::uint64_t inizio, std::uint64_t lunghezza);

}  // namespace mq

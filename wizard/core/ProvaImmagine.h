// Reading a picture the way the player will: the same decoder, linked into the wizard.
#pragma once
#include <cstdint>
#include <string>

namespace mq {

// True when the player can show the board's region of the picture that fills `lunghezza`
// bytes from `inizio` of the open file `fd`; otherwise false with the decoder's reason in
// `motivo`. The bytes are read in place (mapped, not copied); the file must not shrink
// meanwhile, so the caller owns it.
bool ProvaImmagine(int fd, std::uint64_t inizio, std::uint64_t lunghezza, std::string& motivo);

}  // namespace mq

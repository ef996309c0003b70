// Reading a picture the way the player will: the same decoder, linked into the wizard.
#pragma once
#include <string>

namespace mq {

// True when the player can show the board's region of the picture `file`; otherwise
// false with the decoder's reason in `motivo`.
bool ProvaImmagine(const std::string& file, std::string& motivo);

}  // namespace mq

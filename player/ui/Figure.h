#pragma once
// The player's PNG artwork, read from the resources compiled into the program.
#include <FL/Fl_PNG_Image.H>

#include <memory>

namespace mq {
// The picture of the resource file with this name; nothing when it is missing or not a PNG.
std::unique_ptr<Fl_PNG_Image> FiguraRisorsa(const char* nome);
}  // namespace mq

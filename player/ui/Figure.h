#pragma once
// The player's artwork, read from the raw pixel files compiled into the program.
#include <FL/Fl_RGB_Image.H>

#include <memory>

namespace mq::giocatore {
// The picture of this artwork ("faccia-facile" for player/resources/faccia-facile.png); nothing when
// the player lacks it.
std::unique_ptr<Fl_RGB_Image> FiguraRisorsa(const char* nome);
}  // namespace mq::giocatore

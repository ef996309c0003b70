#pragma once
// The player's artwork, read from the raw pixel files compiled into the program.
#include <FL/Fl_RGB_Image.H>

#include <memory>
#include <string_view>

namespace mq::giocatore {
// The picture of this artwork ("faccia-facile" for player/resources/faccia-facile.png); nothing when
// the player lacks it.
std::unique_ptr<Fl_RGB_Image> FiguraRisorsa(std::string_view nome);
}  // namespace mq::giocatore

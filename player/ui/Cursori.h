#pragma once
// The player's mouse pointers: 32 by 32 pictures among the resources, with their hot spots.
#include "Palco.h"

class Fl_RGB_Image;
class Fl_Window;

namespace mq::giocatore {

// The player's mouse pointers, as the stage's table numbers them; 0 is the desktop's default arrow.
using mq::kIndice;
using mq::kManoAperta;
using mq::kManoChiusa;

// The picture of pointer 100, 101 or 102 (kept for the life of the program), or nullptr when the
// player lacks it; hot spot in hx, hy.
const Fl_RGB_Image* ImmagineCursore(int cursore, int& hx, int& hy);

// Sets the pointer on a shown window.
void ImpostaCursore(Fl_Window* finestra, int cursore);
// The pointer last set on a shown window.
int CursoreImpostato();

}  // namespace mq::giocatore

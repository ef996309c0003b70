#pragma once
// The player's mouse pointers: 32 by 32 pictures among the resources, with their hot spots.
class Fl_RGB_Image;

namespace mq {

// The picture of pointer 100, 101 or 102 (kept for the life of the program), or nullptr when the
// player lacks it; hot spot in hx, hy.
const Fl_RGB_Image* ImmagineCursore(int cursore, int& hx, int& hy);

}  // namespace mq

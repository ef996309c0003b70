#pragma once
// The player's artwork as raw pixels, so that the player needs no PNG reader: the build turns each
// PNG of player/resources/ into this form (resources/pixel.cpp) and the player reads it back.
//
// A file: "MQPX"; width and height, 16 bits each, little-endian; the bytes a pixel, 3 (red, green,
// blue) or 4 (and alpha); the number n of palette colours, 16 bits, 0 to 256. Then, when n > 0, the
// palette (n colours) and one index a pixel; when n = 0, the pixels themselves. Rows from the top.
#include <span>
#include <vector>

namespace mq {

struct Pixel {
  int w = 0, h = 0, d = 0;
  std::vector<unsigned char> dati;  // w * h * d bytes
};

// The file for w by h pixels of d bytes each; with a palette when there are at most 256 colours.
std::vector<unsigned char> CodificaPixel(int w, int h, int d, std::span<const unsigned char> pixel);
// The pixels of a file; false (and out untouched) when it is not one or is cut short.
bool DecodificaPixel(std::span<const unsigned char> file, Pixel& out);

}  // namespace mq

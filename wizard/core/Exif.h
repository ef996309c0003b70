// The orientation a camera records in a JPEG's Exif block (APP1): how the stored rows must be
// turned for the picture to stand upright.
#pragma once
#include <span>

namespace mq {

// The orientation of the first Exif block of the JPEG `dati`, 1 to 8 as the Exif standard
// numbers them (1: as stored; 2: mirrored left to right; 3: turned half round; 4: mirrored top
// to bottom; 5: mirrored about the falling diagonal; 6: to be turned a quarter clockwise; 7:
// mirrored about the rising diagonal; 8: to be turned a quarter anticlockwise). 1 when the data
// is no JPEG, holds no Exif block or no orientation, or is malformed anywhere on the way: it
// comes from outside, so every offset is checked against the data before it is followed.
int OrientamentoExif(std::span<const unsigned char> dati);

}  // namespace mq

// What a camera records in a JPEG's Exif block (APP1): how the stored rows must be turned for the
// picture to stand upright, and a small copy of the photo.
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

// The small JPEG a camera stores beside the photo in the same Exif block (its IFD1, by
// JPEGInterchangeFormat and JPEGInterchangeFormatLength), stored as the photo is: not yet turned
// by the orientation. Empty when there is none, or when it lies anywhere outside the block or does
// not start as a JPEG. Checked as OrientamentoExif checks; a part of `dati`.
std::span<const unsigned char> MiniaturaExif(std::span<const unsigned char> dati);

}  // namespace mq

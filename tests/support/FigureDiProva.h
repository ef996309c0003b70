#pragma once
// Picture files made by the tests themselves: BMP, JPEG and GIF of a colouring of their choice,
// and the odd kinds the decoders must also read.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Costanti.h"

namespace prova {

using Colorazione = std::function<mq::Colore(int x, int y)>;

// A 24-bit BMP, rows bottom-up as usual or top-down.
std::string Bmp(int w, int h, const Colorazione& c, bool dallAlto = false);
void ScriviBmp(const std::string& path, int w, int h, const Colorazione& c, bool dallAlto = false);
// A palette BMP of `bpp` bits a pixel with the palette given and the pixel bytes as they are, stored
// with the given compression (1 and 2: run-length of 8 and 4 bits).
std::string BmpTavolozza(int bpp, int w, int h, int compressione, const std::vector<mq::Colore>& tavolozza,
                         std::string_view pixel);
void ScriviJpeg(const std::string& path, int w, int h, const Colorazione& c, bool progressivo = false,
                int qualita = 95);
// A progressive JPEG whose brightness is stored at h by v samples for each colour sample (2, 2 is
// 4:2:0), with a restart marker after each row of blocks when `riavvii`.
void ScriviJpegProgressivo(const std::string& path, int w, int h, const Colorazione& c, int campioniH, int campioniV,
                           bool riavvii = false);
// A GIF with a 6x6x6 colour cube palette.
void ScriviGif(const std::string& path, int w, int h, const Colorazione& c, bool interlacciato = false);
// A JPEG of one ink colour (c, m, y, k: 0 none, 255 full), written as CMYK or YCCK, with Adobe's
// marker and its inverted inks or without the marker and the inks as they are.
void ScriviJpegCmyk(const std::string& path, int w, int h, const unsigned char inchiostro[4], bool ycck, bool adobe);
// A grey progressive JPEG with the given number of scans: the DC, then each AC coefficient on its own,
// then refinements of one bit, as far as needed (at most 127).
void ScriviJpegScansioni(const std::string& path, int w, int h, int scansioni);

// A JPEG's APP1 segment holding an Exif block whose first directory has these entries (tag,
// type, count, and a value that fits in two bytes), in big- or little-endian order, the
// directory at `ifd` (8: right after the block's header).
struct VoceExif {
  unsigned etichetta, tipo;
  std::uint32_t quanti;
  unsigned valore;
};
std::vector<unsigned char> SegmentoExif(const std::vector<VoceExif>& voci, bool grande, std::uint32_t ifd = 8);
// The segment with the orientation alone.
std::vector<unsigned char> SegmentoOrientamento(int orientamento, bool grande);
// The segment with the orientation and, as cameras store it, a second directory (IFD1) that places
// the JPEG `miniatura` right after it. `inizio` and `lunghezza`, when given, are written in the
// directory in place of the thumbnail's true place and length.
std::vector<unsigned char> SegmentoMiniatura(int orientamento, const std::vector<unsigned char>& miniatura, bool grande,
                                             std::optional<std::uint32_t> inizio = {},
                                             std::optional<std::uint32_t> lunghezza = {});
// Puts `segmento` right after the start marker of the JPEG file at `path`, where cameras write it.
void InserisciSegmento(const std::string& path, const std::vector<unsigned char>& segmento);

}  // namespace prova

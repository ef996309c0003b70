#pragma once
// Small pictures and folders made by the tests themselves.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Costanti.h"

namespace prova {

using Colorazione = std::function<mq::Colore(int x, int y)>;

// A fresh folder under $TMPDIR (else /tmp), removed by the destructor.
struct Cartella {
  Cartella();
  ~Cartella();
  std::string path;
  std::string operator/(const std::string& nome) const { return path + "/" + nome; }
};

void ScriviJpeg(const std::string& path, int w, int h, const Colorazione& c, bool progressivo = false);
void ScriviBmp(const std::string& path, int w, int h, const Colorazione& c, bool dallAlto = false);
// A GIF with a 6x6x6 colour cube palette.
void ScriviGif(const std::string& path, int w, int h, const Colorazione& c, bool interlacciato = false);
// A JPEG of one ink colour (c, m, y, k: 0 none, 255 full), written as CMYK or YCCK, with Adobe's
// marker and its inverted inks or without the marker and the inks as they are.
void ScriviJpegCmyk(const std::string& path, int w, int h, const unsigned char inchiostro[4], bool ycck, bool adobe);
// A grey progressive JPEG with the given number of scans: the DC, then each AC coefficient on its own,
// then refinements of one bit, as far as needed (at most 127).
void ScriviJpegScansioni(const std::string& path, int w, int h, int scansioni);
void ScriviTesto(const std::string& path, const std::string& contenuto);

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
// Puts `segmento` right after the start marker of the JPEG file at `path`, where cameras write it.
void InserisciSegmento(const std::string& path, const std::vector<unsigned char>& segmento);

}  // namespace prova

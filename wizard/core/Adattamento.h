// Fitting a picture to the board: the picture turned upright, scaled to cover the board's
// square, centred and cut to it, stored as a JPEG. Plain code on bytes, with no window and no
// file: the wizard's window, its command line and the package writer all call it.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Immagine.h"

namespace mq {

// The fitted picture's entry in the puzzle is the picture entry (Pacchetto.h) as a JPEG; how it
// is encoded.
inline constexpr std::string_view kEstensioneAdattata = ".jpg";
inline constexpr int kQualitaAdattata = 92;
// The largest side of the web page's fitted picture: the page draws its board up to three times
// the board's side on a large or dense screen, and the player never more than at its own size.
inline constexpr int kLatoPaginaMassimo = 3 * kLatoTavola;

struct Adattata {
  // The board's square as the board will show it: `jpeg` read back with the player's decoder
  // (only when `lato` is the board's side: no window previews a larger square).
  Immagine tavola;
  // What the puzzle stores: a baseline JPEG of `lato` by `lato` pixels, no chroma subsampling.
  std::vector<unsigned char> jpeg;
  int lato = kLatoTavola;
  // The picture is the board's size and upright already: stored as it is, the board shows it
  // the same, and with no loss.
  bool giaAdatta = false;
};

// Fits the BMP, JPEG or GIF picture `dati`: turned upright by its Exif orientation (a JPEG's
// only), scaled so that it covers the board (its smaller side becomes the board's side; area
// averaging when it shrinks, bilinear when it grows), its middle kept. A large JPEG is decoded
// already reduced (see CaricaIntera). A failure says why (in the user's language) when the
// picture cannot be read whole; the decoders' limits hold.
// The square's side is the board's; with `latoMassimo` larger, it is the picture's smaller side
// up to that (never less than the board's), so that a large screen can show the picture's detail.
Esito AdattaImmagine(std::span<const unsigned char> dati, Adattata& out, int latoMassimo = kLatoTavola);

// The stored picture `src`, whose Exif orientation is `orientamento` (1 to 8; any other value
// counts as 1), turned upright, scaled and cut as AdattaImmagine does to a `lato` by `lato` square.
Immagine Copri(const Immagine& src, int orientamento, int lato);

// The board's square as the Exif thumbnail of the JPEG `dati` (MiniaturaExif) shows it: turned by
// the photo's orientation, scaled and cut as AdattaImmagine does, so that it is a blurred foretaste
// of the fitted board. False when the photo carries no thumbnail the decoder can read.
bool TavolaMiniatura(std::span<const unsigned char> dati, Immagine& tavola);

// What the board shows when the picture `dati` is stored as it is: its top-left region on the
// board's grey. A failure says why the player could not read it.
Esito TavolaOriginale(std::span<const unsigned char> dati, Immagine& tavola);

// The board's picture made `fattore` times smaller for the wizard's preview: each pixel the
// rounded mean of a `fattore` by `fattore` block (the picture's sides are multiples of it).
Immagine Riduci(const Immagine& im, int fattore);

}  // namespace mq

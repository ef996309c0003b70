/*
 * Decodes a pixel resource compiled into the program into an FLTK RGB picture that owns a heap
 * copy of its pixels; a missing or unreadable resource gives nullptr.
 */
#include "Figure.h"

#include <algorithm>
#include <string>

#include "Pixel.h"
#include "Risorse.h"

namespace mq::giocatore {

std::unique_ptr<Fl_RGB_Image> FiguraRisorsa(std::string_view nome) {
  Pixel p;
  if (!DecodificaPixel(risorse::Trova(std::string(nome) + ".pixel"), p)) return nullptr;
  auto* dati = new uchar[p.dati.size()];
  std::copy(p.dati.begin(), p.dati.end(), dati);
  auto f = std::make_unique<Fl_RGB_Image>(dati, p.w, p.h, p.d);
  f->alloc_array = 1;  // the picture owns its pixels
  return f;
}

}  // namespace mq::giocatore

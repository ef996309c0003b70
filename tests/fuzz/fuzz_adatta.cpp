// Fitting a picture to the board, as the wizard does with the picture its user chose: any
// picture the decoders take, of any shape, gives the board's square and a JPEG the player reads.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "Adattamento.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
  mq::Adattata a;
  mq::Esito errore;
  if ((errore = mq::AdattaImmagine(std::span<const unsigned char>(dati, n), a))) {
    if (a.tavola.w != mq::kLatoTavola || a.tavola.h != mq::kLatoTavola || a.jpeg.empty()) std::abort();
  } else if (errore.testo().empty()) {
    std::abort();  // every failure says why
  }
  return 0;
}

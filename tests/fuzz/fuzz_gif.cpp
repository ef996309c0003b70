// The GIF decoder of the stored picture.
#include "Decodifica.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
  DecodificaCome("GIF8", dati, n);
  return 0;
}

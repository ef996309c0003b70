// The Exif orientation reader on whatever follows a JPEG's start marker.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Exif.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
  std::vector<unsigned char> file(dati, dati + n);
  if (file.size() < 2) file.resize(2);
  file[0] = 0xFF, file[1] = 0xD8;
  const int o = mq::OrientamentoExif(file);
  if (o < 1 || o > 8) std::abort();
  return 0;
}

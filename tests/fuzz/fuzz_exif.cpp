// The Exif readers, the orientation and the thumbnail, on whatever follows a JPEG's start marker.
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
  // The thumbnail is a part of the data, and starts as a JPEG.
  const auto m = mq::MiniaturaExif(file);
  if (!m.empty() && (m.data() < file.data() || m.data() + m.size() > file.data() + file.size() || m.size() < 2 ||
                     m[0] != 0xFF || m[1] != 0xD8))
    std::abort();
  return 0;
}

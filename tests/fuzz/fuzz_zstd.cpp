// The zstd frame reader the stub expands entries with, over zstd's decoder built as the stub
// builds it. Whatever the bytes, it reads nothing past the entry and writes nothing past the
// declared size; what it accepts, the system's libzstd reads as the very same content.
// The input is an entry's data, expanded as the stub expands it.
#define ZSTD_STATIC_LINKING_ONLY  // ZSTD_getFrameHeader
#include <zstd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Pacchetto.h"
#include "Zstd.h"

namespace {

struct Canale {
  const std::uint8_t* dati;
  std::size_t resto;
  std::vector<unsigned char> scritto;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
  Canale c{dati, n, {}};
  const mq::CanaleZstd canale{&c,
                              [](void* p, unsigned char* buf, std::size_t k) {
                                auto& c = *static_cast<Canale*>(p);
                                if (k > c.resto) std::abort();  // never asked past the entry
                                std::memcpy(buf, c.dati, k);
                                c.dati += k;
                                c.resto -= k;
                                return true;
                              },
                              [](void* p, const unsigned char* buf, std::size_t k) {
                                auto& c = *static_cast<Canale*>(p);
                                if (k > mq::MemoriaZstd::kUscita) std::abort();
                                c.scritto.insert(c.scritto.end(), buf, buf + k);
                                return true;
                              }};
  static mq::MemoriaZstd memoria;  // as the stub keeps it: one, used again and again
  std::uint64_t espansi = 0;
  const mq::ErroreZstd e = mq::EspandiZstd(n, canale, memoria, espansi);
  if (e == mq::ErroreZstd::Lettura || e == mq::ErroreZstd::Scrittura) std::abort();
  // Something was written only under a valid header, within its declared size and window.
  if (!c.scritto.empty()) {
    ZSTD_frameHeader h;
    if (ZSTD_getFrameHeader(&h, dati, n) != 0 || c.scritto.size() > h.frameContentSize ||
        h.frameContentSize > mq::kLunghezzaMassima || h.windowSize > (std::uint64_t{1} << mq::kFinestraLogZstd))
      std::abort();
  }
  if (e != mq::ErroreZstd::Nessuno) return 0;
  if (c.resto != 0 || espansi != c.scritto.size()) std::abort();
  std::vector<unsigned char> atteso(c.scritto.size() + 1);
  const std::size_t r = ZSTD_decompress(atteso.data(), atteso.size(), dati, n);
  if (ZSTD_isError(r) || r != c.scritto.size() || !std::equal(c.scritto.begin(), c.scritto.end(), atteso.begin()))
    std::abort();
  return 0;
}

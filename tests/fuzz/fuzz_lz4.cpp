// The LZ4 frame decoder the stub expands entries with. Whatever the bytes, it reads nothing
// past the entry and writes nothing past a block or past the declared size; what it
// accepts, liblz4 reads as the very same content.
//   first byte odd:  the rest is an entry's data, expanded as the stub expands it
//   first byte even: the next two bytes give the room for one block, the rest is the block
#include <lz4frame.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "Lz4.h"
#include "Pacchetto.h"

namespace {

// The content as liblz4 reads it, or nothing when it refuses the frame.
bool Liblz4(const std::uint8_t* dati, std::size_t n, std::vector<unsigned char>& out) {
  LZ4F_dctx* d = nullptr;
  if (LZ4F_isError(LZ4F_createDecompressionContext(&d, LZ4F_VERSION))) std::abort();
  std::vector<unsigned char> pezzo(256 * 1024);
  bool fine = false;
  while (!fine) {
    std::size_t letti = n, scritti = pezzo.size();
    const std::size_t r = LZ4F_decompress(d, pezzo.data(), &scritti, dati, &letti, nullptr);
    if (LZ4F_isError(r)) break;
    out.insert(out.end(), pezzo.begin(), pezzo.begin() + static_cast<std::ptrdiff_t>(scritti));
    dati += letti;
    n -= letti;
    fine = r == 0;
    if (!fine && letti == 0 && scritti == 0) break;
  }
  LZ4F_freeDecompressionContext(d);
  return fine;
}

struct Canale {
  const std::uint8_t* dati;
  std::size_t resto;
  std::vector<unsigned char> scritto;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
  if (n < 3) return 0;
  if ((dati[0] & 1) == 0) {
    // Exactly the room given, so the sanitizer sees any byte written past it.
    const std::size_t spazio = (dati[1] | static_cast<std::size_t>(dati[2]) << 8) % (mq::kBloccoLz4 + 1);
    std::unique_ptr<unsigned char[]> out(new unsigned char[spazio + 1]);
    std::size_t prodotti = 0;
    const std::vector<unsigned char> blocco(dati + 3, dati + n);  // exactly its bytes, likewise
    if (mq::DecodificaBloccoLz4(blocco.data(), blocco.size(), out.get(), spazio, prodotti) == mq::ErroreLz4::Nessuno &&
        prodotti > spazio)
      std::abort();
    return 0;
  }

  Canale c{dati + 1, n - 1, {}};
  const mq::CanaleLz4 canale{&c,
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
                               if (k > mq::MemoriaLz4::kUscita) std::abort();
                               c.scritto.insert(c.scritto.end(), buf, buf + k);
                               return true;
                             }};
  static mq::MemoriaLz4 memoria;  // as the stub keeps it: one, used again and again
  std::uint64_t espansi = 0;
  const mq::ErroreLz4 e = mq::EspandiLz4(n - 1, canale, memoria, espansi);
  if (e == mq::ErroreLz4::Lettura || e == mq::ErroreLz4::Scrittura) std::abort();
  // Something was written only under a valid header, which declares the size at byte 6.
  if (!c.scritto.empty()) {
    std::uint64_t dichiarata = 0;
    for (int i = 7; i >= 0; --i) dichiarata = dichiarata << 8 | dati[1 + 6 + i];
    if (c.scritto.size() > dichiarata || dichiarata > mq::kLunghezzaMassima) std::abort();
  }
  if (e != mq::ErroreLz4::Nessuno) return 0;
  if (c.resto != 0 || espansi != c.scritto.size()) std::abort();
  std::vector<unsigned char> atteso;
  if (!Liblz4(dati + 1, n - 1, atteso) || atteso != c.scritto) std::abort();
  return 0;
}

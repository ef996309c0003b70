#pragma once
// The bytes of a stored picture, in a file or in memory, as the decoders read them, and the
// decoders themselves (Bmp.cpp, Jpeg.cpp, Gif.cpp), which CaricaRegione chooses among by the
// picture's first bytes. The decoders never hand the file itself to a library, so nothing but
// CaricaRegione opens or closes it.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <span>

#include "Esito.h"
#include "Immagine.h"

namespace mq {

// The picture's bytes, read at any position.
class Sorgente {
 public:
  explicit Sorgente(int fd) : fd_(fd) {}
  explicit Sorgente(std::span<const unsigned char> dati) : dati_(dati) {}

  // Up to n bytes from pos; how many were read (fewer only at the end of the data or on an error).
  std::size_t Leggi(void* buf, std::size_t n, std::uint64_t pos) const;
  bool LeggiTutto(void* buf, std::size_t n, std::uint64_t pos) const { return Leggi(buf, n, pos) == n; }
  // The bytes, when they are in memory; empty for a file.
  std::span<const unsigned char> InMemoria() const { return fd_ < 0 ? dati_ : std::span<const unsigned char>(); }

 private:
  int fd_ = -1;
  std::span<const unsigned char> dati_;
};

// Reads a Sorgente from front to back a block at a time.
class Flusso {
 public:
  Flusso(const Sorgente& s, std::uint64_t pos) : s_(s), pos_(pos) {}
  // The next byte, or -1 at the end of the data.
  int Byte() {
    if (i_ == n_) {
      n_ = s_.Leggi(buf_, sizeof buf_, pos_), i_ = 0;
      pos_ += n_;
      if (n_ == 0) return -1;
    }
    return buf_[i_++];
  }

 private:
  const Sorgente& s_;
  std::uint64_t pos_;
  unsigned char buf_[65536];
  std::size_t i_ = 0, n_ = 0;
};

// Little-endian numbers, as BMP and GIF files hold them.
inline std::uint32_t U32(const unsigned char* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
inline std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Each decoder reads the top-left region of at most maxW by maxH pixels into `out`, as
// CaricaRegione says; a failure says why. None makes a region of more than kPixelMassimi
// pixels. The JPEG decoder reads the picture reduced as CaricaIntera says when `latoMinimo`
// is above 0, and refuses a picture whose whole-image buffers would exceed `memoria` bytes.
Esito LeggiBmp(const Sorgente& s, int maxW, int maxH, Immagine& out);
Esito LeggiJpeg(const Sorgente& s, int maxW, int maxH, Immagine& out, int latoMinimo, long memoria);
Esito LeggiGif(const Sorgente& s, int maxW, int maxH, Immagine& out);

}  // namespace mq

#pragma once
// Expanding an entry stored as a zstd frame. An entry whose data begin with the frame's
// magic number (which no program or picture begins with) holds the file compressed; the
// stub expands it as it writes it, and the wizard checks the payload's the same way.
//
// The decoding is zstd's own (its lib/common and lib/decompress, from the pinned source:
// cmake/Zstd.cmake). Around it, only what the packaging step writes is accepted: one frame
// with its content size declared (at most the format's 99,999,999 bytes), a window of at
// most 8 MiB, no dictionary. Every length is checked before it is used: nothing is read
// past the entry, nothing is written past the declared size. No allocation and no
// exceptions: the caller supplies the memory, so the stub links this unit as it is, and a
// failure is an ErroreZstd (ContenutoVoce, above the stub, turns it into an Esito).
#include <cstddef>
#include <cstdint>

namespace mq {

inline constexpr std::uint32_t kMagiaZstd = 0xFD2FB528;
// The largest window a frame may ask for, as a power of two: 8 MiB, the most any of zstd's
// levels uses (the packaging step asks for 128 KiB).
inline constexpr unsigned kFinestraLogZstd = 23;

// True when the first bytes of an entry's data are the frame's magic number.
bool InizioZstd(const unsigned char* dati, std::size_t n);

// Why an entry cannot be expanded.
enum class ErroreZstd {
  Nessuno,
  Lettura,         // the channel could not read (its own reason, e.g. errno)
  Scrittura,       // the channel could not write
  Intestazione,    // not a valid frame header
  NonSupportata,   // a valid frame of a kind not written here (a dictionary, a skippable frame)
  SenzaLunghezza,  // the frame does not declare its content size
  TroppoGrande,    // the declared size is over the format's limit for an entry
  Finestra,        // the frame asks for a window over 8 MiB
  Danneggiata,     // the compressed data do not decode, or not to the declared size
  PiuLunga,        // the content runs past its declared size
  Troncata,        // the entry ends inside the frame
  Checksum,        // the content does not match the frame's checksum
  DatiDopoLaFine,  // the entry goes on after the frame's end
};

// A short Italian description of the error, for the stub's messages.
const char* DescriviErrore(ErroreZstd e);

// Where the frame's bytes come from and where the expanded bytes go. `leggi` reads
// exactly the next n bytes of the entry; `scrivi` takes n expanded bytes. Each returns
// false on a failure of its own, whose reason the caller keeps.
struct CanaleZstd {
  void* contesto;
  bool (*leggi)(void* contesto, unsigned char* buf, std::size_t n);
  bool (*scrivi)(void* contesto, const unsigned char* buf, std::size_t n);
};

// The memory an expansion works in: the decoder with its window (zstd's own estimate for
// an 8 MiB window, rounded up), compressed bytes read ahead, and expanded bytes gathered
// so that they are written in large pieces. About 9 MiB, of which a frame touches only
// what its window needs; the stub keeps one in static storage.
struct MemoriaZstd {
  static constexpr std::size_t kContesto = (std::size_t{1} << kFinestraLogZstd) + 640 * 1024;
  static constexpr std::size_t kIngresso = 64 * 1024;
  static constexpr std::size_t kUscita = 128 * 1024;
  alignas(64) unsigned char contesto[kContesto];
  unsigned char ingresso[kIngresso];
  unsigned char uscita[kUscita];
};

// Expands the frame that makes up the whole `lunghezza` bytes of an entry, reading it
// and writing the content through `canale`. Reads never go past `lunghezza`; at most the
// declared size is written. On success `espansi` is the content's length. On failure
// the bytes already written are to be thrown away: the content is known good only at
// the end, once its length and checksum have been checked.
ErroreZstd EspandiZstd(std::uint64_t lunghezza, const CanaleZstd& canale, MemoriaZstd& memoria, std::uint64_t& espansi);

}  // namespace mq

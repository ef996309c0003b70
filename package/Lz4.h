#pragma once
// Expanding an entry stored as an LZ4 frame. An entry whose data begin with the frame's
// magic number (which no program or picture begins with) holds the file compressed; the
// stub expands it as it writes it, and the wizard checks the payload's the same way.
//
// Only what the packaging step writes is accepted: 64 KiB independent blocks, the content
// size declared (at most the format's 99,999,999 bytes), no dictionary. Block checksums
// and the content checksum are checked when present. Every length is checked before it is
// used: nothing is read past the entry, nothing is written past a block or past the
// declared size. No allocation and no exceptions: the caller supplies the memory, so the
// stub links this unit as it is, and a failure is an ErroreLz4 (ContenutoVoce, above the
// stub, turns it into an Esito).
#include <cstddef>
#include <cstdint>

namespace mq {

inline constexpr std::uint32_t kMagiaLz4 = 0x184D2204;
inline constexpr std::size_t kBloccoLz4 = 64 * 1024;

// True when the first bytes of an entry's data are the frame's magic number.
bool InizioLz4(const unsigned char* dati, std::size_t n);

// Why an entry cannot be expanded.
enum class ErroreLz4 {
  Nessuno,
  Lettura,             // the channel could not read (its own reason, e.g. errno)
  Scrittura,           // the channel could not write
  Intestazione,        // not a valid frame header, or its checksum does not match
  NonSupportata,       // a valid frame of a kind not written here (dictionary, linked or larger blocks)
  SenzaLunghezza,      // the frame does not declare its content size
  TroppoGrande,        // the declared size is over the format's limit for an entry
  BloccoTroppoGrande,  // a block is, or expands to, more than the block size
  BloccoDanneggiato,   // a compressed block does not decode
  ChecksumBlocco,      // a block does not match its checksum
  PiuLunga,            // the content runs past its declared size
  PiuCorta,            // the content ends before its declared size
  Troncata,            // the entry ends inside the frame
  Checksum,            // the content does not match the frame's checksum
  DatiDopoLaFine,      // the entry goes on after the frame's end
};

// A short Italian description of the error, for the stub's messages.
const char* DescriviErrore(ErroreLz4 e);

// xxHash32 with seed 0, fed in pieces of any length.
class Xxh32 {
 public:
  Xxh32();
  void Aggiungi(const unsigned char* p, std::size_t n);
  std::uint32_t Valore() const;

 private:
  std::uint32_t v_[4];
  unsigned char resto_[16];
  std::size_t nResto_ = 0;
  std::uint64_t totale_ = 0;
};

// Decodes one compressed block `in` (n bytes) into `out`, which has room for `spazio`
// bytes. Sets `prodotti`. BloccoTroppoGrande when the block needs more than `spazio`;
// BloccoDanneggiato when it is malformed (a sequence cut short, an offset before the
// block's start or of 0).
ErroreLz4 DecodificaBloccoLz4(const unsigned char* in, std::size_t n, unsigned char* out, std::size_t spazio,
                              std::size_t& prodotti);

// Where the frame's bytes come from and where the expanded bytes go. `leggi` reads
// exactly the next n bytes of the entry; `scrivi` takes n expanded bytes. Each returns
// false on a failure of its own, whose reason the caller keeps.
struct CanaleLz4 {
  void* contesto;
  bool (*leggi)(void* contesto, unsigned char* buf, std::size_t n);
  bool (*scrivi)(void* contesto, const unsigned char* buf, std::size_t n);
};

// The memory an expansion works in: one compressed block, and expanded bytes gathered so
// that they are written in large pieces. 320 KiB; the stub keeps one in static storage.
struct MemoriaLz4 {
  static constexpr std::size_t kUscita = 4 * kBloccoLz4;
  unsigned char blocco[kBloccoLz4];
  unsigned char uscita[kUscita];
};

// Expands the frame that makes up the whole `lunghezza` bytes of an entry, reading it
// and writing the content through `canale`. Reads never go past `lunghezza`; at most the
// declared size is written. On success `espansi` is the content's length. On failure
// the bytes already written are to be thrown away: the content is known good only at
// the end, once its length and checksum have been checked.
ErroreLz4 EspandiLz4(std::uint64_t lunghezza, const CanaleLz4& canale, MemoriaLz4& memoria, std::uint64_t& espansi);

}  // namespace mq

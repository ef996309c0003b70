#pragma once
// LZ4 frames for tests, made with liblz4 (as the packaging step makes them) or assembled
// by hand behind a header liblz4 wrote, to damage them in one chosen way.
#include <lz4frame.h>
#include <lz4hc.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace prova {

struct OpzioniCornice {
  bool checksumBlocchi = false;
  bool checksumContenuto = true;
  bool lunghezza = true;  // the content size in the header
  LZ4F_blockMode_t modo = LZ4F_blockIndependent;
  LZ4F_blockSizeID_t blocco = LZ4F_max64KB;
};

inline LZ4F_preferences_t Preferenze(const OpzioniCornice& o, std::uint64_t lunghezza) {
  LZ4F_preferences_t p;
  std::memset(&p, 0, sizeof p);
  p.frameInfo.blockSizeID = o.blocco;
  p.frameInfo.blockMode = o.modo;
  p.frameInfo.blockChecksumFlag = o.checksumBlocchi ? LZ4F_blockChecksumEnabled : LZ4F_noBlockChecksum;
  p.frameInfo.contentChecksumFlag = o.checksumContenuto ? LZ4F_contentChecksumEnabled : LZ4F_noContentChecksum;
  p.frameInfo.contentSize = o.lunghezza ? lunghezza : 0;
  p.compressionLevel = LZ4HC_CLEVEL_MAX;
  return p;
}

// A whole frame of `dati`.
inline std::string Cornice(const std::string& dati, const OpzioniCornice& o = {}) {
  const LZ4F_preferences_t p = Preferenze(o, dati.size());
  std::string out(LZ4F_compressFrameBound(dati.size(), &p), '\0');
  const std::size_t n = LZ4F_compressFrame(out.data(), out.size(), dati.data(), dati.size(), &p);
  if (LZ4F_isError(n)) throw std::runtime_error(LZ4F_getErrorName(n));
  out.resize(n);
  return out;
}

// Only the header of a frame declaring `lunghezza` bytes of content.
inline std::string IntestazioneCornice(std::uint64_t lunghezza, const OpzioniCornice& o = {}) {
  LZ4F_cctx* c = nullptr;
  if (LZ4F_isError(LZ4F_createCompressionContext(&c, LZ4F_VERSION))) throw std::runtime_error("LZ4F context");
  const LZ4F_preferences_t p = Preferenze(o, lunghezza);
  std::string out(LZ4F_HEADER_SIZE_MAX, '\0');
  const std::size_t n = LZ4F_compressBegin(c, out.data(), out.size(), &p);
  LZ4F_freeCompressionContext(c);
  if (LZ4F_isError(n)) throw std::runtime_error(LZ4F_getErrorName(n));
  out.resize(n);
  return out;
}

// A 32-bit little-endian word: a block's size (top bit for a block stored as it is), the
// end mark (0), a checksum.
inline std::string Parola(std::uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}

}  // namespace prova

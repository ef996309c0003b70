#pragma once
// zstd frames for tests, made with Debian's libzstd (as the packaging step makes them) or
// assembled by hand, a header and blocks, to damage them in one chosen way.
#include <zstd.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace prova {

struct OpzioniCornice {
  int livello = 19;
  bool checksum = true;
  bool lunghezza = true;  // the content size in the header
  int finestraLog = 0;    // 0: the level's own window (no larger than the content)
};

// A whole frame of `dati`.
inline std::string Cornice(const std::string& dati, const OpzioniCornice& o = {}) {
  ZSTD_CCtx* c = ZSTD_createCCtx();
  if (c == nullptr) throw std::runtime_error("ZSTD_createCCtx");
  std::size_t r = ZSTD_CCtx_setParameter(c, ZSTD_c_compressionLevel, o.livello);
  if (!ZSTD_isError(r)) r = ZSTD_CCtx_setParameter(c, ZSTD_c_checksumFlag, o.checksum);
  if (!ZSTD_isError(r)) r = ZSTD_CCtx_setParameter(c, ZSTD_c_contentSizeFlag, o.lunghezza);
  if (!ZSTD_isError(r)) r = ZSTD_CCtx_setParameter(c, ZSTD_c_windowLog, o.finestraLog);
  std::string out(ZSTD_compressBound(dati.size()), '\0');
  if (!ZSTD_isError(r) && o.lunghezza) {
    r = ZSTD_compress2(c, out.data(), out.size(), dati.data(), dati.size());
  } else if (!ZSTD_isError(r)) {
    // Streamed, so that the size is not known when the header is written.
    ZSTD_inBuffer in{dati.data(), dati.size(), 0};
    ZSTD_outBuffer uscita{out.data(), out.size(), 0};
    r = ZSTD_compressStream2(c, &uscita, &in, ZSTD_e_end);
    if (r == 0) r = uscita.pos;
  }
  ZSTD_freeCCtx(c);
  if (ZSTD_isError(r)) throw std::runtime_error(ZSTD_getErrorName(r));
  out.resize(r);
  return out;
}

// A little-endian number of `n` bytes.
inline std::string Le(std::uint64_t v, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>(v >> (8 * i));
  return s;
}

// Only the header of a frame declaring `lunghezza` bytes of content: one segment (its window
// the content size) when `finestraLog` is 0, else with that window; no checksum.
inline std::string IntestazioneCornice(std::uint64_t lunghezza, int finestraLog = 0) {
  const bool segmento = finestraLog == 0;
  std::string h = Le(0xFD2FB528, 4);
  h += static_cast<char>(3 << 6 | (segmento ? 1 << 5 : 0));  // an 8-byte content size
  if (!segmento) h += static_cast<char>((finestraLog - 10) << 3);
  return h + Le(lunghezza, 8);
}

// A block stored as it is, or one byte repeated `n` times; `ultimo` marks the frame's last.
inline std::string Blocco(const std::string& dati, bool ultimo) {
  return Le(static_cast<std::uint32_t>(dati.size()) << 3 | (ultimo ? 1 : 0), 3) + dati;
}
inline std::string BloccoRipetuto(char c, std::uint32_t n, bool ultimo) {
  return Le(n << 3 | 1 << 1 | (ultimo ? 1 : 0), 3) + c;
}

}  // namespace prova

// A zstd frame as the packaging step writes it: the frame header (magic number, the frame
// descriptor, the window descriptor or a single segment, the content size), blocks, and the
// content's checksum. The header is read and checked here before the decoder is started, so
// that a frame of a kind never written is refused for what it is; then zstd's streaming
// decoder, placed in the caller's memory and told the largest window, expands the rest in
// pieces.
#include "Zstd.h"

#define ZSTD_STATIC_LINKING_ONLY
#include <zstd.h>
#include <zstd_errors.h>

#include <cstring>

#include "Pacchetto.h"

namespace mq {

bool InizioZstd(const unsigned char* dati, std::size_t n) {
  return n >= 4 && (dati[0] | dati[1] << 8 | dati[2] << 16 | static_cast<std::uint32_t>(dati[3]) << 24) == kMagiaZstd;
}

const char* DescriviErrore(ErroreZstd e) {
  switch (e) {
    case ErroreZstd::Nessuno:
      return "nessun errore";
    case ErroreZstd::Lettura:
      return "lettura non riuscita";
    case ErroreZstd::Scrittura:
      return "scrittura non riuscita";
    case ErroreZstd::Intestazione:
      return "l'intestazione dei dati compressi non è valida";
    case ErroreZstd::NonSupportata:
      return "i dati sono compressi in un modo non previsto";
    case ErroreZstd::SenzaLunghezza:
      return "i dati compressi non dichiarano la loro lunghezza";
    case ErroreZstd::TroppoGrande:
      return "i dati compressi dichiarano più di 99.999.999 byte";
    case ErroreZstd::Finestra:
      return "i dati compressi chiedono una finestra di più di 8 MiB";
    case ErroreZstd::Danneggiata:
      return "i dati compressi sono danneggiati";
    case ErroreZstd::PiuLunga:
      return "i dati espansi superano la lunghezza dichiarata";
    case ErroreZstd::Troncata:
      return "i dati compressi sono troncati";
    case ErroreZstd::Checksum:
      return "i dati espansi non corrispondono alla somma di controllo";
    case ErroreZstd::DatiDopoLaFine:
      return "la voce continua dopo la fine dei dati compressi";
  }
  return "errore sconosciuto";
}

namespace {

// What the decoder's error means for the entry. A block that expands past the room left by
// the declared size is refused by the decoder as too large for its output; a content that
// ends short of the declared size, or any other fault of the data, as corruption.
ErroreZstd DaZstd(std::size_t r) {
  switch (ZSTD_getErrorCode(r)) {
    case ZSTD_error_checksum_wrong:
      return ErroreZstd::Checksum;
    case ZSTD_error_dstSize_tooSmall:
      return ErroreZstd::PiuLunga;
    case ZSTD_error_frameParameter_windowTooLarge:
      return ErroreZstd::Finestra;
    default:
      return ErroreZstd::Danneggiata;
  }
}

}  // namespace

ErroreZstd EspandiZstd(std::uint64_t lunghezza, const CanaleZstd& canale, MemoriaZstd& memoria,
                       std::uint64_t& espansi) {
  espansi = 0;
  std::uint64_t resto = lunghezza;
  // Reads the next piece of the entry into memoria.ingresso: Troncata once the entry is over.
  ZSTD_inBuffer in{memoria.ingresso, 0, 0};
  const auto leggi = [&] {
    const std::size_t k = resto < MemoriaZstd::kIngresso ? static_cast<std::size_t>(resto) : MemoriaZstd::kIngresso;
    if (k == 0) return ErroreZstd::Troncata;
    if (!canale.leggi(canale.contesto, memoria.ingresso, k)) return ErroreZstd::Lettura;
    resto -= k;
    in = {memoria.ingresso, k, 0};
    return ErroreZstd::Nessuno;
  };
#define MQ_PROVA(x)                                                      \
  do {                                                                   \
    if (const ErroreZstd e_ = (x); e_ != ErroreZstd::Nessuno) return e_; \
  } while (0)

  // The header, whole in the first piece unless the entry is shorter than it.
  MQ_PROVA(leggi());
  ZSTD_frameHeader h;
  const std::size_t r = ZSTD_getFrameHeader(&h, in.src, in.size);
  if (ZSTD_isError(r)) return ErroreZstd::Intestazione;
  if (r > 0) return ErroreZstd::Troncata;
  if (h.frameType != ZSTD_frame || h.dictID != 0) return ErroreZstd::NonSupportata;
  if (h.frameContentSize == ZSTD_CONTENTSIZE_UNKNOWN) return ErroreZstd::SenzaLunghezza;
  if (h.frameContentSize > kLunghezzaMassima) return ErroreZstd::TroppoGrande;
  if (h.windowSize > (std::uint64_t{1} << kFinestraLogZstd)) return ErroreZstd::Finestra;
  const std::uint64_t dichiarata = h.frameContentSize;

  ZSTD_DStream* d = ZSTD_initStaticDStream(memoria.contesto, sizeof memoria.contesto);
  if (d == nullptr || ZSTD_isError(ZSTD_DCtx_setParameter(d, ZSTD_d_windowLogMax, kFinestraLogZstd)))
    return ErroreZstd::NonSupportata;
  for (;;) {
    ZSTD_outBuffer out{memoria.uscita, sizeof memoria.uscita, 0};
    const std::size_t fatto = ZSTD_decompressStream(d, &out, &in);
    if (ZSTD_isError(fatto)) return DaZstd(fatto);
    if (out.pos > dichiarata - espansi) return ErroreZstd::PiuLunga;
    if (out.pos > 0 && !canale.scrivi(canale.contesto, memoria.uscita, out.pos)) return ErroreZstd::Scrittura;
    espansi += out.pos;
    if (fatto == 0) break;  // the frame's end, its checksum checked
    // More of the entry once this piece is used up; a filled output may still have more to give.
    if (in.pos == in.size && out.pos < out.size) MQ_PROVA(leggi());
  }
  if (espansi != dichiarata) return ErroreZstd::Danneggiata;  // as the decoder checks it too
  if (in.pos != in.size || resto != 0) return ErroreZstd::DatiDopoLaFine;
  return ErroreZstd::Nessuno;
#undef MQ_PROVA
}

}  // namespace mq

// JPEG: libjpeg-turbo decodes only the columns and rows of the region.
#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "Lingua.h"
#include "Sorgente.h"

extern "C" {
#include <jerror.h>
#include <jpeglib.h>
}

namespace mq {

namespace {

struct ErroreJpeg {
  jpeg_error_mgr pub;
  std::jmp_buf salto;
  const char* motivo;
};

[[noreturn]] void AbbandonaJpeg(j_common_ptr cinfo, const char* motivo) {
  auto* e = reinterpret_cast<ErroreJpeg*>(cinfo->err);
  e->motivo = motivo;
  std::longjmp(e->salto, 1);
}

// What a libjpeg failure means for the user (libjpeg's own texts are English and technical).
const char* TestoJpeg(int codice) {
  switch (codice) {
    case JERR_NO_SOI:
      return Tr("non è un file JPEG");
    case JERR_INPUT_EMPTY:
    case JERR_INPUT_EOF:
    case JWRN_JPEG_EOF:
      return Tr("JPEG troncato");
    // With no backing store, libjpeg fails this way when the whole picture would exceed the reader's memory.
    case JERR_NO_BACKING_STORE:
    case JERR_OUT_OF_MEMORY:
      return Tr("JPEG troppo grande per la memoria");
    case JERR_IMAGE_TOO_BIG:
    case JERR_WIDTH_OVERFLOW:
      return Tr("JPEG troppo grande");
    case JERR_ARITH_NOTIMPL:
    case JERR_BAD_PRECISION:
    case JERR_CCIR601_NOTIMPL:
    case JERR_CONVERSION_NOTIMPL:
    case JERR_NOT_COMPILED:
      return Tr("tipo di JPEG non supportato");
    default:
      return Tr("JPEG non valido");
  }
}

void UscitaJpeg(j_common_ptr cinfo) { AbbandonaJpeg(cinfo, TestoJpeg(cinfo->err->msg_code)); }
// Warnings pass, but a file that ends before the rows we need is not a picture we can show.
void AvvisoJpeg(j_common_ptr cinfo, int livello) {
  if (livello < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) UscitaJpeg(cinfo);
}
// Called between the steps of reading the scans of a multi-scan file.
void ProgressoJpeg(j_common_ptr cinfo) {
  if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMassimoScansioniJpeg)
    AbbandonaJpeg(cinfo, Tr("JPEG con troppe scansioni"));
}

// libjpeg reads the picture through this, a block at a time; a skip past what is buffered moves on
// without reading.
struct SorgenteJpeg {
  jpeg_source_mgr pub;
  const Sorgente* s;
  std::uint64_t pos;
  JOCTET buf[16384];
};

void InizioJpeg(j_decompress_ptr) {}
boolean RiempiJpeg(j_decompress_ptr cinfo) {
  auto* sj = reinterpret_cast<SorgenteJpeg*>(cinfo->src);
  std::size_t n = sj->s->Leggi(sj->buf, sizeof sj->buf, sj->pos);
  sj->pos += n;
  if (n == 0) {  // the file ends early: AvvisoJpeg turns the warning into a failure
    WARNMS(cinfo, JWRN_JPEG_EOF);
    sj->buf[0] = 0xFF, sj->buf[1] = JPEG_EOI, n = 2;
  }
  sj->pub.next_input_byte = sj->buf;
  sj->pub.bytes_in_buffer = n;
  return TRUE;
}
void SaltaJpeg(j_decompress_ptr cinfo, long n) {
  auto* sj = reinterpret_cast<SorgenteJpeg*>(cinfo->src);
  if (n <= 0) return;
  const auto salto = static_cast<std::size_t>(n);
  if (salto <= sj->pub.bytes_in_buffer) {
    sj->pub.next_input_byte += salto, sj->pub.bytes_in_buffer -= salto;
  } else {
    sj->pos += salto - sj->pub.bytes_in_buffer;
    sj->pub.bytes_in_buffer = 0;
  }
}
void FineJpeg(j_decompress_ptr) {}

// CMYK as the file holds it to RGB. Adobe's files store the inks inverted (0 is full ink).
void DaCmyk(const unsigned char* cmyk, unsigned char* rgb, int n, bool adobe) {
  for (int x = 0; x < n; ++x, cmyk += 4, rgb += 3) {
    int k = cmyk[3];
    if (!adobe) k = 255 - k;
    for (int i = 0; i < 3; ++i) {
      const int c = adobe ? cmyk[i] : 255 - cmyk[i];
      rgb[i] = static_cast<unsigned char>((c * k + 127) / 255);
    }
  }
}

// Reads the header and sets what comes out: RGB (or CMYK, converted here), reduced as latoMinimo says.
void Intestazione(jpeg_decompress_struct& cinfo, int latoMinimo) {
  jpeg_read_header(&cinfo, TRUE);
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  // A reduced picture comes out of the inverse transform itself, at a fraction of the work.
  if (latoMinimo > 0) {
    const JDIMENSION lato = std::min(cinfo.image_width, cinfo.image_height);
    for (unsigned int d : {8u, 4u, 2u})
      if ((lato + d - 1) / d >= static_cast<JDIMENSION>(latoMinimo)) {
        cinfo.scale_num = 1;
        cinfo.scale_denom = d;
        break;
      }
  }
  jpeg_calc_output_dimensions(&cinfo);
}

int LatoBlocco(const jpeg_component_info& c) {
#if JPEG_LIB_VERSION >= 70
  return c.DCT_h_scaled_size == 1 && c.DCT_v_scaled_size == 1 ? 1 : DCTSIZE;
#else
  return c.DCT_scaled_size;
#endif
}

// A progressive JPEG `dati` without the scans of AC coefficients (single-component scans from
// coefficient 1 on) of the components marked in `senzaAC` by their id: their blocks come out as one
// pixel each, which only the DC coefficient makes, so those scans change nothing that comes out and
// only cost their decoding (most of a reduced photo's). False, and `out` unused, when the segments
// are not as expected: the file is then read as it is.
bool SenzaScansioniAC(std::span<const unsigned char> dati, const bool (&senzaAC)[256],
                      std::vector<unsigned char>& out) {
  out.assign(dati.begin(), dati.begin() + std::min<std::size_t>(2, dati.size()));
  std::size_t pos = 2;
  while (pos + 4 <= dati.size()) {
    if (dati[pos] != 0xFF) return false;
    const unsigned char marcatore = dati[pos + 1];
    if (marcatore == JPEG_EOI) break;
    // A fill byte before a marker; markers without a segment.
    const std::size_t solo = marcatore == 0xFF                                                             ? 1
                             : marcatore == 0x01 || (marcatore >= JPEG_RST0 && marcatore <= JPEG_RST0 + 7) ? 2
                                                                                                           : 0;
    if (solo > 0) {
      out.insert(out.end(), dati.begin() + static_cast<long>(pos), dati.begin() + static_cast<long>(pos + solo));
      pos += solo;
      continue;
    }
    const std::size_t lunghezza = static_cast<std::size_t>(dati[pos + 2]) << 8 | dati[pos + 3];
    if (lunghezza < 2 || lunghezza > dati.size() - pos - 2) return false;
    std::size_t fine = pos + 2 + lunghezza;
    bool salta = false;
    if (marcatore == 0xDA) {
      const std::size_t componenti = dati[pos + 4];
      if (lunghezza < 6 + 2 * componenti) return false;
      salta = componenti == 1 && dati[pos + 5 + 2 * componenti] > 0 && senzaAC[dati[pos + 5]];
      // The coded data runs to the next marker: a 0xFF that is neither a stuffed 0x00 nor a restart.
      while (fine + 1 < dati.size() && !(dati[fine] == 0xFF && dati[fine + 1] != 0 &&
                                         (dati[fine + 1] < JPEG_RST0 || dati[fine + 1] > JPEG_RST0 + 7)))
        ++fine;
      if (fine + 1 >= dati.size()) fine = dati.size();
    }
    if (!salta) out.insert(out.end(), dati.begin() + static_cast<long>(pos), dati.begin() + static_cast<long>(fine));
    pos = fine;
  }
  out.insert(out.end(), dati.begin() + static_cast<long>(std::min(pos, dati.size())), dati.end());
  return true;
}

// The work between the set-up and the clean-up of LeggiJpeg. Any libjpeg failure jumps straight back
// there, so nothing here owns anything; `ridotto` and `sorgenteRidotta` hold a progressive file in
// memory without the scans the reduced picture does not need.
void DecodificaJpeg(jpeg_decompress_struct& cinfo, int maxW, int maxH, int latoMinimo, std::vector<unsigned char>& riga,
                    std::vector<unsigned char>& ridotto, std::optional<Sorgente>& sorgenteRidotta, Immagine& out) {
  Intestazione(cinfo, latoMinimo);
  const bool cmyk = cinfo.out_color_space == JCS_CMYK;
  auto* sj = reinterpret_cast<SorgenteJpeg*>(cinfo.src);
  bool senzaAC[256] = {};
  bool qualcuno = false;
  for (int i = 0; i < cinfo.num_components; ++i)
    if (LatoBlocco(cinfo.comp_info[i]) == 1) senzaAC[cinfo.comp_info[i].component_id] = qualcuno = true;
  for (int i = 0; i < cinfo.num_components; ++i)  // an id shared with a component that needs them
    if (LatoBlocco(cinfo.comp_info[i]) != 1) senzaAC[cinfo.comp_info[i].component_id] = false;
  if (cinfo.progressive_mode && qualcuno && !sj->s->InMemoria().empty() &&
      SenzaScansioniAC(sj->s->InMemoria(), senzaAC, ridotto)) {
    // From the start again, on the copy.
    jpeg_abort_decompress(&cinfo);
    sorgenteRidotta.emplace(std::span<const unsigned char>(ridotto));
    sj->s = &*sorgenteRidotta;
    sj->pos = 0;
    sj->pub.bytes_in_buffer = 0;
    Intestazione(cinfo, latoMinimo);
    // Blocks without their AC coefficients would otherwise be smoothed as if still arriving.
    cinfo.do_block_smoothing = FALSE;
  }
  if (static_cast<std::int64_t>(std::min<JDIMENSION>(cinfo.output_width, static_cast<JDIMENSION>(maxW))) *
          std::min<JDIMENSION>(cinfo.output_height, static_cast<JDIMENSION>(maxH)) >
      kPixelMassimi)
    AbbandonaJpeg(reinterpret_cast<j_common_ptr>(&cinfo), Tr(kTroppiPixel));
  jpeg_start_decompress(&cinfo);
  const int W = static_cast<int>(std::min<JDIMENSION>(cinfo.output_width, static_cast<JDIMENSION>(maxW)));
  const int H = static_cast<int>(std::min<JDIMENSION>(cinfo.output_height, static_cast<JDIMENSION>(maxH)));
  // Cropped one column wider than kept: at the crop's edge, colour stored at half width is
  // stretched from its last sample alone, where the whole picture blends in the next one, and the
  // last column kept would differ from the picture's own.
  JDIMENSION x0 = 0, larghezza = static_cast<JDIMENSION>(W) + 1;
  if (larghezza < cinfo.output_width) jpeg_crop_scanline(&cinfo, &x0, &larghezza);
  riga.resize(static_cast<std::size_t>(cinfo.output_width) * static_cast<std::size_t>(cinfo.output_components));
  out = Immagine(W, H);
  for (int y = 0; y < H; ++y) {
    JSAMPROW r = riga.data();
    jpeg_read_scanlines(&cinfo, &r, 1);
    // x0 is 0, so the cropped row starts at the picture's left edge.
    if (cmyk)
      DaCmyk(riga.data(), out.Pixel(0, y), W, cinfo.saw_Adobe_marker);
    else
      std::memcpy(out.Pixel(0, y), riga.data(), static_cast<std::size_t>(W) * 3);
  }
  // The rest of the picture is never decoded.
  jpeg_abort_decompress(&cinfo);
}

}  // namespace

Esito LeggiJpeg(const Sorgente& s, int maxW, int maxH, Immagine& out, int latoMinimo, long memoria) {
  // Everything with a destructor lives here, made before the jump target and not replaced after it.
  std::vector<unsigned char> riga, ridotto;
  std::optional<Sorgente> sorgenteRidotta;
  jpeg_decompress_struct cinfo;
  cinfo.mem = nullptr;
  ErroreJpeg err;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = UscitaJpeg;
  err.pub.emit_message = AvvisoJpeg;
  err.motivo = nullptr;
  SorgenteJpeg sorgente{};
  sorgente.pub = {nullptr, 0, InizioJpeg, RiempiJpeg, SaltaJpeg, jpeg_resync_to_restart, FineJpeg};
  sorgente.s = &s;
  jpeg_progress_mgr progresso{};
  progresso.progress_monitor = ProgressoJpeg;
  if (setjmp(err.salto)) {
    jpeg_destroy_decompress(&cinfo);
    return Esito::Fallito(err.motivo ? err.motivo : TestoJpeg(JMSG_NOMESSAGE));
  }
  jpeg_create_decompress(&cinfo);
  cinfo.src = &sorgente.pub;
  cinfo.progress = &progresso;
  // Without a backing store, a picture whose whole-image buffers exceed this is refused before they
  // are allocated.
  cinfo.mem->max_memory_to_use = memoria;
  DecodificaJpeg(cinfo, maxW, maxH, latoMinimo, riga, ridotto, sorgenteRidotta, out);
  jpeg_destroy_decompress(&cinfo);
  return {};
}

}  // namespace mq

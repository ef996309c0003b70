#include "Immagine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

extern "C" {
#include <gif_lib.h>
#include <jerror.h>
#include <jpeglib.h>
}

namespace mq {

Immagine::Immagine(int w_, int h_, Colore c) : w(w_), h(h_), rgb(static_cast<std::size_t>(w_) * h_ * 3) {
  Riempi(0, 0, w, h, c);
}

void Immagine::Riempi(int x, int y, int ww, int hh, Colore c) {
  for (int j = std::max(y, 0); j < std::min(y + hh, h); ++j)
    for (int i = std::max(x, 0); i < std::min(x + ww, w); ++i) Imposta(i, j, c);
}

void Immagine::Copia(const Immagine& src, int sx, int sy, int dx, int dy, int ww, int hh) {
  for (int j = 0; j < hh; ++j) {
    const int ys = sy + j, yd = dy + j;
    if (ys < 0 || ys >= src.h || yd < 0 || yd >= h) continue;
    int x0 = std::max({0, -sx, -dx}), x1 = std::min({ww, src.w - sx, w - dx});
    if (x1 > x0) std::memcpy(Pixel(dx + x0, yd), src.Pixel(sx + x0, ys), static_cast<std::size_t>(x1 - x0) * 3);
  }
}

void Immagine::Inverti(int x, int y, int ww, int hh) {
  for (int j = std::max(y, 0); j < std::min(y + hh, h); ++j)
    for (int i = std::max(x, 0); i < std::min(x + ww, w); ++i) {
      auto* p = Pixel(i, j);
      p[0] = static_cast<std::uint8_t>(255 - p[0]);
      p[1] = static_cast<std::uint8_t>(255 - p[1]);
      p[2] = static_cast<std::uint8_t>(255 - p[2]);
    }
}

namespace {

struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
};

// The bytes of a picture, in a file or in memory, read at any position. The decoders never hand the
// file itself to a library, so nothing but CaricaRegione opens or closes it.
class Sorgente {
 public:
  explicit Sorgente(int fd) : fd_(fd) {}
  explicit Sorgente(std::span<const unsigned char> dati) : dati_(dati) {}

  // Up to n bytes from pos; how many were read (fewer only at the end of the data or on an error).
  std::size_t Leggi(void* buf, std::size_t n, std::uint64_t pos) const {
    if (fd_ < 0) {
      if (pos >= dati_.size()) return 0;
      n = std::min<std::uint64_t>(n, dati_.size() - pos);
      std::memcpy(buf, dati_.data() + pos, n);
      return n;
    }
    auto* p = static_cast<unsigned char*>(buf);
    std::size_t letti = 0;
    while (letti < n) {
      if (pos + letti > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) break;
      const ssize_t r = ::pread(fd_, p + letti, n - letti, static_cast<off_t>(pos + letti));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      letti += static_cast<std::size_t>(r);
    }
    return letti;
  }
  bool LeggiTutto(void* buf, std::size_t n, std::uint64_t pos) const { return Leggi(buf, n, pos) == n; }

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

std::uint32_t U32(const unsigned char* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// ---- BMP: only the rows and columns of the region are read.

// A run-length stream (8 or 4 bits a pixel) holds its rows one after the other, so it is read from
// the start up to the last row the region needs; only the region's pixels are kept. Pixels the
// stream skips (with a delta or an early end of line) stay black. Rows are counted in the stream's
// order, r = 0 first; `riga(r)` is the picture row it fills.
bool LeggiBmpRle(const Sorgente& s, std::uint32_t offBits, int bpp, std::int64_t w, std::int64_t h, bool dallAlto,
                 const std::vector<Colore>& tavolozza, Immagine& out, std::string& errore) {
  Flusso f(s, offBits);
  std::int64_t x = 0, r = 0;
  // A top-down stream is done once past the region; a bottom-up one ends with the region's rows.
  const std::int64_t ultima = dallAlto ? std::min<std::int64_t>(h, out.h) : h;
  auto pixel = [&](int indice) {
    if (x < out.w) {
      const std::int64_t y = dallAlto ? r : h - 1 - r;
      if (y < out.h) out.Imposta(static_cast<int>(x), static_cast<int>(y), tavolozza[static_cast<std::size_t>(indice)]);
    }
    if (x < w) ++x;
  };
  auto troncato = [&] { return errore = "dati BMP troncati", false; };
  for (;;) {
    if (r >= ultima) return true;
    const int n = f.Byte(), b = f.Byte();
    if (b < 0) return troncato();
    if (n > 0) {  // a run: n pixels of one index (two alternating ones at 4 bits)
      for (int i = 0; i < n && x < w; ++i) pixel(bpp == 8 ? b : (i % 2 ? b & 15 : b >> 4));
      continue;
    }
    switch (b) {
      case 0:  // end of line
        x = 0, ++r;
        break;
      case 1:  // end of bitmap
        return true;
      case 2: {  // delta: move right and on by so many rows
        const int dx = f.Byte(), dy = f.Byte();
        if (dy < 0) return troncato();
        x = std::min<std::int64_t>(x + dx, w), r += dy;
        break;
      }
      default: {  // b literal pixels, padded to a whole 16-bit word
        const int byte = bpp == 8 ? b : (b + 1) / 2;
        int v = 0;
        for (int i = 0; i < b; ++i) {
          if (bpp == 8 || i % 2 == 0) v = f.Byte();
          if (v < 0) return troncato();
          pixel(bpp == 8 ? v : (i % 2 ? v & 15 : v >> 4));
        }
        if (byte % 2 && f.Byte() < 0) return troncato();
      }
    }
  }
}

bool LeggiBmp(const Sorgente& s, int maxW, int maxH, Immagine& out, std::string& errore) {
  unsigned char fh[14], ih[124] = {};
  if (!s.LeggiTutto(fh, 14, 0) || !s.LeggiTutto(ih, 4, 14)) return errore = "file troncato", false;
  const std::uint32_t offBits = U32(fh + 10), ihSize = U32(ih);
  if (ihSize != 12 && (ihSize < 40 || ihSize > 124)) return errore = "intestazione BMP non valida", false;
  if (!s.LeggiTutto(ih, ihSize, 14)) return errore = "file troncato", false;
  std::int64_t w, h;
  int bpp;
  std::uint32_t comp = 0, nColori = 0;
  const bool core = ihSize == 12;
  if (core) {
    w = U16(ih + 4), h = static_cast<std::int16_t>(U16(ih + 6)), bpp = U16(ih + 10);
  } else {
    w = static_cast<std::int32_t>(U32(ih + 4)), h = static_cast<std::int32_t>(U32(ih + 8));
    bpp = U16(ih + 14), comp = U32(ih + 16), nColori = U32(ih + 32);
  }
  const bool dallAlto = h < 0;
  if (h < 0) h = -h;
  if (w <= 0 || h <= 0 || w > 100000 || h > 100000) return errore = "dimensioni BMP non valide", false;
  std::uint32_t maschere[3] = {0, 0, 0};
  const bool rle = (comp == 1 && bpp == 8) || (comp == 2 && bpp == 4);
  if (comp == 3 && (bpp == 16 || bpp == 32)) {
    if (ihSize >= 52) {
      maschere[0] = U32(ih + 40), maschere[1] = U32(ih + 44), maschere[2] = U32(ih + 48);
    } else {
      unsigned char m[12];
      if (!s.LeggiTutto(m, 12, 14 + ihSize)) return errore = "file troncato", false;
      maschere[0] = U32(m), maschere[1] = U32(m + 4), maschere[2] = U32(m + 8);
    }
  } else if (comp != 0 && !rle) {
    return errore = "BMP compresso non supportato", false;
  } else if (bpp == 16) {
    maschere[0] = 0x7C00, maschere[1] = 0x03E0, maschere[2] = 0x001F;
  } else if (bpp == 32) {
    maschere[0] = 0xFF0000, maschere[1] = 0xFF00, maschere[2] = 0xFF;
  }
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
    return errore = "profondità di colore BMP non supportata", false;

  std::vector<Colore> tavolozza;
  if (bpp <= 8) {
    const std::uint32_t n = nColori ? std::min<std::uint32_t>(nColori, 1u << bpp) : 1u << bpp;
    const int passo = core ? 3 : 4;
    std::vector<unsigned char> t(static_cast<std::size_t>(n) * passo);
    if (!s.LeggiTutto(t.data(), t.size(), 14 + ihSize)) return errore = "tavolozza troncata", false;
    for (std::uint32_t i = 0; i < n; ++i) tavolozza.push_back({t[i * passo + 2], t[i * passo + 1], t[i * passo]});
    tavolozza.resize(1u << bpp, Colore{0, 0, 0});
  }
  auto canale = [](std::uint32_t v, std::uint32_t m) -> std::uint8_t {
    if (!m) return 0;
    int shift = 0;
    while (!((m >> shift) & 1)) ++shift;
    const std::uint64_t max = m >> shift;
    return static_cast<std::uint8_t>(((v & m) >> shift) * std::uint64_t{255} / max);
  };

  const int W = static_cast<int>(std::min<std::int64_t>(w, maxW)),
            H = static_cast<int>(std::min<std::int64_t>(h, maxH));
  out = Immagine(W, H);
  if (rle) return LeggiBmpRle(s, offBits, bpp, w, h, dallAlto, tavolozza, out, errore);
  const std::int64_t passoRiga = ((w * bpp + 31) / 32) * 4;
  const std::size_t byteUtili = (static_cast<std::size_t>(W) * bpp + 7) / 8;
  std::vector<unsigned char> riga(byteUtili);
  for (int y = 0; y < H; ++y) {
    const std::int64_t rigaFile = dallAlto ? y : h - 1 - y;
    if (!s.LeggiTutto(riga.data(), riga.size(), offBits + static_cast<std::uint64_t>(rigaFile * passoRiga)))
      return errore = "dati BMP troncati", false;
    for (int x = 0; x < W; ++x) {
      Colore c{0, 0, 0};
      switch (bpp) {
        case 1:
          c = tavolozza[(riga[x / 8] >> (7 - x % 8)) & 1];
          break;
        case 4:
          c = tavolozza[(riga[x / 2] >> (x % 2 ? 0 : 4)) & 15];
          break;
        case 8:
          c = tavolozza[riga[x]];
          break;
        case 24:
          c = {riga[x * 3 + 2], riga[x * 3 + 1], riga[x * 3]};
          break;
        case 16: {
          const std::uint32_t v = U16(&riga[x * 2]);
          c = {canale(v, maschere[0]), canale(v, maschere[1]), canale(v, maschere[2])};
          break;
        }
        case 32: {
          const std::uint32_t v = U32(&riga[x * 4]);
          c = {canale(v, maschere[0]), canale(v, maschere[1]), canale(v, maschere[2])};
          break;
        }
      }
      out.Imposta(x, y, c);
    }
  }
  return true;
}

// ---- JPEG: libjpeg-turbo decodes only the columns and rows of the region.
struct ErroreJpeg {
  jpeg_error_mgr pub;
  std::jmp_buf salto;
  char messaggio[JMSG_LENGTH_MAX];
};

[[noreturn]] void AbbandonaJpeg(j_common_ptr cinfo, const char* motivo) {
  auto* e = reinterpret_cast<ErroreJpeg*>(cinfo->err);
  std::snprintf(e->messaggio, sizeof e->messaggio, "%s", motivo);
  std::longjmp(e->salto, 1);
}

void UscitaJpeg(j_common_ptr cinfo) {
  // With no backing store, libjpeg fails this way when the whole picture would exceed kMemoriaJpeg.
  if (cinfo->err->msg_code == JERR_NO_BACKING_STORE || cinfo->err->msg_code == JERR_OUT_OF_MEMORY)
    AbbandonaJpeg(cinfo, "JPEG troppo grande per la memoria");
  auto* e = reinterpret_cast<ErroreJpeg*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, e->messaggio);
  std::longjmp(e->salto, 1);
}
// Warnings pass, but a file that ends before the rows we need is not a picture we can show.
void AvvisoJpeg(j_common_ptr cinfo, int livello) {
  if (livello < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) UscitaJpeg(cinfo);
}
// Called between the steps of reading the scans of a multi-scan file.
void ProgressoJpeg(j_common_ptr cinfo) {
  if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMassimoScansioniJpeg)
    AbbandonaJpeg(cinfo, "JPEG con troppe scansioni");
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

// The work between the set-up and the clean-up of LeggiJpeg. Any libjpeg failure jumps straight back
// there, so nothing here owns anything.
void DecodificaJpeg(jpeg_decompress_struct& cinfo, int maxW, int maxH, std::vector<unsigned char>& riga,
                    Immagine& out) {
  jpeg_read_header(&cinfo, TRUE);
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&cinfo);
  JDIMENSION x0 = 0, larghezza = std::min<JDIMENSION>(cinfo.output_width, static_cast<JDIMENSION>(maxW));
  const int W = static_cast<int>(larghezza);
  const int H = static_cast<int>(std::min<JDIMENSION>(cinfo.output_height, static_cast<JDIMENSION>(maxH)));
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

bool LeggiJpeg(const Sorgente& s, int maxW, int maxH, Immagine& out, std::string& errore) {
  // Everything with a destructor lives here, made before the jump target and not replaced after it.
  std::vector<unsigned char> riga;
  jpeg_decompress_struct cinfo;
  cinfo.mem = nullptr;
  ErroreJpeg err;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = UscitaJpeg;
  err.pub.emit_message = AvvisoJpeg;
  err.messaggio[0] = 0;
  SorgenteJpeg sorgente{};
  sorgente.pub = {nullptr, 0, InizioJpeg, RiempiJpeg, SaltaJpeg, jpeg_resync_to_restart, FineJpeg};
  sorgente.s = &s;
  jpeg_progress_mgr progresso{};
  progresso.progress_monitor = ProgressoJpeg;
  if (setjmp(err.salto)) {
    jpeg_destroy_decompress(&cinfo);
    errore = err.messaggio[0] ? err.messaggio : "JPEG non valido";
    return false;
  }
  jpeg_create_decompress(&cinfo);
  cinfo.src = &sorgente.pub;
  cinfo.progress = &progresso;
  // Without a backing store, a picture whose whole-image buffers exceed this is refused before they
  // are allocated.
  cinfo.mem->max_memory_to_use = kMemoriaJpeg;
  DecodificaJpeg(cinfo, maxW, maxH, riga, out);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

// ---- GIF: the first image; rows below the region are not decoded when it is not interlaced.

// giflib's text for a failure; some failures (a file that ends inside an image's header) leave no code.
const char* TestoGif(int codice) {
  const char* t = GifErrorString(codice);
  return t ? t : "GIF troncato o non valido";
}

struct FlussoGif {
  const Sorgente* s;
  std::uint64_t pos;
};
int LeggiPerGif(GifFileType* gif, GifByteType* buf, int n) {
  auto* f = static_cast<FlussoGif*>(gif->UserData);
  if (n <= 0) return 0;
  const std::size_t letti = f->s->Leggi(buf, static_cast<std::size_t>(n), f->pos);
  f->pos += letti;
  return static_cast<int>(letti);
}

bool LeggiGif(const Sorgente& s, int maxW, int maxH, Immagine& out, std::string& errore) {
  int codice = 0;
  FlussoGif flusso{&s, 0};
  GifFileType* gif = DGifOpen(&flusso, LeggiPerGif, &codice);
  if (!gif) return errore = TestoGif(codice), false;
  std::unique_ptr<GifFileType, void (*)(GifFileType*)> chiudi(gif, [](GifFileType* g) { DGifCloseFile(g, nullptr); });
  auto fallito = [&] { return errore = TestoGif(gif->Error), false; };
  if (gif->SWidth <= 0 || gif->SHeight <= 0) return errore = "dimensioni GIF non valide", false;
  const int W = std::min(gif->SWidth, maxW), H = std::min(gif->SHeight, maxH);
  out = Immagine(W, H, kGrigioTavola);
  int trasparente = -1;
  GifRecordType tipo;
  do {
    if (DGifGetRecordType(gif, &tipo) == GIF_ERROR) return fallito();
    if (tipo == EXTENSION_RECORD_TYPE) {
      int codiceEst;
      GifByteType* est = nullptr;
      if (DGifGetExtension(gif, &codiceEst, &est) == GIF_ERROR) return fallito();
      if (codiceEst == GRAPHICS_EXT_FUNC_CODE && est && est[0] >= 4) {
        GraphicsControlBlock gcb;
        DGifExtensionToGCB(est[0], est + 1, &gcb);
        trasparente = gcb.TransparentColor;
      }
      while (est) {
        if (DGifGetExtensionNext(gif, &est) == GIF_ERROR) return fallito();
      }
    } else if (tipo == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(gif) == GIF_ERROR) return fallito();
      const GifImageDesc& d = gif->Image;
      const ColorMapObject* mappa = d.ColorMap ? d.ColorMap : gif->SColorMap;
      if (!mappa || d.Width <= 0 || d.Height <= 0) return errore = "GIF senza tavolozza", false;
      std::vector<GifPixelType> riga(static_cast<std::size_t>(d.Width));
      auto scrivi = [&](int yImg) {
        const int y = d.Top + yImg;
        if (y < 0 || y >= H) return;
        for (int x = 0; x < d.Width; ++x) {
          const int X = d.Left + x;
          if (X < 0 || X >= W || riga[x] == trasparente || riga[x] >= mappa->ColorCount) continue;
          const GifColorType& c = mappa->Colors[riga[x]];
          out.Imposta(X, y, {c.Red, c.Green, c.Blue});
        }
      };
      if (d.Interlace) {
        static const int inizio[4] = {0, 4, 2, 1}, passo[4] = {8, 8, 4, 2};
        for (int p = 0; p < 4; ++p)
          for (int y = inizio[p]; y < d.Height; y += passo[p]) {
            if (DGifGetLine(gif, riga.data(), d.Width) == GIF_ERROR) return fallito();
            scrivi(y);
          }
      } else {
        const int servono = std::min(d.Height, H - d.Top);
        for (int y = 0; y < servono; ++y) {
          if (DGifGetLine(gif, riga.data(), d.Width) == GIF_ERROR) return fallito();
          scrivi(y);
        }
      }
      return true;  // only the first image counts
    }
  } while (tipo != TERMINATE_RECORD_TYPE);
  return errore = "GIF senza immagini", false;
}

bool Leggi(const Sorgente& s, int maxW, int maxH, Immagine& out, std::string& errore) {
  unsigned char firma[4] = {};
  if (!s.LeggiTutto(firma, 4, 0)) return errore = "file vuoto o troncato", false;
  if (firma[0] == 'B' && firma[1] == 'M') return LeggiBmp(s, maxW, maxH, out, errore);
  if (firma[0] == 0xFF && firma[1] == 0xD8) return LeggiJpeg(s, maxW, maxH, out, errore);
  if (std::memcmp(firma, "GIF8", 4) == 0) return LeggiGif(s, maxW, maxH, out, errore);
  return errore = "formato non riconosciuto", false;
}

}  // namespace

bool CaricaRegione(const std::string& path, int maxW, int maxH, Immagine& out, std::string& errore) {
  Fd f(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (f.fd < 0) return errore = std::strerror(errno), false;
  struct stat st {};
  if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) return errore = "non è un file", false;
  return Leggi(Sorgente(f.fd), maxW, maxH, out, errore);
}

bool CaricaRegione(std::span<const unsigned char> dati, int maxW, int maxH, Immagine& out, std::string& errore) {
  return Leggi(Sorgente(dati), maxW, maxH, out, errore);
}

}  // namespace mq

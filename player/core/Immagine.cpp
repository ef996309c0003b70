#include "Immagine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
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

bool LeggiTutto(int fd, void* buf, std::size_t n, off_t pos) {
  auto* p = static_cast<unsigned char*>(buf);
  while (n > 0) {
    const ssize_t r = ::pread(fd, p, n, pos);
    if (r <= 0) return false;
    p += r, n -= static_cast<std::size_t>(r), pos += r;
  }
  return true;
}

std::uint32_t U32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24; }
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// ---- BMP: only the rows and columns of the region are read.
bool LeggiBmp(int fd, int maxW, int maxH, Immagine& out, std::string& errore) {
  unsigned char fh[14], ih[124] = {};
  if (!LeggiTutto(fd, fh, 14, 0) || !LeggiTutto(fd, ih, 4, 14)) return errore = "file troncato", false;
  const std::uint32_t offBits = U32(fh + 10), ihSize = U32(ih);
  if (ihSize != 12 && (ihSize < 40 || ihSize > 124)) return errore = "intestazione BMP non valida", false;
  if (!LeggiTutto(fd, ih, ihSize, 14)) return errore = "file troncato", false;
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
  if (comp == 3 && (bpp == 16 || bpp == 32)) {
    if (ihSize >= 52) {
      maschere[0] = U32(ih + 40), maschere[1] = U32(ih + 44), maschere[2] = U32(ih + 48);
    } else {
      unsigned char m[12];
      if (!LeggiTutto(fd, m, 12, 14 + ihSize)) return errore = "file troncato", false;
      maschere[0] = U32(m), maschere[1] = U32(m + 4), maschere[2] = U32(m + 8);
    }
  } else if (comp != 0) {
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
    if (!LeggiTutto(fd, t.data(), t.size(), 14 + ihSize)) return errore = "tavolozza troncata", false;
    for (std::uint32_t i = 0; i < n; ++i) tavolozza.push_back({t[i * passo + 2], t[i * passo + 1], t[i * passo]});
    tavolozza.resize(1u << bpp, Colore{0, 0, 0});
  }
  auto canale = [](std::uint32_t v, std::uint32_t m) -> std::uint8_t {
    if (!m) return 0;
    int shift = 0;
    while (!((m >> shift) & 1)) ++shift;
    const std::uint32_t max = m >> shift;
    return static_cast<std::uint8_t>(((v & m) >> shift) * 255 / max);
  };

  const int W = static_cast<int>(std::min<std::int64_t>(w, maxW)), H = static_cast<int>(std::min<std::int64_t>(h, maxH));
  const std::int64_t passoRiga = ((w * bpp + 31) / 32) * 4;
  const std::size_t byteUtili = (static_cast<std::size_t>(W) * bpp + 7) / 8;
  std::vector<unsigned char> riga(byteUtili);
  out = Immagine(W, H);
  for (int y = 0; y < H; ++y) {
    const std::int64_t rigaFile = dallAlto ? y : h - 1 - y;
    if (!LeggiTutto(fd, riga.data(), riga.size(), static_cast<off_t>(offBits + rigaFile * passoRiga)))
      return errore = "dati BMP troncati", false;
    for (int x = 0; x < W; ++x) {
      Colore c{0, 0, 0};
      switch (bpp) {
        case 1: c = tavolozza[(riga[x / 8] >> (7 - x % 8)) & 1]; break;
        case 4: c = tavolozza[(riga[x / 2] >> (x % 2 ? 0 : 4)) & 15]; break;
        case 8: c = tavolozza[riga[x]]; break;
        case 24: c = {riga[x * 3 + 2], riga[x * 3 + 1], riga[x * 3]}; break;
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

void UscitaJpeg(j_common_ptr cinfo) {
  auto* e = reinterpret_cast<ErroreJpeg*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, e->messaggio);
  std::longjmp(e->salto, 1);
}
// Warnings pass, but a file that ends before the rows we need is not a picture we can show.
void AvvisoJpeg(j_common_ptr cinfo, int livello) {
  if (livello < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) UscitaJpeg(cinfo);
}

bool LeggiJpeg(int fd, int maxW, int maxH, Immagine& out, std::string& errore) {
  FILE* f = ::fdopen(::dup(fd), "rb");
  if (!f) return errore = std::strerror(errno), false;
  jpeg_decompress_struct cinfo;
  ErroreJpeg err;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = UscitaJpeg;
  err.pub.emit_message = AvvisoJpeg;
  err.messaggio[0] = 0;
  // Everything that must survive a jump back here lives outside this frame's locals that change after it.
  std::vector<unsigned char>* riga = new std::vector<unsigned char>;
  if (setjmp(err.salto)) {
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    delete riga;
    errore = err.messaggio;
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, f);
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  JDIMENSION x0 = 0, larghezza = std::min<JDIMENSION>(cinfo.output_width, static_cast<JDIMENSION>(maxW));
  const int W = static_cast<int>(larghezza);
  const int H = static_cast<int>(std::min<JDIMENSION>(cinfo.output_height, static_cast<JDIMENSION>(maxH)));
  if (larghezza < cinfo.output_width) jpeg_crop_scanline(&cinfo, &x0, &larghezza);
  riga->resize(static_cast<std::size_t>(cinfo.output_width) * 3);
  out = Immagine(W, H);
  for (int y = 0; y < H; ++y) {
    JSAMPROW r = riga->data();
    jpeg_read_scanlines(&cinfo, &r, 1);
    // x0 is 0, so the cropped row starts at the picture's left edge.
    std::memcpy(out.Pixel(0, y), riga->data(), static_cast<std::size_t>(W) * 3);
  }
  // The rest of the picture is never decoded.
  jpeg_abort_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  std::fclose(f);
  delete riga;
  return true;
}

// ---- GIF: the first image; rows below the region are not decoded when it is not interlaced.
bool LeggiGif(int fd, int maxW, int maxH, Immagine& out, std::string& errore) {
  int codice = 0;
  const int copia = ::dup(fd);
  GifFileType* gif = DGifOpenFileHandle(copia, &codice);
  if (!gif) {
    ::close(copia);
    return errore = GifErrorString(codice) ? GifErrorString(codice) : "GIF non valido", false;
  }
  std::unique_ptr<GifFileType, void (*)(GifFileType*)> chiudi(gif, [](GifFileType* g) { DGifCloseFile(g, nullptr); });
  const int W = std::min(gif->SWidth, maxW), H = std::min(gif->SHeight, maxH);
  if (gif->SWidth <= 0 || gif->SHeight <= 0) return errore = "dimensioni GIF non valide", false;
  out = Immagine(W, H, kGrigioTavola);
  int trasparente = -1;
  GifRecordType tipo;
  do {
    if (DGifGetRecordType(gif, &tipo) == GIF_ERROR) return errore = GifErrorString(gif->Error), false;
    if (tipo == EXTENSION_RECORD_TYPE) {
      int codiceEst;
      GifByteType* est = nullptr;
      if (DGifGetExtension(gif, &codiceEst, &est) == GIF_ERROR) return errore = GifErrorString(gif->Error), false;
      if (codiceEst == GRAPHICS_EXT_FUNC_CODE && est && est[0] >= 4) {
        GraphicsControlBlock gcb;
        DGifExtensionToGCB(est[0], est + 1, &gcb);
        trasparente = gcb.TransparentColor;
      }
      while (est) {
        if (DGifGetExtensionNext(gif, &est) == GIF_ERROR) return errore = GifErrorString(gif->Error), false;
      }
    } else if (tipo == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(gif) == GIF_ERROR) return errore = GifErrorString(gif->Error), false;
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
            if (DGifGetLine(gif, riga.data(), d.Width) == GIF_ERROR) return errore = GifErrorString(gif->Error), false;
            scrivi(y);
          }
      } else {
        const int servono = std::min(d.Height, H - d.Top);
        for (int y = 0; y < servono; ++y) {
          if (DGifGetLine(gif, riga.data(), d.Width) == GIF_ERROR) return errore = GifErrorString(gif->Error), false;
          scrivi(y);
        }
      }
      return true;  // only the first image counts
    }
  } while (tipo != TERMINATE_RECORD_TYPE);
  return errore = "GIF senza immagini", false;
}

}  // namespace

bool CaricaRegione(const std::string& path, int maxW, int maxH, Immagine& out, std::string& errore) {
  Fd f(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (f.fd < 0) return errore = std::strerror(errno), false;
  struct stat st {};
  if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) return errore = "non è un file", false;
  unsigned char firma[4] = {};
  if (::pread(f.fd, firma, 4, 0) < 4) return errore = "file vuoto o troncato", false;
  if (firma[0] == 'B' && firma[1] == 'M') return LeggiBmp(f.fd, maxW, maxH, out, errore);
  if (firma[0] == 0xFF && firma[1] == 0xD8) return LeggiJpeg(f.fd, maxW, maxH, out, errore);
  if (std::memcmp(firma, "GIF8", 4) == 0) return LeggiGif(f.fd, maxW, maxH, out, errore);
  return errore = "formato non riconosciuto", false;
}

}  // namespace mq

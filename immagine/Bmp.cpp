// BMP: only the rows and columns of the region are read.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Lingua.h"
#include "Sorgente.h"

namespace mq {

namespace {

// A run-length stream (8 or 4 bits a pixel) holds its rows one after the other, so it is read from
// the start up to the last row the region needs; only the region's pixels are kept. Pixels the
// stream skips (with a delta or an early end of line) stay black. Rows are counted in the stream's
// order, r = 0 first; `riga(r)` is the picture row it fills.
Esito LeggiBmpRle(const Sorgente& s, std::uint32_t offBits, int bpp, std::int64_t w, std::int64_t h, bool dallAlto,
                  const std::vector<Colore>& tavolozza, Immagine& out) {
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
  auto troncato = [&] { return Esito::Fallito(Tr("dati BMP troncati")); };
  for (;;) {
    if (r >= ultima) return {};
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
        return {};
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

}  // namespace

Esito LeggiBmp(const Sorgente& s, int maxW, int maxH, Immagine& out) {
  unsigned char fh[14], ih[124] = {};
  if (!s.LeggiTutto(fh, 14, 0) || !s.LeggiTutto(ih, 4, 14)) return Esito::Fallito(Tr("file troncato"));
  const std::uint32_t offBits = U32(fh + 10), ihSize = U32(ih);
  if (ihSize != 12 && (ihSize < 40 || ihSize > 124)) return Esito::Fallito(Tr("intestazione BMP non valida"));
  if (!s.LeggiTutto(ih, ihSize, 14)) return Esito::Fallito(Tr("file troncato"));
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
  if (w <= 0 || h <= 0 || w > 100000 || h > 100000) return Esito::Fallito(Tr("dimensioni BMP non valide"));
  std::uint32_t maschere[3] = {0, 0, 0};
  const bool rle = (comp == 1 && bpp == 8) || (comp == 2 && bpp == 4);
  if (comp == 3 && (bpp == 16 || bpp == 32)) {
    if (ihSize >= 52) {
      maschere[0] = U32(ih + 40), maschere[1] = U32(ih + 44), maschere[2] = U32(ih + 48);
    } else {
      unsigned char m[12];
      if (!s.LeggiTutto(m, 12, 14 + ihSize)) return Esito::Fallito(Tr("file troncato"));
      maschere[0] = U32(m), maschere[1] = U32(m + 4), maschere[2] = U32(m + 8);
    }
  } else if (comp != 0 && !rle) {
    return Esito::Fallito(Tr("BMP compresso non supportato"));
  } else if (bpp == 16) {
    maschere[0] = 0x7C00, maschere[1] = 0x03E0, maschere[2] = 0x001F;
  } else if (bpp == 32) {
    maschere[0] = 0xFF0000, maschere[1] = 0xFF00, maschere[2] = 0xFF;
  }
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
    return Esito::Fallito(Tr("profondità di colore BMP non supportata"));

  std::vector<Colore> tavolozza;
  if (bpp <= 8) {
    const std::uint32_t n = nColori ? std::min<std::uint32_t>(nColori, 1u << bpp) : 1u << bpp;
    const int passo = core ? 3 : 4;
    std::vector<unsigned char> t(static_cast<std::size_t>(n) * passo);
    if (!s.LeggiTutto(t.data(), t.size(), 14 + ihSize)) return Esito::Fallito(Tr("tavolozza troncata"));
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
  if (std::int64_t{W} * H > kPixelMassimi) return Esito::Fallito(Tr(kTroppiPixel));
  out = Immagine(W, H);
  if (rle) return LeggiBmpRle(s, offBits, bpp, w, h, dallAlto, tavolozza, out);
  const std::int64_t passoRiga = ((w * bpp + 31) / 32) * 4;
  const std::size_t byteUtili = (static_cast<std::size_t>(W) * bpp + 7) / 8;
  std::vector<unsigned char> riga(byteUtili);
  for (int y = 0; y < H; ++y) {
    const std::int64_t rigaFile = dallAlto ? y : h - 1 - y;
    if (!s.LeggiTutto(riga.data(), riga.size(), offBits + static_cast<std::uint64_t>(rigaFile * passoRiga)))
      return Esito::Fallito(Tr("dati BMP troncati"));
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
  return {};
}

}  // namespace mq

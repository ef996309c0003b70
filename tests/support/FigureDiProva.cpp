/*
 * Writes small test images in BMP, JPEG and GIF, and builds Exif APP1 segments to splice into JPEG
 * files. BMPs are assembled byte by byte with a little-endian header helper. Every JPEG goes
 * through ScriviJpegCon, which applies libjpeg's defaults, then a caller's hook for quality,
 * colour space or scan script, then a row filler. GIFs go through giflib with a fixed 6x6x6 colour
 * cube. Exif segments are written in either byte order, their length is patched once the content
 * is known, and InserisciSegmento places one right after a file's first two bytes.
 */
#include "FigureDiProva.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "Cartella.h"

extern "C" {
#include <gif_lib.h>
#include <jpeglib.h>
}

namespace prova {

namespace {

// Appends the low n bytes of v, lowest first: 54 with n = 4 gives 36 00 00 00.
void Le(std::string& s, std::uint32_t v, int n) {
  for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The file header and the 40-byte info header; `colori` palette entries and `pixel` bytes follow.
std::string IntestazioneBmp(int w, int h, int bpp, int compressione, int colori, std::size_t pixel) {
  std::string s = "BM";
  // 54 is 14 bytes of file header plus 40 of info header, and the palette follows at 4 bytes an
  // entry. With 2 colours the pixels start at 62.
  const auto inizio = static_cast<std::uint32_t>(54 + colori * 4);
  Le(s, inizio + static_cast<std::uint32_t>(pixel), 4);
  Le(s, 0, 4);
  Le(s, inizio, 4);
  Le(s, 40, 4);
  Le(s, static_cast<std::uint32_t>(w), 4);
  Le(s, static_cast<std::uint32_t>(h), 4);
  Le(s, 1, 2);
  Le(s, static_cast<std::uint32_t>(bpp), 2);
  Le(s, static_cast<std::uint32_t>(compressione), 4);
  Le(s, compressione ? static_cast<std::uint32_t>(pixel) : 0, 4);  // 0 will do for plain rows
  // The remaining four fields, the resolutions and the colour counts, are all zero.
  for (int i = 0; i < 4; ++i) Le(s, 0, 4);
  return s;
}

}  // namespace

std::string Bmp(int w, int h, const Colorazione& c, bool dallAlto) {
  // Each row is padded to a multiple of 4 bytes: w = 5 takes 15 bytes and gets a stride of 16.
  const int passo = (w * 3 + 3) / 4 * 4;
  // A negative height marks rows stored top-down; otherwise the first row in the file is the
  // picture's bottom row, which is the order the loop below follows.
  std::string s = IntestazioneBmp(w, dallAlto ? -h : h, 24, 0, 0, static_cast<std::size_t>(passo) * h);
  // The buffer is zeroed once and only its first w*3 bytes are rewritten, so the padding stays
  // zero in every row.
  std::string riga(static_cast<std::size_t>(passo), '\0');
  for (int r = 0; r < h; ++r) {
    const int y = dallAlto ? r : h - 1 - r;
    for (int x = 0; x < w; ++x) {
      const auto k = c(x, y);
      riga[x * 3] = static_cast<char>(k.b), riga[x * 3 + 1] = static_cast<char>(k.g),
               riga[x * 3 + 2] = static_cast<char>(k.r);
    }
    s += riga;
  }
  return s;
}

void ScriviBmp(const std::string& path, int w, int h, const Colorazione& c, bool dallAlto) {
  Scrivi(path, Bmp(w, h, c, dallAlto));
}

std::string BmpTavolozza(int bpp, int w, int h, int compressione, const std::vector<mq::Colore>& tavolozza,
                         std::string_view pixel) {
  // Each palette entry is written as blue, green, red and a zero byte. The pixel bytes are copied
  // as given, so they must already be packed for bpp and compression.
  std::string s = IntestazioneBmp(w, h, bpp, compressione, static_cast<int>(tavolozza.size()), pixel.size());
  for (const mq::Colore& k : tavolozza)
    s += {static_cast<char>(k.b), static_cast<char>(k.g), static_cast<char>(k.r), 0};
  s += pixel;
  return s;
}

namespace {
// Writes a JPEG of w by h pixels with `componenti` samples a pixel; `prepara` sets what differs
// (colour spaces, quality, scans) after the defaults, `riga` fills row y.
void ScriviJpegCon(const std::string& path, int w, int h, int componenti, J_COLOR_SPACE spazio,
                   const std::function<void(jpeg_compress_struct&)>& prepara,
                   const std::function<void(int, unsigned char*)>& riga) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("open " + path);
  jpeg_compress_struct ci;
  jpeg_error_mgr err;
  ci.err = jpeg_std_error(&err);
  jpeg_create_compress(&ci);
  jpeg_stdio_dest(&ci, f);
  ci.image_width = static_cast<JDIMENSION>(w);
  ci.image_height = static_cast<JDIMENSION>(h);
  ci.input_components = componenti;
  ci.in_color_space = spazio;
  // jpeg_set_defaults needs in_color_space set first, and it resets quality, colour space and
  // scans. The hook therefore runs after it, or its settings would be lost.
  jpeg_set_defaults(&ci);
  prepara(ci);
  jpeg_start_compress(&ci, TRUE);
  // One row buffer of w*componenti samples, reused for every row.
  std::vector<unsigned char> dati(static_cast<std::size_t>(w) * static_cast<std::size_t>(componenti));
  for (int y = 0; y < h; ++y) {
    riga(y, dati.data());
    JSAMPROW r = dati.data();
    jpeg_write_scanlines(&ci, &r, 1);
  }
  jpeg_finish_compress(&ci);
  jpeg_destroy_compress(&ci);
  std::fclose(f);
}
}  // namespace

void ScriviJpeg(const std::string& path, int w, int h, const Colorazione& c, bool progressivo, int qualita) {
  ScriviJpegCon(
      path, w, h, 3, JCS_RGB,
      [&](jpeg_compress_struct& ci) {
        jpeg_set_quality(&ci, qualita, TRUE);
        // jpeg_simple_progression turns the output into a multi-scan progressive file.
        if (progressivo) jpeg_simple_progression(&ci);
      },
      [&](int y, unsigned char* riga) {
        for (int x = 0; x < w; ++x) {
          const auto k = c(x, y);
          riga[x * 3] = k.r, riga[x * 3 + 1] = k.g, riga[x * 3 + 2] = k.b;
        }
      });
}

void ScriviJpegProgressivo(const std::string& path, int w, int h, const Colorazione& c, int campioniH, int campioniV,
                           bool riavvii) {
  ScriviJpegCon(
      path, w, h, 3, JCS_RGB,
      [&](jpeg_compress_struct& ci) {
        jpeg_set_quality(&ci, 90, TRUE);
        // The sampling factors go on the first (luma) component only, with chroma kept at 1, so 2
        // and 2 halve chroma in both directions.
        ci.comp_info[0].h_samp_factor = campioniH;
        ci.comp_info[0].v_samp_factor = campioniV;
        for (int i = 1; i < 3; ++i) ci.comp_info[i].h_samp_factor = ci.comp_info[i].v_samp_factor = 1;
        // Puts a restart marker after every MCU row.
        if (riavvii) ci.restart_in_rows = 1;
        jpeg_simple_progression(&ci);
      },
      [&](int y, unsigned char* riga) {
        for (int x = 0; x < w; ++x) {
          const auto k = c(x, y);
          riga[x * 3] = k.r, riga[x * 3 + 1] = k.g, riga[x * 3 + 2] = k.b;
        }
      });
}

void ScriviJpegCmyk(const std::string& path, int w, int h, const unsigned char inchiostro[4], bool ycck, bool adobe) {
  ScriviJpegCon(
      path, w, h, 4, JCS_CMYK,
      [&](jpeg_compress_struct& ci) {
        // The input is always CMYK samples; ycck makes libjpeg store them converted to YCCK.
        jpeg_set_colorspace(&ci, ycck ? JCS_YCCK : JCS_CMYK);
        ci.write_Adobe_marker = adobe ? TRUE : FALSE;
        jpeg_set_quality(&ci, 95, TRUE);
      },
      [&](int, unsigned char* riga) {
        for (int x = 0; x < w; ++x)
          for (int i = 0; i < 4; ++i)
            riga[x * 4 + i] = static_cast<unsigned char>(adobe ? 255 - inchiostro[i] : inchiostro[i]);
      });
}

void ScriviJpegScansioni(const std::string& path, int w, int h, int scansioni) {
  // DC first; then AC coefficients 1..63 one at a time, first to within 1 bit if refinements follow.
  std::vector<jpeg_scan_info> scan;
  // Scans beyond the DC scan plus 63 AC scans become one-bit refinements, one per coefficient
  // starting from 1.
  const int raffinate = std::max(0, scansioni - 64);
  scan.push_back({1, {0, 0, 0, 0}, 0, 0, 0, 0});
  // A coefficient that will be refined is first sent without its lowest bit (Al 1).
  for (int k = 1; k <= 63; ++k) scan.push_back({1, {0, 0, 0, 0}, k, k, 0, k <= raffinate ? 1 : 0});
  for (int k = 1; k <= raffinate; ++k) scan.push_back({1, {0, 0, 0, 0}, k, k, 1, 0});
  // For example 66 gives the DC scan, AC 1 to 63 with 1 and 2 halved, then refinements of 1 and 2.
  // 10 keeps only DC and AC 1 to 9, and at most 127 entries exist.
  scan.resize(static_cast<std::size_t>(std::min<int>(scansioni, static_cast<int>(scan.size()))));
  ScriviJpegCon(
      path, w, h, 1, JCS_GRAYSCALE,
      [&](jpeg_compress_struct& ci) {
        // libjpeg reads this script while compressing, so `scan` must stay alive until
        // ScriviJpegCon returns, which it does as a local of this function.
        ci.scan_info = scan.data();
        ci.num_scans = static_cast<int>(scan.size());
      },
      [&](int y, unsigned char* riga) {
        for (int x = 0; x < w; ++x) riga[x] = static_cast<unsigned char>(x * 7 ^ y * 13);
      });
}

void ScriviGif(const std::string& path, int w, int h, const Colorazione& c, bool interlacciato) {
  int errore = 0;
  GifFileType* g = EGifOpenFileName(path.c_str(), false, &errore);
  if (!g) throw std::runtime_error("gif");
  GifColorType colori[256] = {};
  // Entry i is the cube point (i/36, i/6 mod 6, i mod 6) scaled by 51 to 0..255. Entries 216 to
  // 255 stay black.
  for (int i = 0; i < 216; ++i)
    colori[i] = {static_cast<GifByteType>(i / 36 * 51), static_cast<GifByteType>(i / 6 % 6 * 51),
                 static_cast<GifByteType>(i % 6 * 51)};
  ColorMapObject* mappa = GifMakeMapObject(256, colori);
  EGifPutScreenDesc(g, w, h, 8, 0, mappa);
  EGifPutImageDesc(g, 0, 0, w, h, interlacciato, nullptr);
  auto indice = [&](int x, int y) {
    const auto k = c(x, y);
    // Each channel is rounded to the nearest of the six levels: (255,128,0) gives 5*36 + 3*6 + 0 =
    // 198, which is (255,153,0) in the palette.
    return static_cast<GifPixelType>((k.r + 25) / 51 * 36 + (k.g + 25) / 51 * 6 + (k.b + 25) / 51);
  };
  std::vector<GifPixelType> riga(static_cast<std::size_t>(w));
  auto scrivi = [&](int y) {
    for (int x = 0; x < w; ++x) riga[x] = indice(x, y);
    EGifPutLine(g, riga.data(), w);
  };
  // EGifPutLine takes rows in call order, so an interlaced image gets its rows in GIF's four
  // passes. These are every 8th row from 0, every 8th from 4, every 4th from 2, then every 2nd
  // from 1.
  if (interlacciato) {
    const int inizio[4] = {0, 4, 2, 1}, passo[4] = {8, 8, 4, 2};
    for (int p = 0; p < 4; ++p)
      for (int y = inizio[p]; y < h; y += passo[p]) scrivi(y);
  } else {
    for (int y = 0; y < h; ++y) scrivi(y);
  }
  EGifCloseFile(g, &errore);
  GifFreeMapObject(mappa);
}

namespace {
// Big-endian puts the high byte first, little-endian the low byte.
void Metti16(std::vector<unsigned char>& v, unsigned x, bool grande) {
  if (grande) v.push_back(static_cast<unsigned char>(x >> 8));
  v.push_back(static_cast<unsigned char>(x & 0xFF));
  if (!grande) v.push_back(static_cast<unsigned char>(x >> 8));
}
// The value 8 becomes 00 00 00 08 in big-endian and 08 00 00 00 in little-endian.
void Metti32(std::vector<unsigned char>& v, std::uint32_t x, bool grande) {
  Metti16(v, grande ? x >> 16 : x & 0xFFFF, grande);
  Metti16(v, grande ? x & 0xFFFF : x >> 16, grande);
}
}  // namespace

std::vector<unsigned char> SegmentoExif(const std::vector<VoceExif>& voci, bool grande, std::uint32_t ifd) {
  // The APP1 marker, two length bytes filled in at the end, and "Exif" followed by two zero bytes.
  static constexpr unsigned char kTesta[10] = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
  std::vector<unsigned char> s(std::begin(kTesta), std::end(kTesta));
  // "MM" marks big-endian and "II" little-endian. Then come 42 and the directory offset, counted
  // from this TIFF header.
  s.push_back(grande ? 'M' : 'I');
  s.push_back(grande ? 'M' : 'I');
  Metti16(s, 42, grande);
  Metti32(s, ifd, grande);
  // The directory is always written right at offset 8; any other `ifd` only changes where the
  // header says it is.
  Metti16(s, static_cast<unsigned>(voci.size()), grande);
  for (const VoceExif& v : voci) {
    Metti16(s, v.etichetta, grande);
    Metti16(s, v.tipo, grande);
    Metti32(s, v.quanti, grande);
    // Each entry is 12 bytes: the 4-byte value field holds the two-byte value in its first half
    // and zeros after it.
    Metti16(s, v.valore, grande);
    Metti16(s, 0, grande);
  }
  Metti32(s, 0, grande);  // no further directory
  // The length counts its own two bytes but not the marker: one entry makes 36 bytes and a length
  // of 34.
  s[2] = static_cast<unsigned char>((s.size() - 2) >> 8);
  s[3] = static_cast<unsigned char>((s.size() - 2) & 0xFF);
  return s;
}

std::vector<unsigned char> SegmentoOrientamento(int orientamento, bool grande) {
  return SegmentoExif({{0x0112, 3, 1, static_cast<unsigned>(orientamento)}}, grande);
}

std::vector<unsigned char> SegmentoMiniatura(int orientamento, const std::vector<unsigned char>& miniatura, bool grande,
                                             std::optional<std::uint32_t> inizio,
                                             std::optional<std::uint32_t> lunghezza) {
  // From the TIFF header: IFD0 at 8 with one entry, IFD1 at 26 with two, the thumbnail at 56.
  constexpr std::uint32_t kIfd1 = 26, kMiniatura = 56;
  // After the 8-byte TIFF header, IFD0 of 2+12+4 bytes ends at 26 and IFD1 of 2+24+4 bytes ends at
  // 56.
  static constexpr unsigned char kTesta[10] = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
  std::vector<unsigned char> s(std::begin(kTesta), std::end(kTesta));
  s.push_back(grande ? 'M' : 'I');
  s.push_back(grande ? 'M' : 'I');
  Metti16(s, 42, grande);
  Metti32(s, 8, grande);
  Metti16(s, 1, grande);
  Metti16(s, 0x0112, grande), Metti16(s, 3, grande), Metti32(s, 1, grande);
  Metti16(s, static_cast<unsigned>(orientamento), grande), Metti16(s, 0, grande);
  // IFD0's next-directory link points to IFD1.
  Metti32(s, kIfd1, grande);
  Metti16(s, 2, grande);
  Metti16(s, 0x0201, grande), Metti16(s, 4, grande), Metti32(s, 1, grande);
  // inizio and lunghezza, when given, replace the real thumbnail offset and byte count in these
  // two four-byte entries.
  Metti32(s, inizio.value_or(kMiniatura), grande);
  Metti16(s, 0x0202, grande), Metti16(s, 4, grande), Metti32(s, 1, grande);
  Metti32(s, lunghezza.value_or(static_cast<std::uint32_t>(miniatura.size())), grande);
  Metti32(s, 0, grande);  // no further directory
  // The thumbnail bytes sit at offset 56, inside the segment, and count in its length.
  s.insert(s.end(), miniatura.begin(), miniatura.end());
  s[2] = static_cast<unsigned char>((s.size() - 2) >> 8);
  s[3] = static_cast<unsigned char>((s.size() - 2) & 0xFF);
  return s;
}

void InserisciSegmento(const std::string& path, const std::vector<unsigned char>& segmento) {
  std::string b;
  {
    std::ifstream in(path, std::ios::binary);
    b.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Only the size is checked; the first two bytes are taken to be the JPEG start marker.
  if (b.size() < 2) throw std::runtime_error("not a JPEG: " + path);
  b.insert(2, reinterpret_cast<const char*>(segmento.data()), segmento.size());
  // Rewrites the whole file with the segment in place.
  std::ofstream(path, std::ios::binary) << b;
}

}  // namespace prova

// From the choice of a phone's photo (4032 by 3024, stored on its side with the Exif orientation
// that turns it upright) to its preview on the wizard's window: the file read, decoded at an
// eighth, turned, fitted, encoded and read back as the player will, and the preview painted.
// Also the fitting alone, and a progressive photo, which libjpeg reads whole before any reduction.
#include <FL/Fl.H>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

#include "Adattamento.h"
#include "Quorvane.h"

namespace {

constexpr int kW = 4032, kH = 3024;

// A photo-like picture (smooth light with fine grain, about 4 MB as a camera stores it), with an
// Exif block of orientation 6 right after the start marker. Made once and kept under $TMPDIR.
std::string CreaFoto(bool progressivo) {
  const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/mq-bench-foto" +
                           (progressivo ? "-progressiva" : "") + ".jpg";
  if (FILE* g = std::fopen(path.c_str(), "rb")) {
    std::fclose(g);
    return path;
  }
  unsigned char* buf = nullptr;
  unsigned long n = 0;
  jpeg_compress_struct ci;
  jpeg_error_mgr err;
  ci.err = jpeg_std_error(&err);
  jpeg_create_compress(&ci);
  jpeg_mem_dest(&ci, &buf, &n);
  ci.image_width = kW;
  ci.image_height = kH;
  ci.input_components = 3;
  ci.in_color_space = JCS_RGB;
  jpeg_set_defaults(&ci);
  jpeg_set_quality(&ci, 90, TRUE);
  if (progressivo) jpeg_simple_progression(&ci);
  jpeg_start_compress(&ci, TRUE);
  std::vector<unsigned char> riga(kW * 3);
  unsigned seme = 12345;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      seme = seme * 1103515245u + 12345u;
      const int grana = static_cast<int>((seme >> 16) % 25) - 12;
      auto canale = [&](int v) { return static_cast<unsigned char>(std::max(0, std::min(255, v + grana))); };
      riga[x * 3] = canale(60 + x * 150 / kW), riga[x * 3 + 1] = canale(90 + y * 120 / kH);
      riga[x * 3 + 2] = canale(200 - (x + y) * 120 / (kW + kH));
    }
    JSAMPROW r = riga.data();
    jpeg_write_scanlines(&ci, &r, 1);
  }
  jpeg_finish_compress(&ci);
  jpeg_destroy_compress(&ci);
  static const unsigned char kExif[] = {0xFF, 0xE1, 0, 34,   'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8,
                                        0,    1,    1, 0x12, 0,   3,   0,   0,   0, 1, 0,   6,   0, 0,  0, 0, 0, 0};
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(buf), 2);
  f.write(reinterpret_cast<const char*>(kExif), sizeof kExif);
  f.write(reinterpret_cast<const char*>(buf) + 2, static_cast<std::streamsize>(n - 2));
  std::free(buf);
  return path;
}

std::vector<unsigned char> Leggi(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The window's handler, as a click on "Seleziona immagine" runs it once the dialog has answered,
// up to the preview on the screen.
void BM_SceltaAnteprima(benchmark::State& state) {
  const std::string foto = CreaFoto(state.range(0) != 0);
  mq::procedura::Quorvane w;
  w.scegliFile = [&](Fl_Window*, const std::string&, const std::string&, const std::string&) { return foto; };
  w.show();
  Fl::flush();
  for (auto _ : state) {
    w.cmdAdd_Click();
    Fl::flush();
    benchmark::DoNotOptimize(w.picAnteprima->immagine.rgb.data());
  }
  if (!w.picAnteprima->motivo.empty()) state.SkipWithError(w.picAnteprima->motivo.c_str());
  state.SetLabel(std::to_string(Leggi(foto).size() / 1000) + " kB photo");
}
BENCHMARK(BM_SceltaAnteprima)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The fitting alone, on the photo's bytes in memory.
void BM_AdattaImmagine(benchmark::State& state) {
  const std::vector<unsigned char> dati = Leggi(CreaFoto(false));
  for (auto _ : state) {
    mq::Adattata a;
    mq::Esito errore;
    if (!(errore = mq::AdattaImmagine(dati, a))) state.SkipWithError(errore.testo().c_str());
    benchmark::DoNotOptimize(a.jpeg.data());
  }
}
BENCHMARK(BM_AdattaImmagine)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

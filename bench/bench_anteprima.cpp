// From the choice of a phone's photo (4032 by 3024, stored on its side with the Exif orientation
// that turns it upright, and its 160 by 120 Exif thumbnail) to its preview on the wizard's window:
// first the thumbnail, turned and fitted, then the file read, decoded at an eighth, turned, fitted,
// encoded and read back as the player will, each painted. Also the fitting alone, and a progressive
// photo, which libjpeg reads whole before any reduction. The choice is timed in the window's process,
// warm after its first run, and in a fresh process each time (the bench started again with
// --una-scelta), as a user's first choice meets it: to the first preview on the screen and to the
// exact one, each checked by the preview's pixels read back from the X server.
#include <FL/Fl.H>
#include <FL/x.H>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

#include "Adattamento.h"
#include "Cartella.h"
#include "FigureDiProva.h"
#include "Quorvane.h"

extern char** environ;

namespace {

constexpr int kW = 4032, kH = 3024;

// The photo's light at (x, y) of w by h pixels, before its grain.
int Luce(int canale, int x, int y, int w, int h) {
  return canale == 0 ? 60 + x * 150 / w : canale == 1 ? 90 + y * 120 / h : 200 - (x + y) * 120 / (w + h);
}

// A photo-like picture (smooth light with fine grain, about 4 MB as a camera stores it), with an
// Exif block of orientation 6 and a 160 by 120 thumbnail right after the start marker. Made once
// and kept under $TMPDIR.
std::string CreaFoto(bool progressivo) {
  const std::string cartella = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
  const std::string path = cartella + "/mq-bench-foto-miniatura" + (progressivo ? "-progressiva" : "") + ".jpg";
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
      for (int c = 0; c < 3; ++c) riga[x * 3 + c] = canale(Luce(c, x, y, kW, kH));
    }
    JSAMPROW r = riga.data();
    jpeg_write_scanlines(&ci, &r, 1);
  }
  jpeg_finish_compress(&ci);
  jpeg_destroy_compress(&ci);
  const std::string mini = path + ".miniatura.jpg";
  prova::ScriviJpeg(mini, 160, 120, [](int x, int y) {
    auto c = [&](int i) { return static_cast<unsigned char>(Luce(i, x, y, 160, 120)); };
    return mq::Colore{c(0), c(1), c(2)};
  });
  const std::vector<unsigned char> exif =
      prova::SegmentoMiniatura(6, prova::Leggi<std::vector<unsigned char>>(mini), true);
  std::remove(mini.c_str());
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(buf), 2);
  f.write(reinterpret_cast<const char*>(exif.data()), static_cast<std::streamsize>(exif.size()));
  f.write(reinterpret_cast<const char*>(buf) + 2, static_cast<std::streamsize>(n - 2));
  std::free(buf);
  return path;
}

std::vector<unsigned char> Leggi(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The window's handler, as a click on "Seleziona immagine" runs it once the dialog has answered,
// up to the exact preview on the screen.
void BM_SceltaAnteprima(benchmark::State& state) {
  const std::string foto = CreaFoto(state.range(0) != 0);
  mq::procedura::Quorvane w;
  w.scegliFile = [&](Fl_Window*, const std::string&, const std::string&, const std::string&) { return foto; };
  w.show();
  Fl::flush();
  for (auto _ : state) {
    w.cmdAdd_Click();
    while (w.LetturaInCorso()) Fl::wait(1.0);
    Fl::flush();
    benchmark::DoNotOptimize(w.picAnteprima->immagine.rgb.data());
  }
  if (!w.picAnteprima->motivo.empty()) state.SkipWithError(w.picAnteprima->motivo.c_str());
  state.SetLabel(std::to_string(Leggi(foto).size() / 1000) + " kB photo");
}
BENCHMARK(BM_SceltaAnteprima)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The preview's pixels as the X server holds them.
std::vector<char> PixelAnteprima(const mq::procedura::Quorvane& w) {
  const Fl_Widget* p = w.picAnteprima;
  XImage* im = XGetImage(fl_display, fl_xid(&w), p->x(), p->y(), static_cast<unsigned>(p->w()),
                         static_cast<unsigned>(p->h()), AllPlanes, ZPixmap);
  if (!im) return {};
  std::vector<char> r(im->data, im->data + static_cast<std::size_t>(im->bytes_per_line) * im->height);
  XDestroyImage(im);
  return r;
}

// One choice in this fresh process, its window shown and drawn first: prints the milliseconds from
// the handler's start to the first preview drawn by the X server (the thumbnail's, when the photo
// has one) and to the exact one. Fails when either is not on the screen: the preview's pixels
// unchanged from before, or the exact preview not the thumbnail's.
int UnaScelta(const std::string& foto) {
  mq::procedura::Quorvane w;
  w.scegliFile = [&](Fl_Window*, const std::string&, const std::string&, const std::string&) { return foto; };
  w.show();
  for (int i = 0; i < 20; ++i) Fl::wait(0.01);
  Fl::flush();
  XSync(fl_display, False);
  const std::vector<char> vuota = PixelAnteprima(w);
  const auto t0 = std::chrono::steady_clock::now();
  auto ms = [&] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count(); };
  w.cmdAdd_Click();
  while (w.picAnteprima->immagine.rgb.empty() && w.picAnteprima->motivo.empty() && w.LetturaInCorso()) Fl::wait(1.0);
  Fl::flush();
  XSync(fl_display, False);
  const double prima = ms();
  const std::vector<char> primi = PixelAnteprima(w);
  const bool miniatura = w.LetturaInCorso();
  while (w.LetturaInCorso()) Fl::wait(1.0);
  Fl::flush();
  XSync(fl_display, False);
  const double esatta = ms();
  const std::vector<char> ultimi = PixelAnteprima(w);
  if (!w.picAnteprima->motivo.empty() || w.picAnteprima->immagine.rgb.empty() || primi == vuota ||
      (miniatura && ultimi == primi))
    return 1;
  std::printf("%.3f %.3f\n", prima, esatta);
  return 0;
}

std::string gProprio;  // this program, started again for each fresh choice

void BM_SceltaAnteprimaFresca(benchmark::State& state) {
  const std::string foto = CreaFoto(state.range(0) != 0);
  double prime = 0;
  for (auto _ : state) {
    int tubo[2];
    if (::pipe(tubo) != 0) return state.SkipWithError("no pipe");
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_adddup2(&azioni, tubo[1], 1);
    const char* argv[] = {gProprio.c_str(), "--una-scelta", foto.c_str(), nullptr};
    pid_t pid = 0;
    const int r = posix_spawn(&pid, argv[0], &azioni, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&azioni);
    ::close(tubo[1]);
    char testo[128] = {};
    const ssize_t n = r == 0 ? ::read(tubo[0], testo, sizeof testo - 1) : -1;
    ::close(tubo[0]);
    int stato = 0;
    if (r == 0) ::waitpid(pid, &stato, 0);
    if (n <= 0 || !WIFEXITED(stato) || WEXITSTATUS(stato) != 0) return state.SkipWithError("no preview was made");
    char* resto = nullptr;
    const double prima = std::strtod(testo, &resto);
    const double esatta = std::strtod(resto, nullptr);
    state.SetIterationTime(esatta / 1000);
    prime += prima;
  }
  // The time is to the exact preview; the counter, to the first.
  state.counters["prima_anteprima_ms"] = benchmark::Counter(prime, benchmark::Counter::kAvgIterations);
  state.SetLabel(std::to_string(Leggi(foto).size() / 1000) + " kB photo, a fresh process each time");
}
BENCHMARK(BM_SceltaAnteprimaFresca)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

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

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--una-scelta") == 0) return UnaScelta(argv[2]);
  gProprio = "/proc/self/exe";
  char proprio[4096];
  if (const ssize_t n = ::readlink("/proc/self/exe", proprio, sizeof proprio - 1); n > 0) gProprio.assign(proprio, n);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

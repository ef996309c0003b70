// Opening the stored picture: only its top-left 360 by 360 is decoded, so a huge picture costs
// about what a board-sized one does, in time and in memory. A progressive JPEG is the exception:
// libjpeg must take in every scan of the whole picture before its first row.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FigureDiProva.h"
#include "Immagine.h"

namespace {

std::string CreaJpeg(int lato, bool progressivo) {
  const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/mq-bench-" +
                           std::to_string(lato) + (progressivo ? "-progressivo" : "") + ".jpg";
  if (FILE* g = std::fopen(path.c_str(), "rb")) {
    std::fclose(g);
    return path;
  }
  prova::ScriviJpeg(
      path, lato, lato,
      [](int x, int y) {
        return mq::Colore{static_cast<unsigned char>(x ^ y), static_cast<unsigned char>(x + y),
                          static_cast<unsigned char>(x * y)};
      },
      progressivo, 85);
  return path;
}

// The peak resident memory of a fresh process that opens the picture once, in KiB.
long PiccoMemoria(const std::string& path) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    mq::Immagine im;
    ::_exit(mq::CaricaRegione(path, mq::kLatoTavola, mq::kLatoTavola, im) ? 0 : 1);
  }
  int stato = 0;
  rusage uso{};
  ::wait4(pid, &stato, 0, &uso);
  return uso.ru_maxrss;
}

void ApriImmagine(benchmark::State& state) {
  const std::string path = CreaJpeg(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) {
    mq::Immagine im;
    if (const mq::Esito e = mq::CaricaRegione(path, mq::kLatoTavola, mq::kLatoTavola, im); !e)
      state.SkipWithError(e.testo().c_str());
    benchmark::DoNotOptimize(im.rgb.data());
  }
  state.counters["peak_rss_KiB"] = static_cast<double>(PiccoMemoria(path));
}
// Arguments: the side in pixels, and 1 for a progressive file (4:2:0, as libjpeg writes by default).
BENCHMARK(ApriImmagine)
    ->ArgNames({"lato", "progressivo"})
    ->Args({mq::kLatoTavola, 0})
    ->Args({8000, 0})
    ->Args({8000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

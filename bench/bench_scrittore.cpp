// Writing a puzzle from a 50 MB picture, against copying the same picture: the package writer
// should cost about what copying its bytes costs. Needs MQ_WIZARD (the built wizard file) and
// MQ_CARICO (the payload the build appended to it), as scripts/bench sets them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "Scrittore.h"

namespace fs = std::filesystem;

namespace {

// Shared fixture for both benchmarks: a temporary folder holding a 50 MiB picture file, and where
// the wizard file's payload lies; `pronto` turns true only once all of it is set up.
struct Banco {
  fs::path cartella, foto;
  mq::Carico carico;
  bool pronto = false;
  Banco() {
    const char* wizard = std::getenv("MQ_WIZARD");
    const char* payload = std::getenv("MQ_CARICO");
    // Without either variable the fixture stays unready and `cartella` stays empty, so each
    // benchmark skips and the destructor removes nothing.
    if (!wizard || !payload) return;
    std::string modello = (fs::temp_directory_path() / "mq-bench-scrittore.XXXXXX").string();
    cartella = ::mkdtemp(modello.data());
    foto = cartella / "foto.jpg";
    std::ofstream o(foto, std::ios::binary);
    std::mt19937 caso(7);
    // 50 blocks of 1 << 20 = 1,048,576 bytes give 52,428,800 bytes. Each byte is the low byte of
    // an mt19937 draw seeded with 7, so every run writes the same content.
    std::string blocco(1 << 20, '\0');
    for (int mb = 0; mb < 50; ++mb) {
      for (auto& c : blocco) c = static_cast<char>(caso());
      o << blocco;
    }
    o.close();
    const auto l = fs::file_size(payload);
    // The payload is taken as the last l bytes of the wizard file: a 3,000,000-byte wizard with a
    // 1,000,000-byte payload gives 2,000,000 and 1,000,000.
    carico = {wizard, fs::file_size(wizard) - l, l};
    pronto = true;
  }
  ~Banco() {
    std::error_code ec;
    if (!cartella.empty()) fs::remove_all(cartella, ec);
  }
};

// As a function-local static, the fixture writes the 50 MB file once, on first use, and removes
// its folder at program exit.
Banco& B() {
  static Banco b;
  return b;
}

void CreaPuzzleDa50MB(benchmark::State& state) {
  if (!B().pronto) return state.SkipWithError("MQ_WIZARD and MQ_CARICO are not set");
  // Every iteration writes the same output, Mare.exe, in the fixture's folder.
  const mq::Richiesta r{B().foto.string(), (B().cartella / "Mare.exe").string(), B().cartella.string(), B().carico};
  for (auto _ : state) {
    bool preparato = false;
    const mq::Esito e = mq::CreaPuzzle(r, [](mq::Fase) {}, preparato);
    if (!e) state.SkipWithError(e.testo.c_str());
  }
  // Counting the picture's size per iteration puts both benchmarks' byte rates on the same scale.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(B().foto)));
}
BENCHMARK(CreaPuzzleDa50MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void CopiaLaFoto50MB(benchmark::State& state) {
  if (!B().pronto) return state.SkipWithError("MQ_WIZARD and MQ_CARICO are not set");
  // overwrite_existing lets every iteration after the first replace copia.jpg instead of failing
  // on it.
  for (auto _ : state) fs::copy_file(B().foto, B().cartella / "copia.jpg", fs::copy_options::overwrite_existing);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(B().foto)));
}
BENCHMARK(CopiaLaFoto50MB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

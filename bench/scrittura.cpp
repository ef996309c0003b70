// Writing a puzzle from a picture, against a durable copy of the same bytes by dd, in
// paired runs: each pair writes the puzzle with the wizard's writer (in this process),
// then copies a file holding the puzzle's bytes with `dd bs=1M conv=fsync`, each into a
// new file after the disk has been synced, and prints "<ms of the writer> <ms of dd>".
//   scrittura <wizard-file> <payload-length> <picture> <same-bytes> <folder> <pairs>
// Used by bench/programmi.sh.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "CostanteBuild.h"
#include "Scrittore.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

template <typename F>
double Millisecondi(F&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

bool Dd(const std::string& da, const std::string& a) {
  const std::string se = "if=" + da, sa = "of=" + a;
  const char* argomenti[] = {"dd", se.c_str(), sa.c_str(), "bs=1M", "conv=fsync", "status=none", nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, "dd", nullptr, nullptr, const_cast<char* const*>(argomenti), environ) != 0) return false;
  int stato = 0;
  return waitpid(pid, &stato, 0) == pid && WIFEXITED(stato) && WEXITSTATUS(stato) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "uso: scrittura <wizard> <payload-length> <picture> <same-bytes> <folder> <pairs>\n");
    return 2;
  }
  const std::string wizard = argv[1], foto = argv[3], stessi = argv[4];
  const fs::path cartella = argv[5];
  const auto lunghezza = std::stoull(argv[2]);
  const int coppie = std::atoi(argv[6]);
  // The payload where the build wrote it (a Windows payload may follow it).
  std::vector<unsigned char> programma;
  if (!mq::LeggiFile(wizard, programma)) return 2;
  const mq::Carico carico{wizard, mq::TrovaCostante(programma, MQ_MARCATORE_P), lunghezza,
                          mq::TrovaCostante(programma, MQ_MARCATORE_WP)};
  const mq::Richiesta r{foto, (cartella / "Mare").string(), carico};
  const std::string copia = (cartella / "copia").string();

  for (int i = 0; i < coppie; ++i) {
    std::error_code ec;
    fs::remove(r.puzzle, ec);
    ::sync();
    bool riuscito = false;
    const double a = Millisecondi([&] {
      bool preparato = false;
      const mq::Esito e = mq::CreaPuzzle(r, {}, preparato);
      riuscito = static_cast<bool>(e);
      if (!e) std::fprintf(stderr, "scrittura: %s\n", e.testo().c_str());
    });
    fs::remove(copia, ec);
    ::sync();
    bool copiato = false;
    const double b = Millisecondi([&] { copiato = Dd(stessi, copia); });
    if (!riuscito || !copiato) return 1;
    std::printf("%.1f %.1f\n", a, b);
    std::fflush(stdout);
  }
  return 0;
}

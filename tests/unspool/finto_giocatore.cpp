// A stand-in for the player, started by Unspool in the tests. It writes what it sees
// to the file named by MQ_RAPPORTO (its working folder, its own path, and every file
// beside it with size and a hash), then does what MQ_AZIONE says:
//   "esci N"  exit with status N;  "abort"  die of SIGABRT;
//   "attendi" write its pid into MQ_RAPPORTO.pronto and wait for a signal;
//   "caricatore" and "vecchia"  write a line as the dynamic loader writes it when a
//             library, or a version of the C library, is missing, and exit with 127;
//   "rumore N"  write N bytes to standard error, then exit with 0.
#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

int main() {
  const char* rapporto = std::getenv("MQ_RAPPORTO");
  const char* azione = std::getenv("MQ_AZIONE");
  if (!rapporto || !azione) return 99;
  char cwd[PATH_MAX] = "", exe[PATH_MAX] = "";
  if (!getcwd(cwd, sizeof cwd)) return 98;
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return 97;
  exe[n] = '\0';
  std::string cartella(exe);
  cartella.resize(cartella.rfind('/'));

  std::map<std::string, std::string> file;
  if (DIR* d = opendir(cartella.c_str())) {
    while (const dirent* v = readdir(d)) {
      const std::string nome = v->d_name;
      if (nome == "." || nome == "..") continue;
      std::ifstream in(cartella + "/" + nome, std::ios::binary);
      const std::string dati((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      unsigned long h = 1469598103u;
      for (unsigned char c : dati) h = (h ^ c) * 16777619u;
      file[nome] = std::to_string(dati.size()) + " " + std::to_string(h);
    }
    closedir(d);
  }
  {
    std::ofstream out(rapporto);
    out << "cwd " << cwd << "\nexe " << exe << "\n";
    for (const auto& [nome, dati] : file) out << "file " << nome << " " << dati << "\n";
  }
  if (std::strncmp(azione, "esci ", 5) == 0) return std::atoi(azione + 5);
  if (std::strcmp(azione, "abort") == 0) {
    const rlimit nessuno{0, 0};
    setrlimit(RLIMIT_CORE, &nessuno);
    std::abort();
  }
  if (std::strcmp(azione, "attendi") == 0) {
    {
      std::ofstream pronto(std::string(rapporto) + ".pronto.tmp");
      pronto << getpid();
    }
    std::rename((std::string(rapporto) + ".pronto.tmp").c_str(), (std::string(rapporto) + ".pronto").c_str());
    for (;;) pause();
  }
  if (std::strcmp(azione, "caricatore") == 0 || std::strcmp(azione, "vecchia") == 0) {
    if (azione[0] == 'c')
      std::fprintf(stderr,
                   "%s: error while loading shared libraries: libmancante.so.6: cannot open shared object file: No "
                   "such file or directory\n",
                   exe);
    else
      std::fprintf(stderr, "%s: /lib/x86_64-linux-gnu/libc.so.6: version `GLIBC_2.99' not found (required by %s)\n",
                   exe, exe);
    return 127;
  }
  if (std::strncmp(azione, "rumore ", 7) == 0) {
    const std::string riga(99, '.');
    for (long n = std::atol(azione + 7); n > 0; n -= 100) std::fprintf(stderr, "%s\n", riga.c_str());
    return 0;
  }
  return 96;
}

#pragma once
// Helpers for tests that run Unspool: building package files, running a program with a time
// limit and collecting its exit status and standard error.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Cartella.h"
#include "Cornici.h"
#include "Pacchetto.h"

namespace prova {

namespace fs = std::filesystem;

// An entry of a test package; `intestazione` replaces the written header when not empty.
struct Voce {
  std::string nome, dati, intestazione;
};

// The entries whose flag in `compresse` is set are stored as zstd frames made with
// `opzioni`, except those already made frames (with their data beginning with the magic).
inline std::string Pacchetto(const std::string& stub, const std::vector<Voce>& voci,
                             const std::vector<bool>& compresse = {}, const OpzioniCornice& opzioni = {}) {
  std::string f = stub;
  for (std::size_t i = 0; i < voci.size(); ++i) {
    const Voce& v = voci[i];
    const auto* d = reinterpret_cast<const unsigned char*>(v.dati.data());
    const std::string dati =
        i < compresse.size() && compresse[i] && !mq::InizioZstd(d, v.dati.size()) ? Cornice(v.dati, opzioni) : v.dati;
    if (v.intestazione.empty()) {
      mq::Intestazione h;
      mq::ScriviIntestazione(v.nome, dati.size(), h);
      f.append(h.begin(), h.end());
    } else {
      f += v.intestazione;
    }
    f += dati;
  }
  return f;
}

// Length and hash of a file's bytes, as the stand-in player reports each file beside it.
inline std::string Hash(const std::string& dati) {
  unsigned long h = 1469598103u;
  for (unsigned char c : dati) h = (h ^ c) * 16777619u;
  return std::to_string(dati.size()) + " " + std::to_string(h);
}

struct Esito {
  int stato = -1;
  std::string errore;  // standard error
};

// Starts `argv` with the extra environment `env` ("NAME=value") and standard error into
// a file; returns the pid. The child gets its own process group so a test can signal it.
inline pid_t Avvia(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   const fs::path& fileErrore) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);
    for (const auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
    const int fd = ::open(fileErrore.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) ::dup2(fd, 2);
    std::vector<char*> a;
    for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    ::execv(a[0], a.data());
    ::_exit(126);
  }
  return pid;
}

// Waits at most `limite` for `pid`; a program still running then is killed (-2 status).
inline int Attendi(pid_t pid, std::chrono::seconds limite = std::chrono::seconds(20)) {
  const auto fine = std::chrono::steady_clock::now() + limite;
  int stato = 0;
  for (;;) {
    const pid_t r = ::waitpid(pid, &stato, WNOHANG);
    if (r == pid) return stato;
    if (r < 0 || std::chrono::steady_clock::now() > fine) {
      ::kill(-pid, SIGKILL);
      ::waitpid(pid, &stato, 0);
      return -2;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

inline Esito Esegui(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                    const fs::path& cartella) {
  const fs::path err = cartella / "stderr.txt";
  Esito e;
  e.stato = Attendi(Avvia(argv, env, err));
  e.errore = Leggi(err);
  return e;
}

}  // namespace prova

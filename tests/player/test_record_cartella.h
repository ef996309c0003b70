#pragma once
// A fresh folder for one test, with XDG_DATA_HOME and TMPDIR pointed into it so nothing the test
// does can reach the real user's files; removed with everything in it at the end.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace prova_record {

inline void Rimuovi(const std::string& percorso) {
  struct stat st {};
  if (lstat(percorso.c_str(), &st) != 0) return;
  if (S_ISDIR(st.st_mode)) {
    chmod(percorso.c_str(), 0700);
    if (DIR* d = opendir(percorso.c_str())) {
      while (dirent* e = readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") Rimuovi(percorso + "/" + n);
      }
      closedir(d);
    }
    rmdir(percorso.c_str());
  } else {
    unlink(percorso.c_str());
  }
}

struct Cartella {
  Cartella() {
    const char* base = std::getenv("TMPDIR");
    std::string modello = std::string(base && *base ? base : "/tmp") + "/mq-rec-XXXXXX";
    path = mkdtemp(modello.data()) ? modello : "";
    mkdir((path + "/dati").c_str(), 0700);
    mkdir((path + "/tmp").c_str(), 0700);
    const char* vecchio = std::getenv("TMPDIR");
    tmpdir_prima = vecchio ? vecchio : "";
    setenv("XDG_DATA_HOME", (path + "/dati").c_str(), 1);
    setenv("TMPDIR", (path + "/tmp").c_str(), 1);
  }
  ~Cartella() {
    if (tmpdir_prima.empty())
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", tmpdir_prima.c_str(), 1);
    Rimuovi(path);
  }
  std::string operator/(const std::string& nome) const { return path + "/" + nome; }

  std::string path, tmpdir_prima;
};

inline void Scrivi(const std::string& percorso, const std::string& testo) {
  std::ofstream(percorso, std::ios::binary) << testo;
}

inline std::string Leggi(const std::string& percorso) {
  std::ifstream f(percorso, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// The names in a folder that start with the prefix.
inline std::vector<std::string> FileCon(const std::string& cartella, const std::string& prefisso) {
  std::vector<std::string> trovati;
  if (DIR* d = opendir(cartella.c_str())) {
    while (dirent* e = readdir(d))
      if (std::string(e->d_name).rfind(prefisso, 0) == 0) trovati.push_back(e->d_name);
    closedir(d);
  }
  return trovati;
}

}  // namespace prova_record

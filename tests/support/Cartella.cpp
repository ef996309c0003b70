/*
 * Gives tests a private temporary folder, environment variables changed only for one scope, and
 * whole-file reads and writes. Cartella makes its folder with mkdtemp and removes it recursively
 * when destroyed. Casa builds on Cartella: it makes three subfolders and points XDG_DATA_HOME,
 * TMPDIR and XDG_RUNTIME_DIR at them through Variabile members. Those members restore the old
 * values when destroyed, before the base destructor removes the folder.
 */
#include "Cartella.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace prova {

// Records whether the variable existed, so the destructor can tell an unset variable from an empty
// one.
Variabile::Variabile(const char* nome, const char* valore) : nome_(nome) {
  const char* v = std::getenv(nome);
  cera_ = v != nullptr;
  prima_ = v ? v : "";
  if (valore)
    ::setenv(nome, valore, 1);
  else
    ::unsetenv(nome);
}

Variabile::~Variabile() {
  if (cera_)
    ::setenv(nome_.c_str(), prima_.c_str(), 1);
  else
    ::unsetenv(nome_.c_str());
}

namespace {

// Removes a file or a folder with everything in it; a folder without permissions gets them first.
void Rimuovi(const std::string& percorso) {
  struct stat st {};
  // lstat, not stat, so a symbolic link is removed itself and never followed into its target.
  if (::lstat(percorso.c_str(), &st) != 0) return;
  if (!S_ISDIR(st.st_mode)) {
    ::unlink(percorso.c_str());
    return;
  }
  ::chmod(percorso.c_str(), 0700);
  // Permissions were granted just before, so a read-only folder can be listed and emptied before
  // rmdir.
  for (const std::string& n : Voci(percorso)) Rimuovi(percorso + "/" + n);
  ::rmdir(percorso.c_str());
}

}  // namespace

Cartella::Cartella() {
  // Read once, at the first Cartella. Casa later points TMPDIR into its own folder, and later
  // folders must still go under the starting base.
  static const std::string base = [] {
    const char* t = std::getenv("TMPDIR");
    return std::string(t && *t ? t : "/tmp");
  }();
  std::string modello = base + "/mq-prova.XXXXXX";
  if (!::mkdtemp(modello.data())) throw std::runtime_error("mkdtemp " + modello);
  path = modello;
}

Cartella::~Cartella() { Rimuovi(path.string()); }

namespace {
std::string Sottocartella(const Cartella& c, const char* nome) {
  const std::string p = c / nome;
  ::mkdir(p.c_str(), 0700);
  return p;
}
}  // namespace

// The base Cartella is built before the members, so its path already exists when each initializer
// creates its subfolder.
Casa::Casa()
    : xdg("XDG_DATA_HOME", Sottocartella(*this, "dati").c_str()),
      tmpdir("TMPDIR", Sottocartella(*this, "tmp").c_str()),
      runtime("XDG_RUNTIME_DIR", Sottocartella(*this, "run").c_str()) {}

std::vector<std::string> Voci(const std::string& cartella, const std::string& prefisso) {
  std::vector<std::string> v;
  if (DIR* d = ::opendir(cartella.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      const std::string n = e->d_name;
      // rfind(prefisso, 0) == 0 is a prefix test; an empty prefix keeps every name.
      if (n != "." && n != ".." && n.rfind(prefisso, 0) == 0) v.push_back(n);
    }
    ::closedir(d);
  }
  std::sort(v.begin(), v.end());
  return v;
}

void Scrivi(const std::string& percorso, std::string_view dati, bool eseguibile) {
  std::ofstream(percorso, std::ios::binary).write(dati.data(), static_cast<std::streamsize>(dati.size()));
  if (eseguibile) ::chmod(percorso.c_str(), 0700);
}

void Scrivi(const std::string& percorso, const Byte& dati) {
  Scrivi(percorso, std::string_view(reinterpret_cast<const char*>(dati.data()), dati.size()));
}

}  // namespace prova

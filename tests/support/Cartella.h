#pragma once
// Files for tests: a fresh folder removed at the end, a stand-in for the user's own folders, an
// environment variable set for a while, and whole files read and written.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace prova {

// Gives an environment variable a value (nullptr unsets it) until the end of the scope, then
// gives it back what it had.
class Variabile {
 public:
  Variabile(const char* nome, const char* valore);
  ~Variabile();
  Variabile(const Variabile&) = delete;
  Variabile& operator=(const Variabile&) = delete;

 private:
  std::string nome_, prima_;
  bool cera_;
};

// A fresh folder under the temporary folder the tests started with ($TMPDIR, else /tmp: a test
// may point TMPDIR elsewhere later), removed at the end with everything in it, read-only
// folders too.
struct Cartella {
  Cartella();
  ~Cartella();
  Cartella(const Cartella&) = delete;
  Cartella& operator=(const Cartella&) = delete;
  std::filesystem::path operator/(const std::string& nome) const { return path / nome; }
  std::filesystem::path path;
};

// A Cartella that stands for the user's own folders during one test: XDG_DATA_HOME is its empty
// "dati" and TMPDIR its empty "tmp", so nothing the test does reaches the real user's files, and
// XDG_RUNTIME_DIR its private "run", as a desktop session has one (libraries the programs reach,
// a sound server's client among them, keep their sockets there rather than in TMPDIR); the
// variables come back as they were at the end.
struct Casa : Cartella {
  Casa();
  Variabile xdg, tmpdir, runtime;
};

// The names in a folder that start with `prefisso`, in order.
std::vector<std::string> Voci(const std::string& cartella, const std::string& prefisso = "");

// A whole file ("" or nothing when it cannot be read), as text or as bytes.
template <class Contenuto = std::string>
Contenuto Leggi(const std::string& percorso) {
  std::ifstream f(percorso, std::ios::binary);
  return Contenuto(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}
// Bytes, and the bytes of a text.
using Byte = std::vector<unsigned char>;
inline Byte InByte(std::string_view testo) { return Byte(testo.begin(), testo.end()); }

// Writes a whole file; an executable one has every permission for its owner.
void Scrivi(const std::string& percorso, std::string_view dati, bool eseguibile = false);
void Scrivi(const std::string& percorso, const Byte& dati);

}  // namespace prova

// Helpers shared by the wizard's tests: a private folder per test, files, and a fake
// wizard file that carries a payload laid out the way the build lays it out.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CostanteBuild.h"
#include "Pacchetto.h"
#include "Scrittore.h"

namespace mqtest {

namespace fs = std::filesystem;

// A fresh folder under the temporary folder the tests started with (they point TMPDIR
// at folders of their own later).
inline fs::path CartellaNuova() {
  static const fs::path base = fs::temp_directory_path();
  std::string m = (base / "mqwiz.XXXXXX").string();
  if (!mkdtemp(m.data())) std::abort();
  return m;
}

inline std::vector<unsigned char> Bytes(std::size_t n, unsigned seme) {
  std::vector<unsigned char> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>((i * 131 + seme * 7 + (i >> 8)) & 0xFF);
  return v;
}

// A picture the player can read, `n` bytes long (at least 70): a 2 by 2 BMP whose
// pixel rows are followed by filler.
inline std::vector<unsigned char> Foto(std::size_t n, unsigned seme) {
  if (n < 70) std::abort();
  std::vector<unsigned char> v = Bytes(n, seme);
  auto u32 = [&v](std::size_t i, std::uint32_t x) {
    for (int k = 0; k < 4; ++k) v[i + static_cast<std::size_t>(k)] = static_cast<unsigned char>(x >> (8 * k));
  };
  std::fill_n(v.begin(), 54, 0);
  v[0] = 'B', v[1] = 'M';
  u32(2, static_cast<std::uint32_t>(n));
  u32(10, 54);  // pixel rows start
  u32(14, 40);  // info header size
  u32(18, 2), u32(22, 2);
  v[26] = 1, v[28] = 24;  // one plane, 24 bits
  u32(34, 16);            // pixel bytes: two rows of 6 bytes padded to 8
  return v;
}

inline void Scrivi(const fs::path& p, const std::vector<unsigned char>& v) {
  std::ofstream f(p, std::ios::binary);
  f.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
}

inline std::vector<unsigned char> Leggi(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// A payload: a small stub carrying its own length behind the marker, then the player
// entry. `programma` is a wizard file of `p` bytes followed by that payload.
struct Programma {
  std::vector<unsigned char> carico;
  mq::Carico dove;
};

inline Programma FaiProgramma(const fs::path& cartella, std::size_t p = 4096, std::size_t giocatore = 12345) {
  std::vector<unsigned char> stub = Bytes(600, 1);
  for (auto& b : stub) b &= 0x7F;  // no accidental marker bytes
  mq::CampoCostante campo{};
  std::copy_n(MQ_MARCATORE_S, mq::kLunghezzaMarcatore, campo.marcatore);
  std::fill_n(campo.valore, mq::kLunghezzaValore, '?');
  std::copy_n(reinterpret_cast<const unsigned char*>(&campo), sizeof campo, stub.begin() + 100);
  if (!mq::ScriviCostante(stub, MQ_MARCATORE_S, stub.size())) std::abort();

  Programma r;
  r.carico = stub;
  mq::Intestazione h{};
  mq::ScriviIntestazione(mq::kNomeGiocatore, giocatore, h);
  r.carico.insert(r.carico.end(), h.begin(), h.end());
  const auto g = Bytes(giocatore, 2);
  r.carico.insert(r.carico.end(), g.begin(), g.end());

  std::vector<unsigned char> file(p, 0x11);
  file.insert(file.end(), r.carico.begin(), r.carico.end());
  const auto percorso = cartella / "mosaiquarium";
  Scrivi(percorso, file);
  r.dove = {percorso.string(), p, r.carico.size()};
  return r;
}

}  // namespace mqtest

// Helpers of the wizard's tests: pictures and bytes of a given length, and a fake wizard file
// that carries a payload laid out the way the build lays it out.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Cartella.h"
#include "CostanteBuild.h"
#include "FigureDiProva.h"
#include "Pacchetto.h"
#include "Scrittore.h"

namespace mqtest {

namespace fs = std::filesystem;
using prova::Scrivi;

inline prova::Byte Leggi(const fs::path& p) { return prova::Leggi<prova::Byte>(p); }

inline std::vector<unsigned char> Bytes(std::size_t n, unsigned seme) {
  std::vector<unsigned char> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>((i * 131 + seme * 7 + (i >> 8)) & 0xFF);
  return v;
}

// A picture the player can read, `n` bytes long (at least 70): a 2 by 2 BMP whose
// pixel rows are followed by filler.
inline std::vector<unsigned char> Foto(std::size_t n, unsigned seme) {
  const std::string bmp = prova::Bmp(2, 2, [seme](int x, int y) {
    return mq::Colore{static_cast<unsigned char>(seme * 7 + x), static_cast<unsigned char>(y * 131), 40};
  });
  if (n < bmp.size()) std::abort();
  std::vector<unsigned char> v = Bytes(n, seme);
  std::copy(bmp.begin(), bmp.end(), v.begin());
  return v;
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
  r.dove = {percorso.string(), p, r.carico.size(), std::nullopt};
  return r;
}

}  // namespace mqtest

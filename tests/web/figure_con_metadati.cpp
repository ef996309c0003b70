// The pictures of the page's test of what a JPEG may tell a browser besides its pixels: a JPEG for
// each Exif orientation, 1 to 8 (DIR/1.jpg ... DIR/8.jpg), and one with a colour profile
// (DIR/profilo.jpg), of a picture that every turn, mirror or change of colour shows (red grows to
// the right, green downwards); each with the board the player shows for it, as the player's own
// decoder reads it (DIR/1.rgb ...: 360 by 360 pixels, 3 bytes each, rows from the top).
//   figure_con_metadati DIR
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "FigureDiProva.h"
#include "Immagine.h"

namespace {

using Byte = std::vector<unsigned char>;

void Be(Byte& b, std::uint32_t v, int n) {
  for (int i = n - 1; i >= 0; --i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void Firma(Byte& b, const char* s) { b.insert(b.end(), s, s + 4); }
std::uint32_t Fisso(double v) { return static_cast<std::uint32_t>(v * 65536 + 0.5); }
void Xyz(Byte& b, const double (&v)[3]) {
  Firma(b, "XYZ ");
  Be(b, 0, 4);
  for (const double c : v) Be(b, Fisso(c), 4);
}

// An APP2 block holding an ICC profile of a screen with sRGB's primaries and a straight tone curve
// (gamma 1): a browser that applies it lightens every middle tone.
Byte SegmentoProfilo() {
  static constexpr double kBianco[3] = {0.9642, 1.0, 0.8249};
  static constexpr double kPrimari[3][3] = {
      {0.4361, 0.2225, 0.0139}, {0.3851, 0.7169, 0.0971}, {0.1431, 0.0606, 0.7141}};
  // The tags' data: the white point and the primaries (20 bytes each), one curve for all three.
  Byte dati;
  Xyz(dati, kBianco);
  for (const auto& p : kPrimari) Xyz(dati, p);
  Firma(dati, "curv");
  Be(dati, 0, 4);
  Be(dati, 1, 4);
  Be(dati, 0x0100, 2);  // gamma 1.0
  Be(dati, 0, 2);
  const char* etichette[] = {"wtpt", "rXYZ", "gXYZ", "bXYZ", "rTRC", "gTRC", "bTRC"};
  constexpr std::uint32_t kInizio = 128 + 4 + 7 * 12;
  Byte p;
  Be(p, kInizio + static_cast<std::uint32_t>(dati.size()), 4);
  Be(p, 0, 4);
  Be(p, 0x02100000, 4);
  Firma(p, "mntr");
  Firma(p, "RGB ");
  Firma(p, "XYZ ");
  p.resize(36, 0);
  Firma(p, "acsp");
  p.resize(68, 0);
  for (const double c : kBianco) Be(p, Fisso(c), 4);
  p.resize(128, 0);
  Be(p, 7, 4);
  for (std::uint32_t i = 0; i < 7; ++i) {
    Firma(p, etichette[i]);
    Be(p, kInizio + (i < 4 ? 20 * i : 80), 4);
    Be(p, i < 4 ? 20 : 14, 4);
  }
  p.insert(p.end(), dati.begin(), dati.end());
  Byte s = {0xFF, 0xE2};
  Be(s, static_cast<std::uint32_t>(2 + 14 + p.size()), 2);
  const char kIcc[] = "ICC_PROFILE";
  s.insert(s.end(), kIcc, kIcc + sizeof kIcc);  // its closing zero too
  s.push_back(1);                               // block 1 of 1
  s.push_back(1);
  s.insert(s.end(), p.begin(), p.end());
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: figure_con_metadati DIR\n");
    return 2;
  }
  // Larger than the board both ways, and not square: a quarter turn shows another corner.
  constexpr int kW = 480, kH = 400;
  for (const std::string nome : {"1", "2", "3", "4", "5", "6", "7", "8", "profilo"}) {
    const std::string base = std::string(argv[1]) + "/" + nome;
    prova::ScriviJpeg(base + ".jpg", kW, kH, [](int x, int y) {
      return mq::Colore{static_cast<unsigned char>(x * 255 / (kW - 1)), static_cast<unsigned char>(y * 255 / (kH - 1)),
                        static_cast<unsigned char>((x + y) % 64)};
    });
    const int o = nome == "profilo" ? 0 : std::stoi(nome);
    prova::InserisciSegmento(base + ".jpg", o ? prova::SegmentoOrientamento(o, o % 2 == 0) : SegmentoProfilo());
    mq::Immagine regione;
    if (const mq::Esito e = mq::CaricaRegione(base + ".jpg", mq::kLatoTavola, mq::kLatoTavola, regione); !e) {
      std::fprintf(stderr, "figure_con_metadati: %s\n", e.testo().c_str());
      return 1;
    }
    const mq::Immagine tavola = mq::SullaTavola(regione);
    std::ofstream out(base + ".rgb", std::ios::binary);
    out.write(reinterpret_cast<const char*>(tavola.rgb.data()), static_cast<std::streamsize>(tavola.rgb.size()));
    if (!out.flush()) {
      std::fprintf(stderr, "figure_con_metadati: cannot write %s.rgb\n", base.c_str());
      return 1;
    }
  }
  return 0;
}

#include "Adpcm.h"

#include <algorithm>
#include <cstring>

namespace mq {
namespace {

constexpr std::int16_t kPassi[89] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int kVariazioni[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

// The decoder's state, which the encoder follows too so that both predict alike.
struct Stato {
  int previsto = 0;
  int indice = 0;

  // Takes one 4-bit code: the new sample.
  std::int16_t Avanza(unsigned codice) {
    const int passo = kPassi[indice];
    int diff = passo >> 3;
    if (codice & 4) diff += passo;
    if (codice & 2) diff += passo >> 1;
    if (codice & 1) diff += passo >> 2;
    previsto = std::clamp(codice & 8 ? previsto - diff : previsto + diff, -32768, 32767);
    indice = std::clamp(indice + kVariazioni[codice & 7], 0, 88);
    return static_cast<std::int16_t>(previsto);
  }

  bool operator==(const Stato&) const = default;
};

// One block: its first sample, the step index it starts with, and the codes of the samples after
// the first. Of all the ways to code them, one of the nearest to them (the least sum of squared
// errors), found by keeping at each sample the kStrade best ways so far that end in different
// states; the step index to start with is chosen the same way. Coding each sample alone as near as
// it can be leaves the step too small for a sound that starts loud, or for a square wave's edge.
constexpr std::size_t kStrade = 16;
struct Blocco {
  std::int16_t primo;
  int indice;
  std::vector<unsigned> codici;
};
Blocco CodificaBlocco(std::span<const std::int16_t> campioni) {
  struct Strada {
    Stato s;
    double errore;
    std::uint32_t padre;  // its way at the sample before, in that sample's list
    unsigned codice;
  };
  std::vector<std::vector<Strada>> livelli(1);
  for (int indice = 0; indice <= 88; ++indice) livelli[0].push_back(Strada{Stato{campioni[0], indice}, 0, 0, 0});
  std::vector<Strada> candidate;
  for (const std::int16_t c : campioni.subspan(1)) {
    const auto& prima = livelli.back();
    candidate.clear();
    for (std::uint32_t p = 0; p < prima.size(); ++p)
      for (unsigned codice = 0; codice < 16; ++codice) {
        Strada n{prima[p].s, prima[p].errore, p, codice};
        const double d = double(n.s.Avanza(codice)) - c;
        n.errore += d * d;
        candidate.push_back(n);
      }
    std::sort(candidate.begin(), candidate.end(), [](const Strada& a, const Strada& b) { return a.errore < b.errore; });
    std::vector<Strada> tenute;
    for (const Strada& n : candidate) {
      if (std::none_of(tenute.begin(), tenute.end(), [&](const Strada& t) { return t.s == n.s; })) tenute.push_back(n);
      if (tenute.size() == kStrade) break;
    }
    livelli.push_back(std::move(tenute));
  }
  Blocco b{campioni[0], 0, std::vector<unsigned>(campioni.size() - 1)};
  std::uint32_t quale = 0;  // the best way is the first of the last list
  for (std::size_t i = b.codici.size(); i > 0; --i) {
    b.codici[i - 1] = livelli[i][quale].codice;
    quale = livelli[i][quale].padre;
  }
  b.indice = livelli[0][quale].s.indice;
  return b;
}

void Metti16(std::vector<unsigned char>& b, unsigned v) {
  b.push_back(static_cast<unsigned char>(v & 0xff));
  b.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}
void Metti32(std::vector<unsigned char>& b, std::uint32_t v) {
  Metti16(b, v & 0xffff);
  Metti16(b, v >> 16);
}
void Pezzo(std::vector<unsigned char>& b, const char* nome, std::uint32_t lunghezza) {
  b.insert(b.end(), nome, nome + 4);
  Metti32(b, lunghezza);
}

// The WAV image: a fmt chunk of 16 bytes, or of 20 for IMA ADPCM (with the samples a block),
// the fact chunk where given, and the data.
std::vector<unsigned char> Immagine(std::uint16_t formato, std::uint32_t frequenza, std::uint16_t bit,
                                    std::uint16_t blocco, std::uint32_t byte_al_secondo, std::uint32_t fact,
                                    std::span<const unsigned char> dati) {
  const bool adpcm = formato == kFormatoImaAdpcm;
  const std::uint32_t fmt = adpcm ? 20 : 16;
  std::vector<unsigned char> b;
  b.reserve(12 + 8 + fmt + (adpcm ? 12 : 0) + 8 + dati.size() + 1);
  Pezzo(b, "RIFF", 0);  // its length is set at the end
  b.insert(b.end(), {'W', 'A', 'V', 'E'});
  Pezzo(b, "fmt ", fmt);
  Metti16(b, formato);
  Metti16(b, 1);
  Metti32(b, frequenza);
  Metti32(b, byte_al_secondo);
  Metti16(b, blocco);
  Metti16(b, bit);
  if (adpcm) {
    Metti16(b, 2);
    Metti16(b, kCampioniBlocco);
    Pezzo(b, "fact", 4);
    Metti32(b, fact);
  }
  Pezzo(b, "data", static_cast<std::uint32_t>(dati.size()));
  b.insert(b.end(), dati.begin(), dati.end());
  if (dati.size() & 1) b.push_back(0);
  const std::uint32_t riff = static_cast<std::uint32_t>(b.size() - 8);
  for (int i = 0; i < 4; ++i) b[4 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(riff >> (8 * i));
  return b;
}

}  // namespace

std::vector<unsigned char> CodificaAdpcm(std::span<const std::int16_t> campioni) {
  std::vector<unsigned char> b;
  b.reserve(campioni.size() / 2 + (campioni.size() / kCampioniBlocco + 1) * 4 + 1);
  for (std::size_t da = 0; da < campioni.size(); da += kCampioniBlocco) {
    const Blocco blocco = CodificaBlocco(campioni.subspan(da, std::min(kCampioniBlocco, campioni.size() - da)));
    Metti16(b, static_cast<std::uint16_t>(blocco.primo));
    b.push_back(static_cast<unsigned char>(blocco.indice));
    b.push_back(0);
    const auto& c = blocco.codici;
    for (std::size_t i = 0; i < c.size(); i += 2)
      b.push_back(static_cast<unsigned char>(c[i] | (i + 1 < c.size() ? c[i + 1] << 4 : 0)));
  }
  return b;
}

std::vector<std::int16_t> DecodificaAdpcm(std::span<const unsigned char> blocchi, std::size_t campioni) {
  std::vector<std::int16_t> out;
  out.reserve(std::min(campioni, blocchi.size() * 2 + 1));
  for (std::size_t da = 0; da + 4 <= blocchi.size() && out.size() < campioni; da += kByteBlocco) {
    const auto blocco = blocchi.subspan(da, std::min(kByteBlocco, blocchi.size() - da));
    Stato s;
    s.previsto = static_cast<std::int16_t>(blocco[0] | blocco[1] << 8);
    s.indice = std::min<int>(blocco[2], 88);
    out.push_back(static_cast<std::int16_t>(s.previsto));
    for (std::size_t i = 4; i < blocco.size() && out.size() < campioni; ++i) {
      out.push_back(s.Avanza(blocco[i] & 0x0f));
      if (out.size() < campioni) out.push_back(s.Avanza(blocco[i] >> 4));
    }
    if (blocco.size() < kByteBlocco) break;  // the last block, or one cut short
  }
  return out;
}

std::vector<unsigned char> WavAdpcm(const Wav& pcm) {
  if (pcm.canali != 1) return {};
  std::vector<std::int16_t> campioni;
  campioni.reserve(pcm.dati.size());
  if (pcm.bit == 8)
    for (const unsigned char c : pcm.dati) campioni.push_back(static_cast<std::int16_t>((c - 128) * 256));
  else
    for (std::size_t i = 0; i + 1 < pcm.dati.size(); i += 2)
      campioni.push_back(static_cast<std::int16_t>(pcm.dati[i] | pcm.dati[i + 1] << 8));
  const auto blocchi = CodificaAdpcm(campioni);
  return Immagine(kFormatoImaAdpcm, pcm.frequenza, 4, kByteBlocco,
                  static_cast<std::uint32_t>(std::uint64_t(pcm.frequenza) * kByteBlocco / kCampioniBlocco),
                  static_cast<std::uint32_t>(campioni.size()), blocchi);
}

std::vector<unsigned char> WavPcm(std::span<const unsigned char> adpcm) {
  const std::optional<Wav> wav = LeggiPezziWav(adpcm);
  if (!wav || wav->formato != kFormatoImaAdpcm || wav->canali != 1 || wav->bit != 4 || wav->blocco != kByteBlocco ||
      wav->frequenza == 0)
    return {};
  // Without a fact chunk, every sample the blocks hold.
  const auto campioni = DecodificaAdpcm(wav->dati, wav->campioni ? wav->campioni : wav->dati.size() * 2);
  std::vector<unsigned char> dati;
  dati.reserve(campioni.size() * 2);
  for (const std::int16_t c : campioni) Metti16(dati, static_cast<std::uint16_t>(c));
  return Immagine(1, wav->frequenza, 16, 2, wav->frequenza * 2, 0, dati);
}

}  // namespace mq

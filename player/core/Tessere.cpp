/*
 * Turns the fixed side table of the 36 tiles into masks: CostruisciSagoma draws the body square at
 * its offset, then adds a disc for each knob side and cuts one for each socket side. GruppiSagome
 * gathers tiles with equal entries, so that SagomaTessere builds each distinct mask once and
 * copies it to every tile of its group.
 */
#include "Tessere.h"

#include "Costanti.h"

namespace mq {
namespace {

constexpr Lato P = Lato::Piatto, D = Lato::Dente, I = Lato::Incavo;

// Body offset and sides (left, top, right, bottom) of tiles 1 to 36.
constexpr std::array<Sagoma, 36> kTabella{{
    {0, 10, P, P, D, I},  {0, 10, I, P, D, I},  {0, 0, I, P, I, D},   {10, 0, D, P, I, I},  {10, 0, D, P, I, D},
    {10, 0, D, P, P, I},  {0, 10, P, D, D, I},  {0, 10, I, D, I, I},  {10, 0, D, I, I, D},  {10, 10, D, D, I, I},
    {10, 10, D, I, I, P}, {10, 10, D, D, P, I}, {0, 10, P, D, D, P},  {0, 10, I, D, D, I},  {0, 10, I, I, D, I},
    {0, 10, I, D, D, I},  {0, 0, I, P, I, D},   {10, 10, D, D, P, I}, {0, 10, P, P, I, I},  {10, 10, D, D, I, I},
    {10, 10, D, D, P, P}, {0, 10, P, D, D, I},  {0, 0, I, I, I, D},   {10, 10, D, D, P, P}, {0, 10, P, D, I, I},
    {10, 10, D, D, I, I}, {10, 0, D, P, I, I},  {10, 10, D, D, I, I}, {10, 0, D, I, I, D},  {10, 0, D, P, P, D},
    {0, 10, P, D, D, P},  {0, 10, I, D, I, P},  {10, 10, D, D, I, P}, {10, 10, D, D, I, P}, {10, 10, D, I, I, P},
    {10, 10, D, I, P, P},
}};

// Disc boxes (left, top, right, bottom) relative to the body's corner, knob then socket.
struct Box {
  int l, t, r, b;
};
// Indexed left, top, right, bottom like lati below. A left knob spans -10 to 22 and reaches 10
// pixels past the body's left edge; a left socket spans -22 to 10 and cuts 10 pixels into it.
constexpr Box kDente[4] = {{-10, 14, 22, 46}, {14, -10, 46, 22}, {38, 14, 70, 46}, {14, 38, 46, 70}};
constexpr Box kIncavo[4] = {{-22, 14, 10, 46}, {14, -22, 46, 10}, {50, 14, 82, 46}, {14, 50, 46, 82}};

}  // namespace

// at() throws std::out_of_range for any i outside 1 to 36.
const Sagoma& SagomaDi(int i) { return kTabella.at(static_cast<std::size_t>(i - 1)); }

Maschera CostruisciSagoma(const Sagoma& s, int lato, int densita) {
  const int d = densita;
  Maschera m(lato * d, lato * d);
  // Offsets are added before scaling, so at density 2 a dx of 10 puts the body at 20.
  m.UnisciRettangolo(s.dx * d, s.dy * d, (s.dx + kCella) * d, (s.dy + kCella) * d);
  const Lato lati[4] = {s.sx, s.su, s.dx_, s.giu};
  // A flat side adds and removes nothing, leaving the body's straight edge.
  for (int k = 0; k < 4; ++k) {
    if (lati[k] == Lato::Dente) {
      const Box& b = kDente[k];
      m.UnisciDisco((s.dx + b.l) * d, (s.dy + b.t) * d, (s.dx + b.r) * d, (s.dy + b.b) * d);
    } else if (lati[k] == Lato::Incavo) {
      const Box& b = kIncavo[k];
      m.SottraiDisco((s.dx + b.l) * d, (s.dy + b.t) * d, (s.dx + b.r) * d, (s.dy + b.b) * d);
    }
  }
  return m;
}

std::vector<std::vector<int>> GruppiSagome() {
  std::vector<std::vector<int>> gruppi;
  for (int i = 1; i <= kTessere; ++i) {
    bool trovato = false;
    for (auto& g : gruppi)
      if (SagomaDi(g.front()) == SagomaDi(i)) {
        g.push_back(i);
        trovato = true;
        break;
      }
    if (!trovato) gruppi.push_back({i});
  }
  return gruppi;
}

std::array<Maschera, 36> SagomaTessere(int lato, int densita) {
  std::array<Maschera, 36> sagome;
  for (const auto& g : GruppiSagome()) {
    const Maschera m = CostruisciSagoma(SagomaDi(g.front()), lato, densita);
    // Each tile of the group gets its own copy of the mask built once.
    for (int i : g) sagome[static_cast<std::size_t>(i - 1)] = m;
  }
  return sagome;
}

}  // namespace mq

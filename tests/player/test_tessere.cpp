#include <gtest/gtest.h>

#include <vector>

#include "Costanti.h"
#include "Disposizione.h"
#include "Taglio.h"
#include "Tessere.h"

using namespace mq;

namespace {
// How many outlines cover each board pixel when every tile stands at its home place.
std::vector<int> Copertura(const std::array<Maschera, 36>& sagome) {
  std::vector<int> n(kLatoTavola * kLatoTavola, 0);
  for (int i = 1; i <= kTessere; ++i) {
    const Punto casa = PosizioneCasa(i, {0, 0});
    const Maschera& m = sagome[i - 1];
    for (int y = 0; y < m.h(); ++y)
      for (int x = 0; x < m.w(); ++x) {
        if (!m.Contiene(x, y)) continue;
        const int bx = casa.x + x, by = casa.y + y;
        EXPECT_TRUE(bx >= 0 && by >= 0 && bx < kLatoTavola && by < kLatoTavola)
            << "tile " << i << " reaches off the board at " << bx << "," << by;
        if (bx >= 0 && by >= 0 && bx < kLatoTavola && by < kLatoTavola) ++n[by * kLatoTavola + bx];
      }
  }
  return n;
}
}  // namespace

TEST(Sagome, CopronoLaTavolaUnaSolaVolta) {
  const auto n = Copertura(SagomaTessere(kLatoTessera));
  for (int y = 0; y < kLatoTavola; ++y)
    for (int x = 0; x < kLatoTavola; ++x) ASSERT_EQ(n[y * kLatoTavola + x], 1) << "board pixel " << x << "," << y;
}

TEST(Sagome, DenteEIncavoSonoGliStessiPixel) {
  // Across every inner edge, what one tile gains beyond its cell is exactly what its neighbour lacks.
  const auto sagome = SagomaTessere(kLatoTessera);
  for (int i = 1; i <= kTessere; ++i) {
    const Punto casa = PosizioneCasa(i, {0, 0});
    const int cx = (ColonnaDi(i) - 1) * kCella, cy = (RigaDi(i) - 1) * kCella;
    int fuori = 0;
    for (int y = 0; y < kCornice; ++y)
      for (int x = 0; x < kCornice; ++x) {
        const int bx = casa.x + x, by = casa.y + y;
        const bool nellaCella = bx >= cx && bx < cx + kCella && by >= cy && by < cy + kCella;
        if (sagome[i - 1].Contiene(x, y) && !nellaCella) ++fuori;
      }
    // The knob pixels must be missing from the cell of the neighbour (checked by the exact cover above);
    // here: a tile with a knob reaches out, one without stays in its cell.
    const Sagoma& s = SagomaDi(i);
    const bool haDenti = s.sx == Lato::Dente || s.su == Lato::Dente || s.dx_ == Lato::Dente || s.giu == Lato::Dente;
    EXPECT_EQ(fuori > 0, haDenti) << "tile " << i;
  }
}

TEST(Sagome, TabellaCoerente) {
  int piatti = 0;
  for (int i = 1; i <= kTessere; ++i) {
    const Sagoma& s = SagomaDi(i);
    // Sides on the board's edge are flat; a knob needs the margin on its side.
    if (ColonnaDi(i) == 1) {
      EXPECT_EQ(s.sx, Lato::Piatto) << i;
    }
    if (ColonnaDi(i) == 6) {
      EXPECT_EQ(s.dx_, Lato::Piatto) << i;
    }
    if (RigaDi(i) == 1) {
      EXPECT_EQ(s.su, Lato::Piatto) << i;
    }
    if (RigaDi(i) == 6) {
      EXPECT_EQ(s.giu, Lato::Piatto) << i;
    }
    if (s.sx == Lato::Dente) {
      EXPECT_EQ(s.dx, 10) << i;
    }
    if (s.dx_ == Lato::Dente) {
      EXPECT_EQ(s.dx, 0) << i;
    }
    if (s.su == Lato::Dente) {
      EXPECT_EQ(s.dy, 10) << i;
    }
    if (s.giu == Lato::Dente) {
      EXPECT_EQ(s.dy, 0) << i;
    }
    if (ColonnaDi(i) < 6) {
      const Sagoma& d = SagomaDi(i + 1);
      EXPECT_EQ(s.dx_ == Lato::Dente, d.sx == Lato::Incavo) << i;
      EXPECT_EQ(s.dx_ == Lato::Incavo, d.sx == Lato::Dente) << i;
      piatti += s.dx_ == Lato::Piatto;
    }
    if (RigaDi(i) < 6) {
      const Sagoma& g = SagomaDi(i + 6);
      EXPECT_EQ(s.giu == Lato::Dente, g.su == Lato::Incavo) << i;
      EXPECT_EQ(s.giu == Lato::Incavo, g.su == Lato::Dente) << i;
      piatti += s.giu == Lato::Piatto;
    }
  }
  EXPECT_EQ(piatti, 5);
}

TEST(Sagome, GruppiECopieProprie) {
  const auto gruppi = GruppiSagome();
  EXPECT_EQ(gruppi.size(), 23u);
  const std::vector<int> quattro{10, 20, 26, 28};
  EXPECT_NE(std::find(gruppi.begin(), gruppi.end(), quattro), gruppi.end());
  const auto sagome = SagomaTessere(kLatoTessera);
  EXPECT_EQ(sagome[9], sagome[27]);
  EXPECT_NE(&sagome[9], &sagome[27]);
}

TEST(Sagome, EsempioTessera1) {
  // The body (0, 10, 60, 70), the knob in (38, 24, 70, 56), the socket in (14, 60, 46, 92).
  const Maschera m = CostruisciSagoma(SagomaDi(1), kLatoTessera);
  EXPECT_FALSE(m.Contiene(5, 5));    // margin above the body
  EXPECT_TRUE(m.Contiene(5, 15));    // body
  EXPECT_TRUE(m.Contiene(65, 40));   // knob on the right
  EXPECT_FALSE(m.Contiene(65, 15));  // right margin beside the knob
  EXPECT_FALSE(m.Contiene(30, 65));  // socket at the bottom
  EXPECT_TRUE(m.Contiene(5, 65));    // body beside the socket
  EXPECT_FALSE(m.Contiene(72, 40));  // outside the 70 by 70 frame
}

// Every tile carries the board's pixels of its home place through its outline: put back at home,
// the 36 pictures rebuild the board exactly; what lies outside an outline is transparent.
TEST(Taglio, LeTessereACasaRicompongonoLaTavola) {
  Immagine tavola(kLatoTavola, kLatoTavola);
  for (int y = 0; y < kLatoTavola; ++y)
    for (int x = 0; x < kLatoTavola; ++x)
      tavola.Imposta(
          x, y,
          {static_cast<unsigned char>(x * 7), static_cast<unsigned char>(y * 5), static_cast<unsigned char>(x ^ y)});
  const auto sagome = SagomaTessere(kLatoTessera);
  std::array<const Maschera*, 36> puntatori;
  for (int i = 0; i < kTessere; ++i) puntatori[i] = &sagome[i];
  const auto figure = TagliaImmagine(tavola, puntatori);
  std::vector<int> coperti(kLatoTavola * kLatoTavola, 0);
  for (int i = 1; i <= kTessere; ++i) {
    const FiguraTessera& f = figure[i - 1];
    ASSERT_EQ(f.rgba.size(), std::size_t{kCornice * kCornice * 4});
    const Punto casa = PosizioneCasa(i, {0, 0});
    for (int y = 0; y < kCornice; ++y)
      for (int x = 0; x < kCornice; ++x) {
        ASSERT_EQ(f.Opaco(x, y), sagome[i - 1].Contiene(x, y)) << i << " " << x << "," << y;
        if (!f.Opaco(x, y)) continue;
        const int bx = casa.x + x, by = casa.y + y;
        ASSERT_TRUE(bx >= 0 && by >= 0 && bx < kLatoTavola && by < kLatoTavola) << i;
        ASSERT_EQ(f.At(x, y), tavola.At(bx, by)) << i << " " << x << "," << y;
        ++coperti[by * kLatoTavola + bx];
      }
  }
  for (int n : coperti) ASSERT_EQ(n, 1);
}

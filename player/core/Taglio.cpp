/*
 * Cuts each of the 36 tile pictures from the board: a lato-square window of the board is copied
 * onto white, then turned into RGBA whose alpha comes from that tile's mask.
 */
#include "Taglio.h"

#include "Tessere.h"

namespace mq {

std::array<FiguraTessera, 36> TagliaImmagine(const Immagine& tavola, const std::array<const Maschera*, 36>& sagome,
                                             int densita) {
  const int d = densita, lato = kCornice * d;
  std::array<FiguraTessera, 36> figure;
  for (int i = 1; i <= kTessere; ++i) {
    const Sagoma& s = SagomaDi(i);
    Immagine q(lato, lato, {255, 255, 255});
    // For tile 8 (row 2, column 2, dx 0, dy 10) at density 1, the window starts at x = kCella, y =
    // kCella - 10.
    q.Copia(tavola, (kCella * (ColonnaDi(i) - 1) - s.dx) * d, (kCella * (RigaDi(i) - 1) - s.dy) * d, 0, 0, lato, lato);
    const Maschera& sagoma = *sagome[i - 1];
    figure[i - 1].lato = lato;
    std::vector<std::uint8_t>& rgba = figure[i - 1].rgba;
    rgba.assign(static_cast<std::size_t>(lato) * lato * 4, 0);
    for (int y = 0; y < lato; ++y)
      for (int x = 0; x < lato; ++x) {
        std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * lato + x) * 4];
        const std::uint8_t* c = q.Pixel(x, y);
        p[0] = c[0], p[1] = c[1], p[2] = c[2];
        // Colour is kept even where alpha is 0.
        p[3] = sagoma.Contiene(x, y) ? 255 : 0;
      }
  }
  return figure;
}

}  // namespace mq

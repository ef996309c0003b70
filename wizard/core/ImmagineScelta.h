// The picture chosen in the wizard's window as the window previews it, before any puzzle is
// written: what the board will show, with the picture fitted to it or as it is, and the length
// the fitted picture will have in the puzzle. Plain code; the window only shows what this says.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Immagine.h"
#include "Pacchetto.h"

namespace mq {

class ImmagineScelta {
 public:
  // One of the two ways the picture can go into the puzzle, as the board will show it.
  struct Vista {
    bool letta = false;           // false: the picture cannot go in this way, for `motivo`
    Immagine tavola;              // the board's square
    std::string motivo;           // why not (Italian), when not `letta`
    std::uint64_t lunghezza = 0;  // the bytes of the picture's entry
    int lato = kLatoTavola;       // fitted: the side of the stored square
  };

  // Nothing is read yet: each way is worked out, from the file as it is then, when first asked.
  explicit ImmagineScelta(std::string percorso, std::uint64_t limite = kLunghezzaMassima)
      : percorso_(std::move(percorso)), limite_(limite) {}

  // Fitted by AdattaImmagine.
  const Vista& Adattata();
  // Fitted for the web page, to a square of up to kLatoPaginaMassimo (no board's square: the
  // page's board shows what Adattata shows, only sharper).
  const Vista& AdattataPagina();
  // As it is: the player reads its top-left region.
  const Vista& Originale();
  // The window's check box when the picture is chosen: fitted unless the picture is the
  // board's size and upright already.
  bool AdattaPredefinita();
  // The board as the photo's Exif thumbnail shows it (TavolaMiniatura), read from the file's first
  // kInizioMiniatura bytes, where the Exif block must lie; empty when there is none.
  Immagine Miniatura() const;
  static constexpr std::size_t kInizioMiniatura = 128 * 1024;

 private:
  bool Leggi(std::vector<unsigned char>& dati, Vista& v) const;
  Vista Adatta(int latoMassimo);
  std::string percorso_;
  std::uint64_t limite_;
  std::optional<Vista> adattata_, adattataPagina_, originale_;
  bool giaAdatta_ = false;
};

}  // namespace mq

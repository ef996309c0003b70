#include "Exif.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "TipoImmagine.h"

namespace mq {

namespace {

constexpr int kDritta = 1;
constexpr std::uint16_t kEtichettaOrientamento = 0x0112;
constexpr std::uint16_t kTipoShort = 3;
constexpr std::uint16_t kTipoLong = 4;
// In IFD1, the thumbnail's place (from the TIFF header) and length.
constexpr std::uint16_t kEtichettaInizioMiniatura = 0x0201;
constexpr std::uint16_t kEtichettaLunghezzaMiniatura = 0x0202;

// The TIFF structure inside the Exif block, in its own byte order.
class Tiff {
 public:
  explicit Tiff(std::span<const unsigned char> d) : d_(d) {}
  bool Leggi16(std::size_t pos, std::uint16_t& v) const {
    if (pos > d_.size() || d_.size() - pos < 2) return false;
    v = grande_ ? static_cast<std::uint16_t>(d_[pos] << 8 | d_[pos + 1])
                : static_cast<std::uint16_t>(d_[pos + 1] << 8 | d_[pos]);
    return true;
  }
  bool Leggi32(std::size_t pos, std::uint32_t& v) const {
    std::uint16_t a = 0, b = 0;
    if (!Leggi16(pos, a) || !Leggi16(pos + 2, b)) return false;
    v = grande_ ? static_cast<std::uint32_t>(a) << 16 | b : static_cast<std::uint32_t>(b) << 16 | a;
    return true;
  }
  int Orientamento() {
    std::uint32_t ifd = 0;
    std::uint16_t voci = 0;
    if (!Intestazione(ifd) || !Leggi16(ifd, voci)) return kDritta;
    // Each entry: tag, type, count, then the value itself when it fits in four bytes.
    for (std::size_t i = 0; i < voci; ++i) {
      const std::size_t voce = static_cast<std::size_t>(ifd) + 2 + i * 12;
      std::uint16_t etichetta = 0, tipo = 0, valore = 0;
      std::uint32_t quanti = 0;
      if (!Leggi16(voce, etichetta) || !Leggi16(voce + 2, tipo) || !Leggi32(voce + 4, quanti) ||
          !Leggi16(voce + 8, valore))
        return kDritta;
      if (etichetta != kEtichettaOrientamento) continue;
      if (tipo != kTipoShort || quanti < 1 || valore < 1 || valore > 8) return kDritta;
      return valore;
    }
    return kDritta;
  }

  std::span<const unsigned char> Miniatura() {
    std::uint32_t ifd0 = 0, ifd1 = 0;
    std::uint16_t voci = 0;
    // IFD1 follows the link at the end of IFD0.
    if (!Intestazione(ifd0) || !Leggi16(ifd0, voci) ||
        !Leggi32(static_cast<std::size_t>(ifd0) + 2 + static_cast<std::size_t>(voci) * 12, ifd1) || ifd1 == 0 ||
        !Leggi16(ifd1, voci))
      return {};
    std::uint32_t inizio = 0, lunghezza = 0;
    bool haInizio = false, haLunghezza = false;
    for (std::size_t i = 0; i < voci; ++i) {
      const std::size_t voce = static_cast<std::size_t>(ifd1) + 2 + i * 12;
      std::uint16_t etichetta = 0, tipo = 0;
      std::uint32_t quanti = 0, valore = 0;
      if (!Leggi16(voce, etichetta) || !Leggi16(voce + 2, tipo) || !Leggi32(voce + 4, quanti)) return {};
      if (etichetta != kEtichettaInizioMiniatura && etichetta != kEtichettaLunghezzaMiniatura) continue;
      if (quanti != 1) return {};
      if (tipo == kTipoLong) {
        if (!Leggi32(voce + 8, valore)) return {};
      } else if (tipo == kTipoShort) {
        std::uint16_t corto = 0;
        if (!Leggi16(voce + 8, corto)) return {};
        valore = corto;
      } else {
        return {};
      }
      (etichetta == kEtichettaInizioMiniatura ? inizio : lunghezza) = valore;
      (etichetta == kEtichettaInizioMiniatura ? haInizio : haLunghezza) = true;
    }
    // Both within the Exif block: 32-bit offsets, compared in 64 bits so that their sum cannot wrap.
    if (!haInizio || !haLunghezza || lunghezza < 2 ||
        static_cast<std::uint64_t>(inizio) + lunghezza > static_cast<std::uint64_t>(d_.size()))
      return {};
    const auto miniatura = d_.subspan(inizio, lunghezza);
    if (miniatura[0] != 0xFF || miniatura[1] != 0xD8) return {};
    return miniatura;
  }

 private:
  // The byte order and the place of IFD0.
  bool Intestazione(std::uint32_t& ifd) {
    if (d_.size() < 8) return false;
    if (d_[0] == 'M' && d_[1] == 'M')
      grande_ = true;
    else if (!(d_[0] == 'I' && d_[1] == 'I'))
      return false;
    std::uint16_t magia = 0;
    return Leggi16(2, magia) && magia == 42 && Leggi32(4, ifd);
  }
  std::span<const unsigned char> d_;
  bool grande_ = false;
};

// The TIFF structure of the first Exif block of the JPEG `dati`; empty when there is none.
std::span<const unsigned char> BloccoExif(std::span<const unsigned char> dati) {
  if (RiconosciImmagine(dati) != TipoImmagine::Jpeg) return {};
  // The segments before the picture's data: a marker, then a big-endian length that counts itself.
  std::size_t pos = 2;
  while (pos + 4 <= dati.size()) {
    if (dati[pos] != 0xFF) return {};
    const unsigned char marcatore = dati[pos + 1];
    if (marcatore == 0xFF) {  // fill bytes before a marker
      ++pos;
      continue;
    }
    // Start of scan, end of image: no Exif block comes after these.
    if (marcatore == 0xDA || marcatore == 0xD9) return {};
    // Markers without a segment.
    if (marcatore == 0x01 || (marcatore >= 0xD0 && marcatore <= 0xD7)) {
      pos += 2;
      continue;
    }
    const std::size_t lunghezza = static_cast<std::size_t>(dati[pos + 2]) << 8 | dati[pos + 3];
    if (lunghezza < 2 || lunghezza > dati.size() - pos - 2) return {};
    const auto segmento = dati.subspan(pos + 4, lunghezza - 2);
    static constexpr unsigned char kExif[6] = {'E', 'x', 'i', 'f', 0, 0};
    if (marcatore == 0xE1 && segmento.size() >= sizeof kExif && std::memcmp(segmento.data(), kExif, sizeof kExif) == 0)
      return segmento.subspan(sizeof kExif);
    pos += 2 + lunghezza;
  }
  return {};
}

}  // namespace

int OrientamentoExif(std::span<const unsigned char> dati) { return Tiff(BloccoExif(dati)).Orientamento(); }

std::span<const unsigned char> MiniaturaExif(std::span<const unsigned char> dati) {
  return Tiff(BloccoExif(dati)).Miniatura();
}

}  // namespace mq

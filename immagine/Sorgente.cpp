/*
 * Supplies the picture's bytes from a descriptor or a memory span and picks a decoder by the first
 * bytes. The three public loaders differ only in what they hand to the shared Leggi: the source,
 * the size limits, the reduction and the JPEG memory cap. The path variant opens the file without
 * waiting and reports why it could not.
 */
#include "Sorgente.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "File.h"
#include "Lingua.h"

namespace mq {

std::size_t Sorgente::Leggi(void* buf, std::size_t n, std::uint64_t pos) const {
  if (fd_ < 0) {
    if (pos >= dati_.size()) return 0;
    // A read near the end is cut to the bytes left.
    n = std::min<std::uint64_t>(n, dati_.size() - pos);
    std::memcpy(buf, dati_.data() + pos, n);
    return n;
  }
  constexpr auto kUltima = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
  if (pos > kUltima) return 0;
  // Positions that off_t cannot hold read nothing, and n is capped so that pos plus n never goes
  // past off_t's largest value.
  n = std::min<std::uint64_t>(n, kUltima - pos);
  std::size_t letti = 0;
  mq::Leggi(fd_, buf, n, letti, static_cast<off_t>(pos));  // an error ends the data like their end
  return letti;
}

namespace {

Esito Leggi(const Sorgente& s, int maxW, int maxH, int latoMinimo, long memoria, Immagine& out) {
  unsigned char firma[kLunghezzaFirma] = {};
  // Data shorter than kLunghezzaFirma bytes stop here, so RiconosciImmagine always sees a full
  // signature.
  if (!s.LeggiTutto(firma, sizeof firma, 0)) return Esito::Fallito(Tr("file vuoto o troncato"));
  switch (RiconosciImmagine(firma)) {
    case TipoImmagine::Bmp:
      return LeggiBmp(s, maxW, maxH, out);
    case TipoImmagine::Jpeg:
      return LeggiJpeg(s, maxW, maxH, out, latoMinimo, memoria);
    case TipoImmagine::Gif:
      return LeggiGif(s, maxW, maxH, out);
    case TipoImmagine::Sconosciuto:
      break;
  }
  return Esito::Fallito(Tr("formato non riconosciuto"));
}

}  // namespace

Esito CaricaRegione(const std::string& path, int maxW, int maxH, Immagine& out) {
  // A named pipe in the picture's place must not hold the game.
  struct stat st {};
  const Descrittore f(ApriSenzaAttesa(path.c_str(), st));
  // A nonzero st_mode means something was found at the path but not opened, and it is reported as
  // not a file; otherwise the system error in errno is returned.
  if (!f.Aperto()) return st.st_mode != 0 ? Esito::Fallito(Tr("non è un file")) : Esito::DiSistema(errno);
  return Leggi(Sorgente(f.fd()), maxW, maxH, 0, kMemoriaTavola, out);
}

Esito CaricaRegione(std::span<const unsigned char> dati, int maxW, int maxH, Immagine& out) {
  return Leggi(Sorgente(dati), maxW, maxH, 0, kMemoriaTavola, out);
}

Esito CaricaIntera(std::span<const unsigned char> dati, int latoMinimo, Immagine& out) {
  // With no size limit, the region is the whole picture; the decoders' kPixelMassimi limit still
  // applies.
  constexpr int kTutta = std::numeric_limits<int>::max();
  return Leggi(Sorgente(dati), kTutta, kTutta, latoMinimo, kMemoriaJpeg, out);
}

}  // namespace mq

// The LZ4 frame as the packaging step writes it: the frame header (magic number, flags,
// block size, content size, header checksum), then blocks, each a 32-bit little-endian
// size (its top bit set for a block stored uncompressed) followed by its data and an
// optional checksum, then a size of 0 as the end mark and the optional xxHash32 of the
// whole content. A compressed block is a run of sequences: a token (literal count in its
// high half, match length minus 4 in its low half, 15 meaning more bytes follow, each
// adding up to 255), the literals, a 16-bit little-endian offset back into the block's
// output and the match; the last sequence has literals only.
#include "Lz4.h"

#include <bit>
#include <cstring>

#include "Pacchetto.h"

namespace mq {
namespace {

constexpr std::uint32_t kP1 = 2654435761u, kP2 = 2246822519u, kP3 = 3266489917u, kP4 = 668265263u, kP5 = 374761393u;

std::uint32_t Ruota(std::uint32_t x, int r) { return (x << r) | (x >> (32 - r)); }

std::uint32_t Le32(const unsigned char* p) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint32_t Giro(std::uint32_t acc, std::uint32_t corsia) { return Ruota(acc + corsia * kP2, 13) * kP1; }

std::uint32_t Xxh32Di(const unsigned char* p, std::size_t n) {
  Xxh32 h;
  h.Aggiungi(p, n);
  return h.Valore();
}

// The frame flags and block descriptor bits.
constexpr unsigned kVersione = 0x40, kMascheraVersione = 0xC0, kBlocchiIndipendenti = 0x20, kChecksumBlocchi = 0x10,
                   kLunghezzaContenuto = 0x08, kChecksumContenuto = 0x04, kRiservatoFlg = 0x02, kDizionario = 0x01;
constexpr unsigned kRiservatoBd = 0x8F, kBlocco64K = 4;
constexpr std::uint32_t kCrudo = 0x80000000u;

}  // namespace

bool InizioLz4(const unsigned char* dati, std::size_t n) { return n >= 4 && Le32(dati) == kMagiaLz4; }

const char* DescriviErrore(ErroreLz4 e) {
  switch (e) {
    case ErroreLz4::Nessuno:
      return "nessun errore";
    case ErroreLz4::Lettura:
      return "lettura non riuscita";
    case ErroreLz4::Scrittura:
      return "scrittura non riuscita";
    case ErroreLz4::Intestazione:
      return "l'intestazione dei dati compressi non è valida";
    case ErroreLz4::NonSupportata:
      return "i dati sono compressi in un modo non previsto";
    case ErroreLz4::SenzaLunghezza:
      return "i dati compressi non dichiarano la loro lunghezza";
    case ErroreLz4::TroppoGrande:
      return "i dati compressi dichiarano più di 99.999.999 byte";
    case ErroreLz4::BloccoTroppoGrande:
      return "un blocco dei dati compressi supera i 65.536 byte";
    case ErroreLz4::BloccoDanneggiato:
      return "un blocco dei dati compressi è danneggiato";
    case ErroreLz4::ChecksumBlocco:
      return "un blocco dei dati compressi non corrisponde alla sua somma di controllo";
    case ErroreLz4::PiuLunga:
      return "i dati espansi superano la lunghezza dichiarata";
    case ErroreLz4::PiuCorta:
      return "i dati espansi sono più corti della lunghezza dichiarata";
    case ErroreLz4::Troncata:
      return "i dati compressi sono troncati";
    case ErroreLz4::Checksum:
      return "i dati espansi non corrispondono alla somma di controllo";
    case ErroreLz4::DatiDopoLaFine:
      return "la voce continua dopo la fine dei dati compressi";
  }
  return "errore sconosciuto";
}

Xxh32::Xxh32() : v_{kP1 + kP2, kP2, 0, 0u - kP1} {}

void Xxh32::Aggiungi(const unsigned char* p, std::size_t n) {
  if (n == 0) return;
  totale_ += n;
  if (nResto_ > 0) {
    const std::size_t k = n < sizeof resto_ - nResto_ ? n : sizeof resto_ - nResto_;
    std::memcpy(resto_ + nResto_, p, k);
    nResto_ += k;
    p += k;
    n -= k;
    if (nResto_ < sizeof resto_) return;
    for (int i = 0; i < 4; ++i) v_[i] = Giro(v_[i], Le32(resto_ + 4 * i));
    nResto_ = 0;
  }
  for (; n >= 16; p += 16, n -= 16)
    for (int i = 0; i < 4; ++i) v_[i] = Giro(v_[i], Le32(p + 4 * i));
  if (n > 0) std::memcpy(resto_, p, n);
  nResto_ = n;
}

std::uint32_t Xxh32::Valore() const {
  std::uint32_t h = totale_ >= 16 ? Ruota(v_[0], 1) + Ruota(v_[1], 7) + Ruota(v_[2], 12) + Ruota(v_[3], 18) : kP5;
  h += static_cast<std::uint32_t>(totale_);
  std::size_t i = 0;
  for (; i + 4 <= nResto_; i += 4) h = Ruota(h + Le32(resto_ + i) * kP3, 17) * kP4;
  for (; i < nResto_; ++i) h = Ruota(h + resto_[i] * kP5, 11) * kP1;
  h ^= h >> 15;
  h *= kP2;
  h ^= h >> 13;
  h *= kP3;
  h ^= h >> 16;
  return h;
}

ErroreLz4 DecodificaBloccoLz4(const unsigned char* in, std::size_t n, unsigned char* out, std::size_t spazio,
                              std::size_t& prodotti) {
  prodotti = 0;
  std::size_t i = 0, o = 0;
  // A length of 15 in the token goes on in the following bytes. Stops growing once past
  // `spazio`, which is too long whatever comes after.
  const auto estendi = [&](std::size_t base, std::size_t& lunghezza) {
    lunghezza = base;
    if (base != 15) return true;
    for (;;) {
      if (i >= n) return false;
      const unsigned b = in[i++];
      lunghezza += b;
      if (b != 255 || lunghezza > spazio) return true;
    }
  };
  for (;;) {
    if (i >= n) return ErroreLz4::BloccoDanneggiato;
    const unsigned token = in[i++];
    std::size_t letterali;
    if (!estendi(token >> 4, letterali)) return ErroreLz4::BloccoDanneggiato;
    if (letterali > spazio - o) return ErroreLz4::BloccoTroppoGrande;
    if (letterali > n - i) return ErroreLz4::BloccoDanneggiato;
    // Short literals move as one fixed 16-byte copy where input and room allow: the bytes
    // past them stay inside the block's room and the match overwrites them.
    if (letterali <= 16 && n - i >= 16 && spazio - o >= 16)
      std::memcpy(out + o, in + i, 16);
    else if (letterali > 0)
      std::memcpy(out + o, in + i, letterali);
    i += letterali;
    o += letterali;
    if (i == n) break;  // the last sequence: literals only
    if (n - i < 2) return ErroreLz4::BloccoDanneggiato;
    const std::size_t distanza = in[i] | static_cast<std::size_t>(in[i + 1]) << 8;
    i += 2;
    if (distanza == 0 || distanza > o) return ErroreLz4::BloccoDanneggiato;
    std::size_t copia;
    if (!estendi(token & 15, copia)) return ErroreLz4::BloccoDanneggiato;
    copia += 4;
    if (copia > spazio - o) return ErroreLz4::BloccoTroppoGrande;
    if (distanza >= 8 && spazio - o >= copia + 8) {
      // In fixed 8-byte steps, each read from bytes already written; the last step may
      // run past the match, still inside the block's room.
      for (std::size_t k = 0; k < copia; k += 8) std::memcpy(out + o + k, out + o + k - distanza, 8);
    } else if (distanza >= copia) {
      std::memcpy(out + o, out + o - distanza, copia);
    } else {
      // Overlapping: the match repeats the last `distanza` bytes. Copied in whole periods
      // from their first, each copy as long as what is written so far plus one period.
      for (std::size_t k = 0; k < copia;) {
        const std::size_t m = k + distanza < copia - k ? k + distanza : copia - k;
        std::memcpy(out + o + k, out + o - distanza, m);
        k += m;
      }
    }
    o += copia;
  }
  prodotti = o;
  return ErroreLz4::Nessuno;
}

ErroreLz4 EspandiLz4(std::uint64_t lunghezza, const CanaleLz4& canale, MemoriaLz4& memoria, std::uint64_t& espansi) {
  espansi = 0;
  std::uint64_t resto = lunghezza;
  const auto leggi = [&](unsigned char* buf, std::size_t k) {
    if (k > resto) return ErroreLz4::Troncata;
    if (!canale.leggi(canale.contesto, buf, k)) return ErroreLz4::Lettura;
    resto -= k;
    return ErroreLz4::Nessuno;
  };
#define MQ_PROVA(x)                                                    \
  do {                                                                 \
    if (const ErroreLz4 e_ = (x); e_ != ErroreLz4::Nessuno) return e_; \
  } while (0)

  // The header: magic, flags, block descriptor, then what the flags announce and the
  // header's checksum.
  unsigned char h[4 + 2 + 8 + 4 + 1];
  MQ_PROVA(leggi(h, 6));
  const unsigned flg = h[4], bd = h[5];
  if (Le32(h) != kMagiaLz4 || (flg & kMascheraVersione) != kVersione || (flg & kRiservatoFlg) != 0 ||
      (bd & kRiservatoBd) != 0 || (bd >> 4) < kBlocco64K)
    return ErroreLz4::Intestazione;
  const std::size_t descrittore = 2 + ((flg & kLunghezzaContenuto) ? 8 : 0) + ((flg & kDizionario) ? 4 : 0);
  MQ_PROVA(leggi(h + 6, descrittore - 2 + 1));
  if (h[4 + descrittore] != ((Xxh32Di(h + 4, descrittore) >> 8) & 0xFF)) return ErroreLz4::Intestazione;
  if ((flg & kDizionario) || !(flg & kBlocchiIndipendenti) || (bd >> 4) != kBlocco64K) return ErroreLz4::NonSupportata;
  if (!(flg & kLunghezzaContenuto)) return ErroreLz4::SenzaLunghezza;
  std::uint64_t dichiarata = 0;
  for (int i = 7; i >= 0; --i) dichiarata = dichiarata << 8 | h[6 + i];
  if (dichiarata > kLunghezzaMassima) return ErroreLz4::TroppoGrande;

  Xxh32 somma;
  std::size_t pieno = 0;  // expanded bytes waiting in memoria.uscita
  const auto svuota = [&] {
    if (pieno > 0 && !canale.scrivi(canale.contesto, memoria.uscita, pieno)) return ErroreLz4::Scrittura;
    pieno = 0;
    return ErroreLz4::Nessuno;
  };
  for (;;) {
    unsigned char w[4];
    MQ_PROVA(leggi(w, 4));
    const std::uint32_t parola = Le32(w);
    if (parola == 0) break;  // the end mark
    const std::size_t k = parola & ~kCrudo;
    if (k > kBloccoLz4) return ErroreLz4::BloccoTroppoGrande;
    // Room for this block: a block's size, and no more than the declared content has left.
    const std::uint64_t mancano = dichiarata - espansi;
    const std::size_t spazio = mancano < kBloccoLz4 ? static_cast<std::size_t>(mancano) : kBloccoLz4;
    unsigned char* dest = memoria.uscita + pieno;
    const bool crudo = (parola & kCrudo) != 0;
    if (crudo && k > spazio) return ErroreLz4::PiuLunga;
    unsigned char* dati = crudo ? dest : memoria.blocco;
    MQ_PROVA(leggi(dati, k));
    if (flg & kChecksumBlocchi) {
      MQ_PROVA(leggi(w, 4));
      if (Le32(w) != Xxh32Di(dati, k)) return ErroreLz4::ChecksumBlocco;
    }
    std::size_t prodotti = k;
    if (!crudo) {
      ErroreLz4 e = DecodificaBloccoLz4(dati, k, dest, spazio, prodotti);
      if (e == ErroreLz4::BloccoTroppoGrande && spazio < kBloccoLz4) e = ErroreLz4::PiuLunga;
      MQ_PROVA(e);
    }
    somma.Aggiungi(dest, prodotti);
    espansi += prodotti;
    pieno += prodotti;
    if (pieno > MemoriaLz4::kUscita - kBloccoLz4) MQ_PROVA(svuota());
  }
  MQ_PROVA(svuota());
  if (espansi != dichiarata) return ErroreLz4::PiuCorta;
  if (flg & kChecksumContenuto) {
    unsigned char c[4];
    MQ_PROVA(leggi(c, 4));
    if (Le32(c) != somma.Valore()) return ErroreLz4::Checksum;
  }
  if (resto != 0) return ErroreLz4::DatiDopoLaFine;
  return ErroreLz4::Nessuno;
#undef MQ_PROVA
}

}  // namespace mq

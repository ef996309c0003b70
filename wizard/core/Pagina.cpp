#include "Pagina.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "Adattamento.h"
#include "File.h"
#include "Immagine.h"
#include "LetturaDedica.h"
#include "Lingua.h"
#include "Sistema.h"
#include "TipoImmagine.h"

namespace risorse_pagina {
std::span<const unsigned char> Trova(std::string_view nome);
}

namespace mq {

namespace {

constexpr const char* kTitolo = "Mosaiquarium";

// Where the template takes the picture's data: URL.
constexpr std::string_view kPostoFigura = "@@MQ-FIGURA@@";
// Where the page's data take the message: the field as the template's JSON holds it.
constexpr std::string_view kCampoDedica = "\"dedica\":\"";
constexpr std::string_view kPostoDedica = "\"dedica\":\"@@MQ-DEDICA@@\"";

// The media type of a picture the game reads, by its first bytes as the game tells them apart.
std::string_view Tipo(std::span<const unsigned char> inizio) {
  switch (RiconosciImmagine(inizio)) {
    case TipoImmagine::Bmp:
      return "image/bmp";
    case TipoImmagine::Jpeg:
      return "image/jpeg";
    case TipoImmagine::Gif:
      return "image/gif";
    case TipoImmagine::Sconosciuto:
      break;
  }
  return "application/octet-stream";
}

std::string Prefisso(std::span<const unsigned char> inizio, int lato) {
  return "data:" + std::string(Tipo(inizio)) + (lato > 0 ? ";lato=" + std::to_string(lato) : "") + ";base64,";
}

void Base64(std::span<const unsigned char> d, std::string& out) {
  static constexpr char k[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::size_t i = 0;
  for (; i + 3 <= d.size(); i += 3) {
    const unsigned v = (d[i] << 16) | (d[i + 1] << 8) | d[i + 2];
    const char q[4] = {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], k[v & 63]};
    out.append(q, 4);
  }
  if (const std::size_t resto = d.size() - i; resto > 0) {
    const unsigned v = (d[i] << 16) | (resto == 2 ? d[i + 1] << 8 : 0);
    const char q[4] = {k[v >> 18], k[(v >> 12) & 63], resto == 2 ? k[(v >> 6) & 63] : '=', '='};
    out.append(q, 4);
  }
}

constexpr unsigned char kCommento = 0xFE, kApp1 = 0xE1, kApp2 = 0xE2;

// The picture the page carries, as the program's: see LeggiImmaginePuzzle. Its own bytes are
// checked here, since no player reads them back as the program's are.
// `st` describes the picture's file; `lato` is the fitted picture's side, 0 for one as it is.
Esito ImmaginePagina(const std::string& immagine, const std::string& pagina, ModoImmagine modo, std::uint64_t limite,
                     std::vector<unsigned char>& dati, struct stat& st, int& lato) {
  // Opened as for the program: a pipe without a writer reads as empty.
  Descrittore f(ApriSenzaAttesa(immagine.c_str(), st, Ammesso::Qualsiasi));
  if (!f.Aperto()) return Esito::DiSistema(errno, Tr("Impossibile leggere ") + immagine, kTitolo);
  bool adattata = false;
  lato = 0;
  if (Esito e = LeggiImmaginePuzzle(f.fd(), immagine, pagina, modo, limite, dati, adattata, kLatoPaginaMassimo, &lato);
      !e)
    return e;
  if (!adattata) {
    Immagine regione;
    if (const Esito e = CaricaRegione(dati, kLatoTavola, kLatoTavola, regione); !e)
      return Esito::Fallito(Tr("Impossibile usare l'immagine ") + immagine + ", " + e.testo(), 0, kTitolo);
  }
  return {};
}

}  // namespace

std::string_view ModelloPagina() {
  const auto d = risorse_pagina::Trova("pagina-modello.html");
  return {reinterpret_cast<const char*>(d.data()), d.size()};
}

void NascondiMetadati(std::span<unsigned char> jpeg) {
  if (RiconosciImmagine(jpeg) != TipoImmagine::Jpeg) return;
  static constexpr unsigned char kIcc[12] = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0};
  // The markers as libjpeg (and so the browsers) find them: bytes that are no marker are skipped,
  // and so are fill bytes before one.
  for (std::size_t pos = 2;;) {
    while (pos < jpeg.size() && jpeg[pos] != 0xFF) ++pos;
    while (pos + 1 < jpeg.size() && jpeg[pos + 1] == 0xFF) ++pos;
    if (pos + 1 >= jpeg.size()) return;
    const unsigned char marcatore = jpeg[pos + 1];
    // Start of scan, end of image: the blocks a browser reads come before these.
    if (marcatore == 0xDA || marcatore == 0xD9) return;
    // A stuffed zero and the markers without a segment.
    if (marcatore == 0x00 || marcatore == 0x01 || (marcatore >= 0xD0 && marcatore <= 0xD8)) {
      pos += 2;
      continue;
    }
    if (jpeg.size() - pos < 4) return;
    const std::size_t lunghezza = static_cast<std::size_t>(jpeg[pos + 2]) << 8 | jpeg[pos + 3];
    if (lunghezza < 2 || lunghezza > jpeg.size() - pos - 2) return;
    const auto segmento = jpeg.subspan(pos + 4, lunghezza - 2);
    const bool icc = segmento.size() >= sizeof kIcc && std::memcmp(segmento.data(), kIcc, sizeof kIcc) == 0;
    if (marcatore == kApp1 || (marcatore == kApp2 && icc)) jpeg[pos + 1] = kCommento;
    pos += 2 + lunghezza;
  }
}

namespace {

std::size_t LunghezzaBase64(std::uint64_t n) { return static_cast<std::size_t>((n + 2) / 3 * 4); }

}  // namespace

std::string ComponiPagina(std::string_view modello, std::span<const unsigned char> immagine, int lato,
                          const Dedica& dedica) {
  const std::size_t posto = modello.find(kPostoFigura);
  const std::size_t campo = modello.find(kPostoDedica);
  if (posto == std::string_view::npos || (campo == std::string_view::npos && !dedica.Vuota())) return {};
  const std::string voce = VoceDedica(dedica);
  const auto* b = reinterpret_cast<const unsigned char*>(voce.data());
  std::string pagina;
  pagina.reserve(GrandezzaPagina(modello, immagine.size(), immagine, lato, dedica));
  // The two places in the template's order, each written where it stands.
  struct Posto {
    std::size_t dove, lunghezza;
    bool figura;
  };
  Posto posti[2] = {{posto, kPostoFigura.size(), true}, {campo, kPostoDedica.size(), false}};
  if (campo < posto) std::swap(posti[0], posti[1]);
  std::size_t da = 0;
  for (const Posto& p : posti) {
    if (p.dove == std::string_view::npos) continue;
    pagina.append(modello.substr(da, p.dove - da));
    if (p.figura) {
      pagina.append(Prefisso(immagine, lato));
      Base64(immagine, pagina);
    } else {
      pagina.append(kCampoDedica);
      Base64({b, voce.size()}, pagina);
      pagina += '"';
    }
    da = p.dove + p.lunghezza;
  }
  pagina.append(modello.substr(da));
  return pagina;
}

std::uint64_t GrandezzaPagina(std::string_view modello, std::uint64_t lunghezza, std::span<const unsigned char> inizio,
                              int lato, const Dedica& dedica) {
  const std::uint64_t figura =
      modello.size() - kPostoFigura.size() + Prefisso(inizio, lato).size() + LunghezzaBase64(lunghezza);
  if (modello.find(kPostoDedica) == std::string_view::npos) return figura;
  return figura - kPostoDedica.size() + kCampoDedica.size() + LunghezzaBase64(VoceDedica(dedica).size()) + 1;
}

std::uint64_t GrandezzaPagina(const std::string& immagine, const Dedica& dedica) {
  unsigned char inizio[kLunghezzaFirma] = {};
  std::size_t letti = 0;
  struct stat st {};
  std::uint64_t lunghezza = 0;
  const Descrittore f(ApriSenzaAttesa(immagine.c_str(), st));
  if (f.Aperto() && Leggi(f.fd(), inizio, sizeof inizio, letti)) lunghezza = static_cast<std::uint64_t>(st.st_size);
  return GrandezzaPagina(ModelloPagina(), lunghezza, std::span<const unsigned char>(inizio, lunghezza ? letti : 0), 0,
                         dedica);
}

Esito CreaPagina(const std::string& immagine, const std::string& pagina, ModoImmagine modo, std::uint64_t limite,
                 const Dedica& dedica) {
  if (const ProblemaDedica p = ControllaDedica(dedica); p != ProblemaDedica::Nessuno)
    return Esito::Fallito(SpiegaDedica(p, dedica), 0, kTitolo);
  std::vector<unsigned char> dati;
  struct stat st {};
  int lato = 0;
  if (Esito e = ImmaginePagina(immagine, pagina, modo, limite, dati, st, lato); !e) return e;
  NascondiMetadati(dati);
  const std::string testo = ComponiPagina(ModelloPagina(), dati, lato, dedica);
  if (testo.empty())
    return Esito::Fallito(Tr("Impossibile creare ") + pagina + Tr(", il programma non contiene la pagina del puzzle"),
                          0, kTitolo);
  // A page is a document: readable, not executable.
  return ScriviNuovoFile(pagina, testo, PermessiNuovi(0666), &st, immagine);
}

}  // namespace mq

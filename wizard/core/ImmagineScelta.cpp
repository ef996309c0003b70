/*
 * Works out, each only once and only when first asked, the ways a chosen picture can go into the
 * puzzle. Adattata and AdattataPagina both run Adatta, with different largest sides. Originale
 * reads the picture as it is, and Miniatura reads only the file's start. Each Vista is kept in its
 * optional, but every computation reads the file afresh through Leggi. AdattaPredefinita relies on
 * giaAdatta_, which only a successful Adatta sets.
 */
#include "ImmagineScelta.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "Adattamento.h"
#include "File.h"
#include "Lingua.h"
#include "Scrittore.h"

namespace mq {

bool ImmagineScelta::Leggi(std::vector<unsigned char>& dati, Vista& v) const {
  // Opened as the writer opens it: a named pipe without a writer reads as empty.
  struct stat st {};
  Descrittore f(ApriSenzaAttesa(percorso_.c_str(), st, Ammesso::Qualsiasi));
  // errno is taken at once, before any later call can overwrite it.
  int e = f.Aperto() ? 0 : errno;
  // LeggiImmagine answers with an errno-style code, EFBIG when the file passes limite_.
  if (f.Aperto()) e = LeggiImmagine(f.fd(), limite_, dati);
  if (e == EFBIG)
    v.motivo = ImmagineTroppoGrande();
  else if (e != 0)
    v.motivo = std::strerror(e);
  return e == 0;
}

ImmagineScelta::Vista ImmagineScelta::Adatta(int latoMassimo) {
  Vista v;
  std::vector<unsigned char> dati;
  if (Leggi(dati, v)) {
    mq::Adattata a;
    const Esito e = AdattaImmagine(dati, a, latoMassimo);
    // motivo takes the result's text whether the fit worked or not.
    v.letta = static_cast<bool>(e);
    v.motivo = e.testo();
    // Board, length and side are copied only on success; a failure keeps the defaults.
    if (v.letta) {
      v.tavola = std::move(a.tavola);
      v.lunghezza = a.jpeg.size();
      v.lato = a.lato;
      giaAdatta_ = a.giaAdatta;
    }
  }
  return v;
}

const ImmagineScelta::Vista& ImmagineScelta::Adattata() {
  if (!adattata_) adattata_ = Adatta(kLatoTavola);
  return *adattata_;
}

const ImmagineScelta::Vista& ImmagineScelta::AdattataPagina() {
  if (!adattataPagina_) adattataPagina_ = Adatta(kLatoPaginaMassimo);
  return *adattataPagina_;
}

const ImmagineScelta::Vista& ImmagineScelta::Originale() {
  if (originale_) return *originale_;
  Vista v;
  std::vector<unsigned char> dati;
  if (Leggi(dati, v)) {
    const Esito e = TavolaOriginale(dati, v.tavola);
    v.letta = static_cast<bool>(e);
    v.motivo = e.testo();
    // As it is, the entry is the whole file, so its length is the bytes read.
    v.lunghezza = dati.size();
  }
  return originale_.emplace(std::move(v));
}

Immagine ImmagineScelta::Miniatura() const {
  struct stat st {};
  Descrittore f(ApriSenzaAttesa(percorso_.c_str(), st, Ammesso::Qualsiasi));
  std::vector<unsigned char> inizio(kInizioMiniatura);
  std::size_t letti = 0;
  Immagine tavola;
  // A failed open or read, or no readable thumbnail, leaves tavola empty.
  if (f.Aperto() && mq::Leggi(f.fd(), inizio.data(), inizio.size(), letti, 0))
    TavolaMiniatura(std::span(inizio.data(), letti), tavola);
  return tavola;
}

// Fitting is proposed when the fitted view fails as well as when the picture is not yet the
// board's size and upright.
bool ImmagineScelta::AdattaPredefinita() { return !Adattata().letta || !giaAdatta_; }

}  // namespace mq

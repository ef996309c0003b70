// Unpacking the entries that follow the stub into the private folder.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Interno.h"
#include "Zstd.h"

namespace mq::unspool {

namespace {

// The memory for expanding a compressed entry. Static: nothing is allocated, and pages never
// touched cost nothing.
mq::MemoriaZstd gMemoria;

// Reads the compressed entry from the package and writes its content, for EspandiZstd.
struct Espansione {
  int in;
  off_t pos;
  int out;
};

bool LeggiEspansione(void* c, unsigned char* buf, std::size_t n) {
  auto& x = *static_cast<Espansione*>(c);
  if (!mq::LeggiTutto(x.in, buf, n, x.pos)) return false;
  x.pos += static_cast<off_t>(n);
  return true;
}

bool ScriviEspansione(void* c, const unsigned char* buf, std::size_t n) {
  const auto& x = *static_cast<Espansione*>(c);
  return gSegnale == 0 && mq::ScriviTutto(x.out, buf, n);
}

}  // namespace

// Unpacks every entry of the file opened by the path `apri` (named `sorgente` in
// messages) from offset `s` into the folder; keeps the first entry's name in `primo`.
// Any fault ends the unpacking with a message. The list ends as the format says: when
// fewer than 12 bytes are left for a name; 12 to 19 bytes are a header cut short.
bool Spacchetta(const char* apri, const char* sorgente, std::uint64_t s, char (&primo)[mq::kCampoNome + 1]) {
  // Opened without waiting: a named pipe (or a device) in the package's place would hold
  // the open forever; only a regular file is a package.
  struct stat st {};
  const int in = mq::ApriSenzaAttesa(apri, st);
  if (in < 0) {
    const int e = errno;
    Riga r;
    if (st.st_mode != 0) {
      r << Tt("non è un pacchetto: ");
      r.Esterno(sorgente);
    } else {
      r << Tt("impossibile leggere ");
      r.Esterno(sorgente) << ": " << std::strerror(e);
    }
    r.Invia();
    return false;
  }
  const auto difetto = [&](const char* cosa) {
    Riga r;
    r << Tt("pacchetto danneggiato ");
    r.Esterno(sorgente) << ": " << cosa;
    r.Invia();
    ::close(in);
    return false;
  };
  const auto erroreLettura = [&] {
    const int e = errno;
    Riga r;
    r << Tt("impossibile leggere ");
    r.Esterno(sorgente) << ": " << std::strerror(e);
    r.Invia();
    ::close(in);
    return false;
  };
  const auto dimensione = static_cast<std::uint64_t>(st.st_size);
  primo[0] = '\0';
  std::uint64_t pos = s;
  while (pos < dimensione && gSegnale == 0) {
    const std::uint64_t resto = dimensione - pos;
    if (mq::FineElenco(resto)) break;
    mq::Intestazione h;
    std::string_view nome;
    std::uint64_t n = 0;
    mq::ErrorePacchetto err = mq::ErrorePacchetto::IntestazioneTroncata;
    if (resto >= h.size()) {
      if (!mq::LeggiTutto(in, h.data(), h.size(), static_cast<off_t>(pos))) return erroreLettura();
      err = mq::ControllaIntestazione(h, resto - h.size(), nome, n);
    }
    if (err != mq::ErrorePacchetto::Nessuno) return difetto(Tt(mq::DescriviErrore(err)));
    char nomeC[mq::kCampoNome + 1];
    std::memcpy(nomeC, nome.data(), nome.size());
    nomeC[nome.size()] = '\0';
    // The first entry is the program to start, so only it can be executed.
    const int out = CreaVoce(nomeC, primo[0] == '\0');
    // "impossibile <azione> <entry> in <folder>: <reason>"
    const auto rigaFile = [&](const char* azione, int e) {
      Riga r;
      r << Tt("impossibile ") << Tt(azione) << " ";
      r.Esterno(nomeC) << " in ";
      r.Esterno(gCartella) << ": " << std::strerror(e);
      r.Invia();
    };
    if (out < 0) {
      const int e = errno;
      if (e == EEXIST) return difetto(Tt(mq::DescriviErrore(mq::ErrorePacchetto::NomeRipetuto)));
      rigaFile("creare", e);
      ::close(in);
      return false;
    }
    pos += h.size();
    bool ok = true;
    const auto erroreScrittura = [&] {
      rigaFile("scrivere", errno);
      ok = false;
    };
    // Data that begin with the zstd frame's magic number hold the file compressed: it is
    // expanded as it is written, and a frame that does not expand cleanly, to exactly
    // its declared length and checksum, fails the whole unpacking.
    unsigned char magia[4];
    if (n >= sizeof magia && !mq::LeggiTutto(in, magia, sizeof magia, static_cast<off_t>(pos))) {
      ::close(out);
      return erroreLettura();
    }
    if (n >= sizeof magia && mq::InizioZstd(magia, sizeof magia)) {
      Espansione x{in, static_cast<off_t>(pos), out};
      const mq::CanaleZstd canale{&x, LeggiEspansione, ScriviEspansione};
      std::uint64_t espansi = 0;
      const mq::ErroreZstd e = mq::EspandiZstd(n, canale, gMemoria, espansi);
      if (e == mq::ErroreZstd::Lettura) {
        ::close(out);
        return erroreLettura();
      }
      if (e == mq::ErroreZstd::Scrittura && gSegnale == 0) erroreScrittura();
      if (e != mq::ErroreZstd::Nessuno && e != mq::ErroreZstd::Scrittura) {
        ::close(out);
        Riga r;
        r << Tt("pacchetto danneggiato ");
        r.Esterno(sorgente) << ": ";
        r.Esterno(nomeC) << ": " << Tt(mq::DescriviErrore(e));
        r.Invia();
        ::close(in);
        return false;
      }
      ok = ok && e == mq::ErroreZstd::Nessuno;
    } else {
      bool lettura = false;
      if (!Copia(in, static_cast<off_t>(pos), out, n, lettura)) {
        if (lettura) {
          ::close(out);
          return erroreLettura();
        }
        erroreScrittura();
      }
    }
    pos += n;
    if (::close(out) != 0 && ok) erroreScrittura();
    if (!ok || gSegnale != 0) {
      ::close(in);
      return false;
    }
    if (primo[0] == '\0') std::memcpy(primo, nomeC, sizeof nomeC);
  }
  ::close(in);
  if (gSegnale == 0 && primo[0] == '\0') {
    Riga r;
    r << Tt("nessun puzzle dentro ");
    r.Esterno(sorgente);
    r.Invia();
    return false;
  }
  return gSegnale == 0;
}

}  // namespace mq::unspool

// Reading a whole package held in memory, for the packaging step, the wizard and tests.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "File.h"
#include "Lingua.h"
#include "Pacchetto.h"

namespace mq {

Elenco LeggiElenco(std::span<const unsigned char> file, std::uint64_t inizio) {
  Elenco e;
  // `ferma` hands back the entries read so far along with the error and the position of the header
  // that failed.
  const auto ferma = [&](ErrorePacchetto err, std::uint64_t pos) {
    e.esito = Esito::Fallito(DescriviErrore(err));
    e.posizioneErrore = pos;
    return std::move(e);
  };
  std::uint64_t pos = inizio;
  // If `inizio` equals the file's size, the result is an empty list with no leftover bytes.
  if (pos > file.size()) return ferma(ErrorePacchetto::IntestazioneTroncata, pos);
  while (pos < file.size()) {
    const std::uint64_t resto = file.size() - pos;
    // When FineElenco accepts the remaining byte count, those bytes are returned as `avanzo` and
    // are not read as an entry.
    if (FineElenco(resto)) {
      e.avanzo = resto;
      return e;
    }
    if (resto < kLunghezzaIntestazione) return ferma(ErrorePacchetto::IntestazioneTroncata, pos);
    Intestazione h;
    std::memcpy(h.data(), file.data() + pos, h.size());
    std::string_view nome;
    std::uint64_t n = 0;
    // The header is checked against the bytes that follow it, so a stated length longer than the
    // file is refused before `pos` moves past it.
    ErrorePacchetto err = ControllaIntestazione(h, resto - kLunghezzaIntestazione, nome, n);
    // A repeated name fails the whole list, so each name appears once. Each new name is compared
    // with every earlier one.
    if (err == ErrorePacchetto::Nessuno &&
        std::any_of(e.voci.begin(), e.voci.end(), [&](const Voce& v) { return v.nome == nome; }))
      err = ErrorePacchetto::NomeRipetuto;
    if (err != ErrorePacchetto::Nessuno) return ferma(err, pos);
    // Each Voce keeps its name, where its content starts (just after the header) and how long it
    // is.
    e.voci.push_back({std::string(nome), pos + kLunghezzaIntestazione, n});
    pos += kLunghezzaIntestazione + n;
  }
  return e;
}

Esito ContenutoVoce(std::span<const unsigned char> dati, std::uint64_t& lunghezza,
                    std::vector<unsigned char>* contenuto) {
  lunghezza = 0;
  // Data that does not start with a zstd frame is taken as stored, and its length is its byte
  // count.
  if (!InizioZstd(dati.data(), dati.size())) {
    lunghezza = dati.size();
    if (contenuto) contenuto->assign(dati.begin(), dati.end());
    return {};
  }
  struct Canale {
    std::span<const unsigned char> dati;
    std::vector<unsigned char>* contenuto;
  } c{dati, contenuto};
  // The reader hands over exactly `n` bytes from the front and fails when fewer are left. The
  // writer appends only when `contenuto` is given, so a null `contenuto` just measures the
  // expanded length.
  const CanaleZstd canale{&c,
                          [](void* p, unsigned char* buf, std::size_t n) {
                            auto& c = *static_cast<Canale*>(p);
                            if (n > c.dati.size()) return false;
                            std::memcpy(buf, c.dati.data(), n);
                            c.dati = c.dati.subspan(n);
                            return true;
                          },
                          [](void* p, const unsigned char* buf, std::size_t n) {
                            auto& c = *static_cast<Canale*>(p);
                            if (c.contenuto) c.contenuto->insert(c.contenuto->end(), buf, buf + n);
                            return true;
                          }};
  if (contenuto) contenuto->clear();
  const std::unique_ptr<MemoriaZstd> memoria(new MemoriaZstd);  // no need to clear it
  const ErroreZstd e = EspandiZstd(dati.size(), canale, *memoria, lunghezza);
  if (e == ErroreZstd::Nessuno) return {};
  // After a failure, both the length and any partial output are cleared, so callers never see half
  // an expansion.
  lunghezza = 0;
  if (contenuto) contenuto->clear();
  return Esito::Fallito(DescriviErrore(e));
}

std::string ImmagineTroppoGrande(std::string_view immagine) {
  std::string t = Tr("l'immagine");
  if (!immagine.empty()) t.append(" ").append(immagine);
  return t + Tr(" è troppo grande: il puzzle può contenere al massimo 99.999.999 byte");
}

Esito LeggiFile(const std::string& percorso, std::vector<unsigned char>& out) {
  Descrittore fd(ApriLettura(percorso.c_str()));
  struct stat st {};
  const auto fallito = [&] { return Esito::DiSistema(errno, "impossibile leggere " + percorso); };
  if (!fd.Aperto() || ::fstat(fd.fd(), &st) != 0) return fallito();
  // The buffer is sized from fstat; LeggiTutto fails if the file turns out shorter. `out` changes
  // only on success.
  std::vector<unsigned char> dati(static_cast<std::size_t>(st.st_size));
  if (!LeggiTutto(fd.fd(), dati.data(), dati.size())) return fallito();
  out = std::move(dati);
  return {};
}

}  // namespace mq

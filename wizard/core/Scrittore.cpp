#include "Scrittore.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <vector>

#include "Adattamento.h"
#include "CostanteBuild.h"
#include "File.h"
#include "LetturaDedica.h"
#include "Lingua.h"
#include "Misure.h"
#include "Pacchetto.h"
#include "ProvaImmagine.h"
#include "PuzzleBas.h"
#include "Sistema.h"
#include "TipoImmagine.h"

namespace mq {

namespace {

constexpr const char* kTitolo = "Mosaiquarium";
constexpr const char* kTitoloAccoda = "Trovalume";

Esito Fallito(std::string testo, const char* titolo = kTitolo) { return Esito::Fallito(std::move(testo), 0, titolo); }
// "<inizio><percorso>, " and the system's text for `errore`.
Esito Sistema(std::string_view inizio, std::string_view percorso, int errore, const char* titolo = kTitolo) {
  return Esito::DiSistema(errore, std::string(inizio) + std::string(percorso), titolo);
}

// Removes the new file on every way out, while the guard of the signals still stands.
struct Abbandono {
  FileAccanto& f;
  ~Abbandono() { f.Abbandona(); }
};

std::string TroppoGrande(std::string_view inizio, std::string_view percorso, std::string_view immagine) {
  return std::string(inizio) + std::string(percorso) + ", " + ImmagineTroppoGrande(immagine);
}

}  // namespace

bool VoceValida(std::string_view nome, std::uint64_t lunghezza) {
  Intestazione h{};
  if (!ScriviIntestazione(nome, lunghezza, h)) return false;
  std::string_view letto;
  std::uint64_t l = 0;
  return ControllaIntestazione(h, lunghezza, letto, l) == ErrorePacchetto::Nessuno;
}

Esito InserisciDLL(int fd, const std::string& nomefile, const Carico& carico) {
  auto fallito = [&](int e) { return Sistema(Tr("Impossibile creare "), nomefile, e); };
  auto incompleto = [&] {
    return Fallito(Tr("Impossibile creare ") + nomefile + Tr(", il file ") + carico.file +
                   Tr(" non contiene i dati del puzzle"));
  };
  if (!carico.inizio || !carico.lunghezza) return incompleto();

  Descrittore in(ApriLettura(carico.file.c_str()));
  if (!in.Aperto()) return fallito(errno);
  struct stat st {};
  if (fstat(in.fd(), &st) != 0) return fallito(errno);
  // The payload ends where the next one starts, or at the file's end.
  const auto lunghezzaFile = static_cast<std::uint64_t>(st.st_size);
  const std::uint64_t fine = carico.fine.value_or(lunghezzaFile);
  const std::uint64_t p = *carico.inizio;
  const std::uint64_t l = *carico.lunghezza;
  if (fine > lunghezzaFile || p > fine || fine - p != l) return incompleto();

  std::vector<unsigned char> dati(static_cast<std::size_t>(l));
  if (!LeggiTutto(in.fd(), dati.data(), dati.size(), static_cast<off_t>(p))) return fallito(errno);
  if (!VerificaCarico(dati, fine, p, l)) return incompleto();

  if (lseek(fd, 0, SEEK_SET) < 0) return fallito(errno);
  if (!ScriviTutto(fd, dati.data(), dati.size())) return fallito(errno);
  return {};
}

Esito InserisciFile(int fd, std::string_view voce, int sorgente, const std::string& eseguibile, std::uint64_t& copiati,
                    const OsservaPezzi& pezzi, std::uint64_t limite) {
  auto fallito = [&](int e) { return Sistema(Tr("Impossibile accodare "), eseguibile, e, kTitoloAccoda); };
  copiati = 0;

  // The header goes first with the length the source has now and is written again at the
  // end if the copy found another.
  struct stat st {};
  if (fstat(sorgente, &st) != 0) return fallito(errno);
  const std::uint64_t prevista = S_ISREG(st.st_mode) ? std::min(static_cast<std::uint64_t>(st.st_size), limite) : 0;
  if (!VoceValida(voce, prevista)) return fallito(EINVAL);
  Intestazione h{};
  if (!ScriviIntestazione(voce, prevista, h)) return fallito(EFBIG);
  const off_t dove = lseek(fd, 0, SEEK_END);
  if (dove < 0) return fallito(errno);
  if (!ScriviTutto(fd, h.data(), h.size())) return fallito(errno);

  std::vector<unsigned char> pezzo(kPezzoCopia);
  for (bool fine = false; !fine;) {
    // A whole piece unless the source ends; one byte past the limit is enough to know.
    const std::uint64_t resta = limite - copiati + 1;
    const std::size_t voluti = resta < pezzo.size() ? static_cast<std::size_t>(resta) : pezzo.size();
    std::size_t n = 0;
    if (!Leggi(sorgente, pezzo.data(), voluti, n)) return fallito(errno);
    fine = n < voluti;
    if (copiati + n > limite)
      return Fallito(Tr("Impossibile accodare ") + eseguibile + ", " + ImmagineTroppoGrande(), kTitoloAccoda);
    if (n == 0) break;
    if (!ScriviTutto(fd, pezzo.data(), n)) return fallito(errno);
    copiati += n;
    if (pezzi) pezzi(n);
  }

  if (copiati != prevista) {
    if (!ScriviIntestazione(voce, copiati, h)) return fallito(EFBIG);
    if (!ScriviTutto(fd, h.data(), h.size(), dove)) return fallito(errno);
  }
  return {};
}

Esito InserisciDati(int fd, std::string_view voce, std::span<const unsigned char> dati, const std::string& eseguibile) {
  auto fallito = [&](int e) { return Sistema(Tr("Impossibile accodare "), eseguibile, e, kTitoloAccoda); };
  Intestazione h{};
  if (!VoceValida(voce, dati.size()) || !ScriviIntestazione(voce, dati.size(), h)) return fallito(EINVAL);
  if (lseek(fd, 0, SEEK_END) < 0) return fallito(errno);
  if (!ScriviTutto(fd, h.data(), h.size()) || !ScriviTutto(fd, dati.data(), dati.size())) return fallito(errno);
  return {};
}

int LeggiImmagine(int fd, std::uint64_t limite, std::vector<unsigned char>& dati) {
  dati.clear();
  struct stat st {};
  if (fstat(fd, &st) != 0) return errno;
  const bool regolare = S_ISREG(st.st_mode);
  if (regolare && static_cast<std::uint64_t>(st.st_size) > limite) return EFBIG;
  if (regolare) dati.reserve(static_cast<std::size_t>(st.st_size));
  // A file may grow while it is read: one byte past the limit is enough to know.
  std::vector<unsigned char> pezzo(kPezzoCopia);
  for (off_t pos = 0;;) {
    const std::uint64_t resta = limite - dati.size() + 1;
    const std::size_t voluti = resta < pezzo.size() ? static_cast<std::size_t>(resta) : pezzo.size();
    std::size_t n = 0;
    if (!Leggi(fd, pezzo.data(), voluti, n, regolare ? pos : kQui)) return errno;
    if (dati.size() + n > limite) return EFBIG;
    dati.insert(dati.end(), pezzo.data(), pezzo.data() + n);
    pos += static_cast<off_t>(n);
    if (n < voluti) return 0;
  }
}

Esito LeggiImmaginePuzzle(int fd, const std::string& immagine, const std::string& destinazione, ModoImmagine modo,
                          std::uint64_t limite, std::vector<unsigned char>& dati, bool& adattata, int latoMassimo,
                          int* lato) {
  adattata = false;
  if (const int e = LeggiImmagine(fd, limite, dati))
    return e == EFBIG ? Fallito(TroppoGrande(Tr("Impossibile creare "), destinazione, immagine))
                      : Sistema(Tr("Impossibile leggere "), immagine, e);
  if (modo == ModoImmagine::Originale) return {};
  Adattata a;
  if (const Esito e = AdattaImmagine(dati, a, latoMassimo); !e)
    return Fallito(Tr("Impossibile usare l'immagine ") + immagine + ", " + e.testo());
  if (modo == ModoImmagine::Adattata || !a.giaAdatta) {
    dati = std::move(a.jpeg);
    adattata = true;
    if (lato) *lato = a.lato;
  }
  return {};
}

std::uint64_t GrandezzaPuzzle(std::uint64_t lunghezzaCarico, const std::string& immagine) {
  return LunghezzaPuzzle(lunghezzaCarico, LunghezzaFile(immagine));
}

std::string TestoGrandezza(std::uint64_t n, std::string_view separatore) {
  const std::string cifre = std::to_string(n);
  std::string r;
  for (std::size_t i = 0; i < cifre.size(); ++i) {
    if (i > 0 && (cifre.size() - i) % 3 == 0) r += separatore;
    r += cifre[i];
  }
  return r + " Bytes";
}

Esito CreaPuzzle(const Richiesta& r, const std::function<void(Fase)>& fase, bool& preparato,
                 const OsservaPezzi& pezzi) {
  preparato = false;
  const std::string& P = r.puzzle;

  // The picture is opened once: what is checked and what is written are both read from
  // this descriptor, whatever happens to the name meanwhile. A named pipe without a writer
  // reads as empty instead of holding the wizard for ever; one with a writer is read as sent.
  struct stat st {};
  Descrittore immagine(ApriSenzaAttesa(r.immagine.c_str(), st, Ammesso::Qualsiasi));
  const int erroreApertura = immagine.Aperto() ? 0 : errno;
  const bool conosciuta = immagine.Aperto();

  // The length field holds eight digits: a larger picture cannot be packed at all.
  const auto lunghezza = conosciuta && S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
  if (lunghezza > r.limite) return Fallito(TroppoGrande(Tr("Impossibile creare "), P, r.immagine));

  // The picture's entry is named after its extension; that must make a file name (a
  // name without a dot takes the folders' text with it), and one the unpacker takes.
  const std::string voce = std::string(kNomeImmagine) + EstraiEstensione(r.immagine);
  if (conosciuta && (EstraiNomeFile(voce) != voce || !VoceValida(voce, lunghezza)))
    return Fallito(Tr("Impossibile creare ") + P + Tr(", l'estensione dell'immagine ") + r.immagine +
                   Tr(" darebbe nel puzzle il nome \"") + voce + Tr("\", che non si può estrarre"));
  // The player looks for its picture under a few extensions only.
  const bool cercata = std::any_of(std::begin(kEstensioniImmagine), std::end(kEstensioniImmagine), [&](const char* e) {
    return strcasecmp(e, EstraiEstensione(r.immagine).c_str()) == 0;
  });
  if (!cercata)
    return Fallito(Tr("Impossibile creare ") + P + Tr(", l'immagine ") + r.immagine +
                   Tr(" deve avere l'estensione .bmp, .jpg o .gif"));

  if (const ProblemaDedica p = ControllaDedica(r.dedica); p != ProblemaDedica::Nessuno)
    return Fallito(SpiegaDedica(p, r.dedica));

  // An earlier puzzle of the same name is replaced; the picture itself never is.
  if (Esito e = Sostituibile(P, conosciuta ? &st : nullptr, r.immagine, kTitolo); !e) return e;
  preparato = true;
  if (fase) fase(Fase::Preparato);
  if (!immagine.Aperto()) return Sistema(Tr("Impossibile leggere "), r.immagine, erroreApertura);

  // Fitted, the puzzle stores what is made from the whole picture, read here once.
  std::vector<unsigned char> dati;
  std::string voceScritta = voce;
  const bool inMemoria = r.modo != ModoImmagine::Originale;
  if (inMemoria) {
    bool adattata = false;
    if (Esito e = LeggiImmaginePuzzle(immagine.fd(), r.immagine, P, r.modo, r.limite, dati, adattata); !e) return e;
    if (adattata) voceScritta = std::string(kNomeImmagine) + std::string(kEstensioneAdattata);
  }

  // The new puzzle is written beside the old one under a short hidden name, which fits
  // wherever the final name fits, and takes its place only once complete.
  FileAccanto nuovo;
  const GuardiaSegnali guardia(nuovo);
  const Abbandono abbandono{nuovo};
  if (!nuovo.Apri(P.c_str(), ".mosaiquarium.")) return Sistema(Tr("Impossibile creare "), P, errno);
  const int out = nuovo.fd();

  if (Esito e = InserisciDLL(out, P, r.carico); !e) return e;
  if (fase) fase(Fase::Carico);

  const off_t inizioVoce = lseek(out, 0, SEEK_END);
  if (inizioVoce < 0) return Sistema(Tr("Impossibile creare "), P, errno);
  std::uint64_t copiati = dati.size();
  if (inMemoria) {
    if (Esito e = InserisciDati(out, voceScritta, dati, r.immagine); !e) return e;
  } else if (Esito e = InserisciFile(out, voce, immagine.fd(), r.immagine, copiati, pezzi, r.limite); !e) {
    return e;
  }
  // The player must be able to show the picture: the bytes the puzzle now holds are read
  // as the player will read them.
  if (Esito e = ProvaImmagine(out, static_cast<std::uint64_t>(inizioVoce) + kLunghezzaIntestazione, copiati); !e)
    return Fallito(Tr("Impossibile usare l'immagine ") + r.immagine + ", " + e.testo());
  // The message after the picture: a player that does not look for it never reads it.
  if (!r.dedica.Vuota()) {
    const std::string voceDedica = VoceDedica(r.dedica);
    const auto* b = reinterpret_cast<const unsigned char*>(voceDedica.data());
    if (Esito e = InserisciDati(out, kNomeDedica, {b, voceDedica.size()}, std::string(kNomeDedica)); !e) return e;
  }
  if (fase) fase(Fase::Accodato);

  // A puzzle is a program: executable by whoever may read it, as the umask allows.
  if (!nuovo.Concludi(PermessiNuovi(0777))) return Sistema(Tr("Impossibile creare "), P, errno);
  if (fase) fase(Fase::Salvato);
  return {};
}

}  // namespace mq

namespace mq {

Esito ScriviNuovoFile(const std::string& percorso, std::string_view dati, mode_t modo, const struct stat* immagine,
                      const std::string& nomeImmagine) {
  // As for a puzzle: only a regular file is replaced, never the picture, never one its owner made
  // read-only, and the folder must take a new file.
  if (Esito e = Sostituibile(percorso, immagine, nomeImmagine, kTitolo); !e) return e;
  FileAccanto nuovo;
  const GuardiaSegnali guardia(nuovo);
  const Abbandono abbandono{nuovo};
  if (!nuovo.Apri(percorso.c_str(), ".mosaiquarium.") || !ScriviTutto(nuovo.fd(), dati.data(), dati.size()) ||
      !nuovo.Concludi(modo))
    return Sistema(Tr("Impossibile creare "), percorso, errno);
  return {};
}

}  // namespace mq

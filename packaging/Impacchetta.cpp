// The build step that makes the wizard's payload and appends it:
//   mq_impacchetta stub <stripped stub> <out>
//       writes the stub's own length S into its S field
//   mq_impacchetta carico <stub> <stripped player> <out>
//       joins the stub, the header "Puzzle.exe" with the entry's length, and the player
//       compressed as one zstd frame (the strongest level, a 128 KiB window, content size
//       and content checksum), which the stub expands as it unpacks it
//   mq_impacchetta programma <wizard program> <payload> <out> [<the other system's payload>]
//       writes P (the program's length) and L (the payload's length) into the program's
//       fields and appends the payload
// Each output is written beside itself and renamed into place, so a failed step leaves
// no half-made file. The result is read back and checked before the rename.
#include <sys/stat.h>
#include <zstd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CostanteBuild.h"
#include "File.h"
#include "Pacchetto.h"

namespace {

using mq::Esito;

// The payload's window: 128 KiB.
constexpr int kFinestraLog = 17;

Esito Scrivi(const std::string& percorso, const std::vector<unsigned char>& dati, mode_t modo) {
  if (!mq::ScriviFile(percorso.c_str(), dati.data(), dati.size(), modo))
    return Esito::DiSistema(errno, "impossibile scrivere " + percorso);
  return {};
}

// The player as a zstd frame the stub can expand and check; the player as it is when
// compressing would not make it smaller. The level is the strongest; the window, which the
// stub holds whole, is 128 KiB: every page of it is touched for the first time as the stub
// expands, and a window as large as the player (a megabyte) made the expansion three times
// slower for 1.8 KB less.
Esito Comprimi(const std::vector<unsigned char>& dati, std::vector<unsigned char>& out) {
  ZSTD_CCtx* c = ZSTD_createCCtx();
  if (c == nullptr) return Esito::Fallito("compressione zstd non riuscita: memoria insufficiente");
  std::size_t r = ZSTD_CCtx_setParameter(c, ZSTD_c_compressionLevel, ZSTD_maxCLevel());
  if (!ZSTD_isError(r)) r = ZSTD_CCtx_setParameter(c, ZSTD_c_checksumFlag, 1);
  if (!ZSTD_isError(r)) r = ZSTD_CCtx_setParameter(c, ZSTD_c_contentSizeFlag, 1);
  if (!ZSTD_isError(r)) r = ZSTD_CCtx_setParameter(c, ZSTD_c_windowLog, kFinestraLog);
  std::vector<unsigned char> cornice(ZSTD_compressBound(dati.size()));
  if (!ZSTD_isError(r)) r = ZSTD_compress2(c, cornice.data(), cornice.size(), dati.data(), dati.size());
  ZSTD_freeCCtx(c);
  if (ZSTD_isError(r)) return Esito::Fallito(std::string("compressione zstd non riuscita: ") + ZSTD_getErrorName(r));
  cornice.resize(r);
  out = r < dati.size() ? std::move(cornice) : dati;
  return {};
}

Esito Stub(const std::string& in, const std::string& out) {
  std::vector<unsigned char> stub;
  if (Esito e = mq::LeggiFile(in, stub); !e) return e;
  if (!mq::ScriviCostante(stub, MQ_MARCATORE_S, stub.size()))
    return Esito::Fallito(in + ": manca un campo S unico in cui scrivere");
  if (mq::TrovaCostante(stub, MQ_MARCATORE_S) != stub.size())
    return Esito::Fallito(in + ": il campo S scritto non si rilegge");
  return Scrivi(out, stub, 0755);
}

Esito Carico(const std::string& inStub, const std::string& inGiocatore, const std::string& out) {
  std::vector<unsigned char> carico, giocatore;
  if (Esito e = mq::LeggiFile(inStub, carico); !e) return e;
  if (Esito e = mq::LeggiFile(inGiocatore, giocatore); !e) return e;
  if (mq::TrovaCostante(carico, MQ_MARCATORE_S) != carico.size())
    return Esito::Fallito(inStub + ": il suo campo S non contiene la sua lunghezza");
  const auto troppoLungo = [&] { return Esito::Fallito(inGiocatore + ": troppo lungo per una voce del pacchetto"); };
  if (giocatore.size() > mq::kLunghezzaMassima) return troppoLungo();
  std::vector<unsigned char> dati;
  if (Esito e = Comprimi(giocatore, dati); !e) return e;
  mq::Intestazione h;
  if (!mq::ScriviIntestazione(mq::kNomeGiocatore, dati.size(), h)) return troppoLungo();
  const std::size_t s = carico.size();
  carico.insert(carico.end(), h.begin(), h.end());
  carico.insert(carico.end(), dati.begin(), dati.end());
  // Read back as the stub reads it: the entry expands to the player, byte for byte.
  const auto nonSiRilegge = [&](const std::string& perche) {
    return Esito::Fallito(out + ": il carico unito non si rilegge: " + perche);
  };
  const mq::Elenco e = mq::LeggiElenco(carico, s);
  if (!e.esito) return nonSiRilegge(e.esito.testo());
  if (e.voci.size() != 1) return nonSiRilegge("non ha una voce sola");
  std::uint64_t n = 0;
  std::vector<unsigned char> letto;
  const std::span<const unsigned char> voce(carico.data() + e.voci[0].inizio, e.voci[0].lunghezza);
  if (Esito x = mq::ContenutoVoce(voce, n, &letto); !x) return nonSiRilegge(x.testo());
  if (letto != giocatore) return nonSiRilegge("la voce non è il giocatore");
  return Scrivi(out, carico, 0644);
}

// The wizard's program with its payload appended, and after it, when given, the Windows payload.
Esito Programma(const std::string& inProgramma, const std::string& inCarico, const std::string& out,
                const std::string& inWindows = {}) {
  std::vector<unsigned char> file, carico, windows;
  if (Esito e = mq::LeggiFile(inProgramma, file); !e) return e;
  if (Esito e = mq::LeggiFile(inCarico, carico); !e) return e;
  if (!inWindows.empty())
    if (Esito e = mq::LeggiFile(inWindows, windows); !e) return e;
  const std::size_t p = file.size(), wp = p + carico.size();
  if (!mq::ScriviCostante(file, MQ_MARCATORE_P, p) || !mq::ScriviCostante(file, MQ_MARCATORE_L, carico.size()))
    return Esito::Fallito(inProgramma + ": mancano campi P e L unici in cui scrivere");
  if (!windows.empty() &&
      (!mq::ScriviCostante(file, MQ_MARCATORE_WP, wp) || !mq::ScriviCostante(file, MQ_MARCATORE_WL, windows.size())))
    return Esito::Fallito(inProgramma + ": mancano campi unici per il carico per Windows");
  file.insert(file.end(), carico.begin(), carico.end());
  file.insert(file.end(), windows.begin(), windows.end());
  const std::span<const unsigned char> programma(file.data(), p);
  if (mq::TrovaCostante(programma, MQ_MARCATORE_P) != p ||
      mq::TrovaCostante(programma, MQ_MARCATORE_L) != carico.size())
    return Esito::Fallito(out + ": i campi P e L scritti non si rileggono");
  if (Esito e = mq::VerificaCarico({file.data() + p, carico.size()}, wp, p, carico.size()); !e)
    return Esito::Fallito(out + ": il carico non si rilegge: " + e.testo());
  if (!windows.empty()) {
    if (mq::TrovaCostante(programma, MQ_MARCATORE_WP) != wp ||
        mq::TrovaCostante(programma, MQ_MARCATORE_WL) != windows.size())
      return Esito::Fallito(out + ": i campi del carico per Windows scritti non si rileggono");
    if (Esito e = mq::VerificaCarico({file.data() + wp, windows.size()}, file.size(), wp, windows.size()); !e)
      return Esito::Fallito(out + ": il carico per Windows non si rilegge: " + e.testo());
  }
  return Scrivi(out, file, 0755);
}

Esito Esegui(int argc, char** argv) {
  const std::string cmd = argc > 1 ? argv[1] : "";
  if (cmd == "stub" && argc == 4) return Stub(argv[2], argv[3]);
  if (cmd == "carico" && argc == 5) return Carico(argv[2], argv[3], argv[4]);
  if (cmd == "programma" && argc == 5) return Programma(argv[2], argv[3], argv[4]);
  if (cmd == "programma" && argc == 6) return Programma(argv[2], argv[3], argv[4], argv[5]);
  return Esito::Fallito(
      "uso: stub INGRESSO USCITA | carico STUB GIOCATORE USCITA | programma PROGRAMMA CARICO USCITA [CARICO_WINDOWS]");
}

}  // namespace

int main(int argc, char** argv) {
  const Esito e = Esegui(argc, argv);
  if (e) return 0;
  std::fprintf(stderr, "mq_impacchetta: %s\n", e.testo().c_str());
  return 1;
}

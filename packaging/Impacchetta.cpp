// The build step that makes the wizard's payload and appends it:
//   mq_impacchetta stub <stripped stub> <out>
//       writes the stub's own length S into its S field
//   mq_impacchetta carico <stub> <stripped player> <out>
//       joins the stub, the header "Puzzle.exe" with the entry's length, and the player
//       compressed as an LZ4 frame (64 KiB independent blocks, content size and content
//       checksum), which the stub expands as it unpacks it
//   mq_impacchetta programma <wizard program> <payload> <out> [<the other system's payload>]
//       writes P (the program's length) and L (the payload's length) into the program's
//       fields and appends the payload
// Each output is written beside itself and renamed into place, so a failed step leaves
// no half-made file. The result is read back and checked before the rename.
#include <lz4frame.h>
#include <lz4hc.h>
#include <sys/stat.h>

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

Esito Scrivi(const std::string& percorso, const std::vector<unsigned char>& dati, mode_t modo) {
  if (!mq::ScriviFile(percorso.c_str(), dati.data(), dati.size(), modo))
    return Esito::DiSistema(errno, "impossibile scrivere " + percorso);
  return {};
}

// The player as an LZ4 frame the stub can expand and check; the player as it is when
// compressing would not make it smaller.
Esito Comprimi(const std::vector<unsigned char>& dati, std::vector<unsigned char>& out) {
  LZ4F_preferences_t pref;
  std::memset(&pref, 0, sizeof pref);
  pref.frameInfo.blockSizeID = LZ4F_max64KB;
  pref.frameInfo.blockMode = LZ4F_blockIndependent;
  pref.frameInfo.contentChecksumFlag = LZ4F_contentChecksumEnabled;
  pref.frameInfo.contentSize = dati.size();
  pref.compressionLevel = LZ4HC_CLEVEL_MAX;
  std::vector<unsigned char> cornice(LZ4F_compressFrameBound(dati.size(), &pref));
  const std::size_t n = LZ4F_compressFrame(cornice.data(), cornice.size(), dati.data(), dati.size(), &pref);
  if (LZ4F_isError(n)) return Esito::Fallito(std::string("compressione LZ4 non riuscita: ") + LZ4F_getErrorName(n));
  cornice.resize(n);
  out = n < dati.size() ? std::move(cornice) : dati;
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

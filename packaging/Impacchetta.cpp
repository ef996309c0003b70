// The build step that makes the wizard's payload and appends it:
//   mq_impacchetta stub <stripped stub> <out>
//       writes the stub's own length S into its S field
//   mq_impacchetta carico <stub> <stripped player> <out>
//       joins the stub, the header "Puzzle.exe" with the entry's length, and the player
//       compressed as an LZ4 frame (64 KiB independent blocks, content size and content
//       checksum), which the stub expands as it unpacks it
//   mq_impacchetta programma <wizard program> <payload> <out>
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

int Errore(const std::string& testo) {
  std::fprintf(stderr, "mq_impacchetta: %s\n", testo.c_str());
  return 1;
}

std::vector<unsigned char> Leggi(const std::string& percorso, bool& ok) {
  std::vector<unsigned char> dati;
  ok = mq::LeggiFile(percorso, dati);
  if (!ok) Errore(percorso + ": " + std::strerror(errno));
  return dati;
}

bool Scrivi(const std::string& percorso, const std::vector<unsigned char>& dati, mode_t modo) {
  if (!mq::ScriviFile(percorso.c_str(), dati.data(), dati.size(), modo))
    return Errore(percorso + ": " + std::strerror(errno)), false;
  return true;
}

// The player as an LZ4 frame the stub can expand and check; the player as it is when
// compressing would not make it smaller.
bool Comprimi(const std::vector<unsigned char>& dati, std::vector<unsigned char>& out) {
  LZ4F_preferences_t pref;
  std::memset(&pref, 0, sizeof pref);
  pref.frameInfo.blockSizeID = LZ4F_max64KB;
  pref.frameInfo.blockMode = LZ4F_blockIndependent;
  pref.frameInfo.contentChecksumFlag = LZ4F_contentChecksumEnabled;
  pref.frameInfo.contentSize = dati.size();
  pref.compressionLevel = LZ4HC_CLEVEL_MAX;
  std::vector<unsigned char> cornice(LZ4F_compressFrameBound(dati.size(), &pref));
  const std::size_t n = LZ4F_compressFrame(cornice.data(), cornice.size(), dati.data(), dati.size(), &pref);
  if (LZ4F_isError(n)) return Errore(std::string("LZ4: ") + LZ4F_getErrorName(n)), false;
  cornice.resize(n);
  out = n < dati.size() ? std::move(cornice) : dati;
  return true;
}

int Stub(const std::string& in, const std::string& out) {
  bool ok;
  auto stub = Leggi(in, ok);
  if (!ok) return 1;
  if (!mq::ScriviCostante(stub, MQ_MARCATORE_S, stub.size()))
    return Errore(in + ": no single S field to write");
  if (mq::TrovaCostante(stub, MQ_MARCATORE_S) != stub.size()) return Errore(in + ": S did not stick");
  return Scrivi(out, stub, 0755) ? 0 : 1;
}

int Carico(const std::string& inStub, const std::string& inGiocatore, const std::string& out) {
  bool ok;
  auto carico = Leggi(inStub, ok);
  if (!ok) return 1;
  const auto giocatore = Leggi(inGiocatore, ok);
  if (!ok) return 1;
  if (mq::TrovaCostante(carico, MQ_MARCATORE_S) != carico.size())
    return Errore(inStub + ": its S field does not hold its own length");
  if (giocatore.size() > mq::kLunghezzaMassima) return Errore(inGiocatore + ": too long for an entry");
  std::vector<unsigned char> dati;
  if (!Comprimi(giocatore, dati)) return 1;
  mq::Intestazione h;
  if (!mq::ScriviIntestazione(mq::kNomeGiocatore, dati.size(), h))
    return Errore(inGiocatore + ": too long for an entry");
  const std::size_t s = carico.size();
  carico.insert(carico.end(), h.begin(), h.end());
  carico.insert(carico.end(), dati.begin(), dati.end());
  // Read back as the stub reads it: the entry expands to the player, byte for byte.
  const mq::Elenco e = mq::LeggiElenco(carico, s);
  std::uint64_t n = 0;
  std::vector<unsigned char> letto;
  if (e.errore != mq::ErrorePacchetto::Nessuno || e.voci.size() != 1 ||
      mq::ContenutoVoce(std::span<const unsigned char>(carico).subspan(e.voci[0].inizio, e.voci[0].lunghezza), n,
                        &letto) != mq::ErroreLz4::Nessuno ||
      letto != giocatore)
    return Errore(out + ": the joined payload does not read back");
  return Scrivi(out, carico, 0644) ? 0 : 1;
}

int Programma(const std::string& inProgramma, const std::string& inCarico, const std::string& out) {
  bool ok;
  auto file = Leggi(inProgramma, ok);
  if (!ok) return 1;
  const auto carico = Leggi(inCarico, ok);
  if (!ok) return 1;
  const std::size_t p = file.size();
  if (!mq::ScriviCostante(file, MQ_MARCATORE_P, p) || !mq::ScriviCostante(file, MQ_MARCATORE_L, carico.size()))
    return Errore(inProgramma + ": no single P and L fields to write");
  file.insert(file.end(), carico.begin(), carico.end());
  const std::span<const unsigned char> programma(file.data(), p);
  const std::span<const unsigned char> dopo(file.data() + p, carico.size());
  if (mq::TrovaCostante(programma, MQ_MARCATORE_P) != p ||
      mq::TrovaCostante(programma, MQ_MARCATORE_L) != carico.size() ||
      !mq::VerificaCarico(dopo, file.size(), p, carico.size()))
    return Errore(out + ": the payload does not read back");
  return Scrivi(out, file, 0755) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string cmd = argc > 1 ? argv[1] : "";
  if (cmd == "stub" && argc == 4) return Stub(argv[2], argv[3]);
  if (cmd == "carico" && argc == 5) return Carico(argv[2], argv[3], argv[4]);
  if (cmd == "programma" && argc == 5) return Programma(argv[2], argv[3], argv[4]);
  return Errore("usage: stub IN OUT | carico STUB PLAYER OUT | programma PROGRAM PAYLOAD OUT");
}

#include "Partita.h"

#include <algorithm>
#include <utility>

#include "Condivise.h"
#include "Record.h"

namespace mq {

namespace {
Evento Suono(std::int16_t id) {
  Evento e;
  e.accolto = true;
  e.suoni.push_back(id);
  return e;
}
}  // namespace

Partita::Partita(const Orologio& orologio, LettoreRecord voceRecord)
    : orologio_(orologio), voceRecord_(std::move(voceRecord)) {}

Evento Partita::ScegliLivello(int livello) {
  if (inGioco_) return {};  // the level buttons stand on the start screen only
  livello_ = std::clamp(livello, 0, 2);
  livelloScelto_ = true;
  return Suono(kSuonoScelta);
}

Evento Partita::CommutaTimer() {
  if (inGioco_) return {};  // a game keeps the kind it started with
  senzaTempo_ = !senzaTempo_;
  return Suono(kSuonoScelta);
}

Evento Partita::Info() const { return Suono(kSuonoInfo); }

Evento Partita::Inizia() {
  if (inGioco_ || !livelloScelto_) return {};
  oraFine_ = 0;
  tempoGioco_ = 0;
  tessereInserite_ = 0;
  tessere_.fill(StatoTessera::Libera);
  tempoLimite_ = kTempoLimite[livello_];
  tickInizio_ = orologio_.Millisecondi();
  oraFine_ += tempoLimite_;
  inGioco_ = true;
  return Suono(kSuonoInizio);
}

Evento Partita::Timer1_Timer(int larghezzaBarra) {
  if (!inGioco_) return {};
  tempoGioco_ = SecondiTrascorsi(tickInizio_, orologio_.Millisecondi());
  // The time left counts down from oraFine_, tempoLimite_ seconds after midnight.
  Evento e;
  e.accolto = true;
  e.tick = CalcolaTick(tempoGioco_, oraFine_, !senzaTempo_, larghezzaBarra);
  if (e.tick->persa) {
    e.suoni.push_back(kSuonoTempoScaduto);
    // The message tells the loss over the sunken frame; the frame rises as the game closes.
    Fine(e, kMessaggioTempoScaduto, true);
  }
  return e;
}

StatoTessera Partita::Stato(int i) const {
  if (!inGioco_ || i < 1 || i > kTessere) return StatoTessera::Libera;
  return tessere_[static_cast<std::size_t>(i - 1)];
}

bool Partita::Tenuta(int indice) const { return Stato(indice) == StatoTessera::Presa; }

Evento Partita::Presa(int indice, Punto angolo) {
  if (!inGioco_ || indice < 1 || indice > kTessere || Stato(indice) != StatoTessera::Libera) return {};
  // One tile at a time.
  if (std::find(tessere_.begin(), tessere_.end(), StatoTessera::Presa) != tessere_.end()) return {};
  tessere_[static_cast<std::size_t>(indice - 1)] = StatoTessera::Presa;
  origine_ = angolo;
  return Suono(kSuonoPresa);
}

Evento Partita::Rimetti(int indice) {
  tessere_[static_cast<std::size_t>(indice - 1)] = StatoTessera::Libera;
  Evento e = Suono(kSuonoRimessa);
  e.rimessa = true;
  e.posto = origine_;
  return e;
}

Evento Partita::Rilascio(int indice, Punto angolo, Punto tavola) {
  // Outside a game (it ended while the tile was held) or for a tile not held: nothing.
  if (!Tenuta(indice)) return {};
  if (!RilascioInCasa(indice, angolo, tavola)) return Rimetti(indice);
  tessere_[static_cast<std::size_t>(indice - 1)] = StatoTessera::Fissata;
  Evento e = Suono(kSuonoPresa);
  e.fissata = true;
  e.posto = PosizioneCasa(indice, tavola);
  if (++tessereInserite_ < kTessere) return e;
  // The puzzle is solved, in the time of the last tick.
  e.suoni.push_back(kSuonoRisolto);
  Fine(e, senzaTempo_ ? kMessaggioRisolto : ControllaRecord(), false);
  return e;
}

Evento Partita::Annulla(int indice) {
  if (!Tenuta(indice)) return {};
  return Rimetti(indice);
}

Evento Partita::Abbandona() {
  if (!inGioco_) return {};
  Evento e = Suono(kSuonoAbbandono);
  Fine(e, 0, false);
  return e;
}

void Partita::Fine(Evento& e, std::int16_t messaggio, bool corniceDopo) {
  inGioco_ = false;
  ++partiteConcluse_;
  tipoMessaggio_ = messaggio;
  e.finita = true;
  e.TipoMessaggio = messaggio;
  if (!corniceDopo) e.passi.push_back(Passo::RialzaCornice);
  if (messaggio != 0) e.passi.push_back(Passo::Messaggio);
  if (corniceDopo) e.passi.push_back(Passo::RialzaCornice);
  e.passi.push_back(Passo::TornaInizio);
}

std::int16_t Partita::ControllaRecord() const {
  return BatteRecord(voceRecord_(livello_), tempoGioco_) ? kMessaggioNuovoRecord : kMessaggioRecordNonBattuto;
}

std::optional<std::string> Partita::RegistraRecord(std::string_view nome) {
  if (tipoMessaggio_ != kMessaggioNuovoRecord) return std::nullopt;
  nomeRecord_ = NomeDieci(nome);
  return NuovaVoce(nomeRecord_, tempoGioco_);
}

std::string Partita::MostraRecord() const { return EtichettaRecord(voceRecord_(livello_)); }

}  // namespace mq

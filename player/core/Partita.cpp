#include "Partita.h"

#include <algorithm>
#include <utility>

#include "Condivise.h"
#include "Costanti.h"
#include "Record.h"

namespace mq {

namespace {
Evento Suono(std::int16_t id) {
  Evento e;
  e.suoni.push_back(id);
  return e;
}
}  // namespace

Partita::Partita(const Orologio& orologio, LettoreRecord voceRecord)
    : orologio_(orologio), voceRecord_(std::move(voceRecord)) {}

Evento Partita::ScegliLivello(int livello) {
  Livello = std::clamp(livello, 0, 2);
  return Suono(kSuonoScelta);
}

Evento Partita::Inizia(bool senzaTempo) {
  if (inGioco_) return {};
  senzaTempo_ = senzaTempo;
  OraFine = 0;
  TempoGioco = 0;
  TessereInserite = 0;
  TempoLimite = kTempoLimite[Livello];
  TickInizio = orologio_.Millisecondi();
  OraFine += TempoLimite;
  inGioco_ = true;
  return Suono(kSuonoInizio);
}

Evento Partita::Timer1_Timer(int larghezzaBarra) {
  if (!inGioco_) return {};
  TempoGioco = SecondiTrascorsi(TickInizio, orologio_.Millisecondi());
  // The time left counts down from OraFine, TempoLimite seconds after midnight.
  Evento e;
  e.tick = CalcolaTick(TempoGioco, OraFine, !senzaTempo_, larghezzaBarra);
  if (e.tick->persa) {
    e.suoni.push_back(kSuonoTempoScaduto);
    Fine(e, kMessaggioTempoScaduto);
  }
  return e;
}

Evento Partita::Presa() {
  if (!inGioco_) return {};
  return Suono(kSuonoPresa);
}

Evento Partita::Rilascio(int indice, Punto angolo, Punto tavola) {
  if (!inGioco_) return {};  // the game ended while the tile was held
  if (!RilascioInCasa(indice, angolo, tavola)) {
    Evento e = Suono(kSuonoRimessa);
    e.rimessa = true;
    return e;
  }
  Evento e = Suono(kSuonoPresa);
  e.fissata = true;
  if (++TessereInserite < kTessere) return e;
  // The puzzle is solved, in the time of the last tick.
  e.suoni.push_back(kSuonoRisolto);
  Fine(e, senzaTempo_ ? kMessaggioRisolto : ControllaRecord());
  return e;
}

Evento Partita::Abbandona() {
  if (!inGioco_) return {};
  Evento e = Suono(kSuonoAbbandono);
  Fine(e, 0);
  return e;
}

void Partita::Fine(Evento& e, std::int16_t messaggio) {
  inGioco_ = false;
  ++partiteConcluse_;
  TipoMessaggio = messaggio;
  e.finita = true;
  e.TipoMessaggio = messaggio;
}

std::int16_t Partita::ControllaRecord() const {
  return BatteRecord(voceRecord_(Livello), TempoGioco) ? kMessaggioNuovoRecord : kMessaggioRecordNonBattuto;
}

std::optional<std::string> Partita::RegistraRecord(std::string_view nome) {
  if (TipoMessaggio != kMessaggioNuovoRecord) return std::nullopt;
  NomeRecord = NomeDieci(nome);
  return NuovaVoce(NomeRecord, TempoGioco);
}

std::string Partita::MostraRecord() const { return EtichettaRecord(voceRecord_(Livello)); }

}  // namespace mq

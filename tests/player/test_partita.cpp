// The game session without a window: whole games, lost, abandoned and untimed games, and the
// records decision, each as a table of events and what the session answers.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Costanti.h"
#include "Disposizione.h"
#include "OrologioFinto.h"
#include "Partita.h"

using namespace mq;

namespace {

constexpr Punto kTavola{330, 204};
using Suoni = std::vector<std::int16_t>;

// A session whose records store holds one entry for every level and counts its readings.
struct Banco {
  prova::OrologioFinto orologio{5'000'000};
  std::string voce = "0";
  int letture = 0;
  Partita p{orologio, [this](int) {
              ++letture;
              return voce;
            }};
  Evento Passano(int secondi) {
    orologio.ms += secondi * 1000LL;
    return p.Timer1_Timer(378);
  }
  Evento Fissa(int i) { return p.Rilascio(i, PosizioneCasa(i, kTavola), kTavola); }
};

// The 36 tiles put home one after another, the last after `secondi`.
Evento Risolvi(Banco& b, int secondi) {
  for (int i = 1; i < kTessere; ++i) {
    const Evento e = b.Fissa(i);
    EXPECT_EQ(e.suoni, Suoni{kSuonoPresa}) << i;
    EXPECT_TRUE(e.fissata && !e.rimessa && !e.finita) << i;
    EXPECT_EQ(b.p.TessereInserite, i);
  }
  EXPECT_FALSE(b.Passano(secondi).finita);
  return b.Fissa(kTessere);
}

TEST(Partita, FineDiUnaPartitaRisoltaEDecisioneDelRecord) {
  struct Caso {
    const char* nome;
    bool senzaTempo;
    const char* voce;  // the level's stored entry
    int secondi;
    std::int16_t messaggio;
    const char* digitato;
    std::optional<std::string> daScrivere;
  } casi[] = {
      {"first record", false, "0", 7, kMessaggioNuovoRecord, "Anna", "Anna      7"},
      {"beats the record", false, "Bea       60", 59, kMessaggioNuovoRecord, "Bo", "Bo        59"},
      {"equal time is no record", false, "Bea       60", 60, kMessaggioRecordNonBattuto, "Bo", std::nullopt},
      {"slower", false, "Bea       60", 61, kMessaggioRecordNonBattuto, "", std::nullopt},
      {"stored time not a number", false, "Bea       xx", 200, kMessaggioNuovoRecord, "Cia", "Cia       200"},
      {"no name keeps the old record", false, "Bea       60", 30, kMessaggioNuovoRecord, "   ", std::nullopt},
      {"name cut to 10", false, "0", 3, kMessaggioNuovoRecord, "ABCDEFGHIJK", "ABCDEFGHIJ3"},
      {"untimed", true, "Bea       60", 5, kMessaggioRisolto, "Bo", std::nullopt},
      {"untimed, no record stored", true, "0", 5, kMessaggioRisolto, "Bo", std::nullopt},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    Banco b;
    b.voce = k.voce;
    EXPECT_EQ(b.p.ScegliLivello(1).suoni, Suoni{kSuonoScelta});
    EXPECT_EQ(b.p.Inizia(k.senzaTempo).suoni, Suoni{kSuonoInizio});
    EXPECT_EQ(b.p.TempoLimite, 240);
    const int lettePrima = b.letture;
    const Evento e = Risolvi(b, k.secondi);
    EXPECT_EQ(e.suoni, (Suoni{kSuonoPresa, kSuonoRisolto}));
    EXPECT_TRUE(e.fissata && e.finita);
    EXPECT_EQ(e.TipoMessaggio, k.messaggio);
    EXPECT_EQ(b.p.TempoGioco, k.secondi) << "the time of the last tick";
    EXPECT_EQ(b.letture - lettePrima, k.senzaTempo ? 0 : 1) << "an untimed game never reads the records";
    EXPECT_EQ(b.p.RegistraRecord(k.digitato), k.daScrivere);
    // The game ended once: nothing that comes late ends it again.
    EXPECT_FALSE(b.p.inGioco());
    EXPECT_FALSE(b.Passano(1000).finita);
    EXPECT_FALSE(b.p.Abbandona().finita);
    EXPECT_EQ(b.p.partiteConcluse(), 1);
  }
}

// One game after another, event by event.
TEST(Partita, EventiDiPartitePerseEAbbandonate) {
  enum Azione { Livello, Inizia, InCasa, AltraCella, FuoriTavola, Presa, Passano, Abbandona };
  struct Passo {
    Azione azione;
    int valore;  // the level, the tile or the seconds
    Suoni suoni;
    bool finita;
    std::int16_t messaggio;
    const char* etichetta;  // the timer label after a tick, "" when there is no tick
  } passi[] = {
      {Presa, 0, {}, false, 0, ""},  // no game yet
      {Livello, 2, {kSuonoScelta}, false, 0, ""},
      {Inizia, 0, {kSuonoInizio}, false, 0, ""},
      {Inizia, 0, {}, false, 0, ""},  // already playing
      {Passano, 0, {}, false, 0, "03:00"},
      {Presa, 0, {kSuonoPresa}, false, 0, ""},
      {AltraCella, 17, {kSuonoRimessa}, false, 0, ""},
      {FuoriTavola, 17, {kSuonoRimessa}, false, 0, ""},
      {InCasa, 17, {kSuonoPresa}, false, 0, ""},
      {Passano, 179, {}, false, 0, "00:01"},
      {Passano, 1, {kSuonoTempoScaduto}, true, kMessaggioTempoScaduto, "00:00"},
      {InCasa, 18, {}, false, 0, ""},  // a tile still held when the time ran out
      {Passano, 5, {}, false, 0, ""},
      {Abbandona, 0, {}, false, 0, ""},
      // The next game starts afresh and is abandoned.
      {Livello, 0, {kSuonoScelta}, false, 0, ""},
      {Inizia, 0, {kSuonoInizio}, false, 0, ""},
      {Passano, 299, {}, false, 0, "00:01"},
      {Abbandona, 0, {kSuonoAbbandono}, true, 0, ""},
      {Abbandona, 0, {}, false, 0, ""},
  };
  Banco b;
  int passo = 0;
  for (const Passo& k : passi) {
    SCOPED_TRACE(passo++);
    Evento e;
    switch (k.azione) {
      case Livello:
        e = b.p.ScegliLivello(k.valore);
        break;
      case Inizia:
        e = b.p.Inizia(false);
        break;
      case InCasa:
        e = b.Fissa(k.valore);
        break;
      case AltraCella:
        e = b.p.Rilascio(k.valore, PosizioneCasa(k.valore + 1, kTavola), kTavola);
        break;
      case FuoriTavola:
        e = b.p.Rilascio(k.valore, {5, 5}, kTavola);
        break;
      case Presa:
        e = b.p.Presa();
        break;
      case Passano:
        e = b.Passano(k.valore);
        break;
      case Abbandona:
        e = b.p.Abbandona();
        break;
    }
    EXPECT_EQ(e.suoni, k.suoni);
    EXPECT_EQ(e.finita, k.finita);
    EXPECT_EQ(e.TipoMessaggio, k.messaggio);
    EXPECT_EQ(e.tick ? e.tick->etichetta : "", k.etichetta);
    EXPECT_EQ(e.fissata, k.azione == InCasa && !k.suoni.empty());
    EXPECT_EQ(e.rimessa, k.azione == AltraCella || k.azione == FuoriTavola);
  }
  EXPECT_EQ(b.p.partiteConcluse(), 2);
  EXPECT_EQ(b.p.TessereInserite, 0);
  EXPECT_EQ(b.p.TempoLimite, 300);
  EXPECT_EQ(b.p.RegistraRecord("Anna"), std::nullopt) << "no record after an abandoned game";
}

TEST(Partita, SenzaTempoNonFinisceMai) {
  Banco b;
  b.p.ScegliLivello(2);
  b.p.Inizia(true);
  struct Caso {
    int passano;
    const char* etichetta;
    int tempo;
  } casi[] = {
      {0, "00:00", 0},
      {180, "03:00", 180},
      {3545, "02:05", 3725},
      {40000, "06:07", 32767},
  };
  for (const Caso& k : casi) {
    const Evento e = b.Passano(k.passano);
    EXPECT_FALSE(e.finita) << k.passano;
    EXPECT_EQ(e.tick->etichetta, k.etichetta);
    EXPECT_EQ(e.tick->barra, 0);
    EXPECT_EQ(b.p.TempoGioco, k.tempo);
  }
  EXPECT_TRUE(b.p.inGioco());
}

TEST(Partita, MostraRecordDelLivelloScelto) {
  Banco b;
  EXPECT_EQ(b.p.MostraRecord(), "-------");
  b.voce = "Anna      95";
  EXPECT_EQ(b.p.MostraRecord(), "Anna\n01:35");
}

}  // namespace

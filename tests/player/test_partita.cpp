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
constexpr Punto kSlot{12, 40};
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
  // Tile i picked up from its slot and dropped at its window's corner, or at home.
  Evento Prendi(int i) { return p.Presa(i, kSlot); }
  Evento Lascia(int i, Punto angolo) { return p.Rilascio(i, angolo, kTavola); }
  Evento Fissa(int i) {
    EXPECT_TRUE(Prendi(i).accolto) << i;
    return Lascia(i, PosizioneCasa(i, kTavola));
  }
};

// The 36 tiles put home one after another, the last after `secondi`.
Evento Risolvi(Banco& b, int secondi) {
  for (int i = 1; i < kTessere; ++i) {
    const Evento e = b.Fissa(i);
    EXPECT_EQ(e.suoni, Suoni{kSuonoPresa}) << i;
    EXPECT_TRUE(e.fissata && !e.rimessa && !e.finita) << i;
    EXPECT_EQ(b.p.TessereInserite(), i);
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
    if (k.senzaTempo) {
      EXPECT_EQ(b.p.CommutaTimer().suoni, Suoni{kSuonoScelta});
    }
    EXPECT_EQ(b.p.Inizia().suoni, Suoni{kSuonoInizio});
    EXPECT_EQ(b.p.TempoLimite(), 240);
    const int lettePrima = b.letture;
    const Evento e = Risolvi(b, k.secondi);
    EXPECT_EQ(e.suoni, (Suoni{kSuonoPresa, kSuonoRisolto}));
    EXPECT_TRUE(e.fissata && e.finita);
    EXPECT_EQ(e.posto, PosizioneCasa(kTessere, kTavola));
    EXPECT_EQ(e.TipoMessaggio, k.messaggio);
    // Solved: the frame rises before the message.
    EXPECT_EQ(e.passi, (std::vector<Passo>{Passo::RialzaCornice, Passo::Messaggio, Passo::TornaInizio}));
    EXPECT_EQ(b.p.TempoGioco(), k.secondi) << "the time of the last tick";
    EXPECT_EQ(b.letture - lettePrima, k.senzaTempo ? 0 : 1) << "an untimed game never reads the records";
    EXPECT_EQ(b.p.RegistraRecord(k.digitato), k.daScrivere);
    // The game ended once: nothing that comes late ends it again.
    EXPECT_FALSE(b.p.inGioco());
    EXPECT_FALSE(b.Passano(1000).finita);
    EXPECT_FALSE(b.p.Abbandona().finita);
    EXPECT_FALSE(b.Prendi(1).accolto) << "a tile picked up after the end";
    EXPECT_FALSE(b.Lascia(1, PosizioneCasa(1, kTavola)).accolto) << "a tile dropped after the end";
    EXPECT_EQ(b.p.partiteConcluse(), 1);
  }
}

// One game after another, event by event: what the rules take, what they refuse.
TEST(Partita, EventiDiPartitePerseEAbbandonate) {
  enum Azione { Livello, Timer, Inizia, Prendi, InCasa, AltraCella, FuoriTavola, Annulla, Passano, Abbandona };
  enum Esito { Niente, Preso, Fissata, Rimessa, Altro };  // what becomes of the tile, or another event taken
  struct Passo {
    Azione azione;
    int valore;  // the level, the tile or the seconds
    Esito esito;
    Suoni suoni;
    bool finita = false;
    std::int16_t messaggio = 0;
    const char* etichetta = "";  // the timer label after a tick, "" when there is no tick
  } passi[] = {
      {Inizia, 0, Niente, {}},  // no level chosen yet
      {Prendi, 1, Niente, {}},  // no game yet
      {Livello, 2, Altro, {kSuonoScelta}},
      {Inizia, 0, Altro, {kSuonoInizio}},
      {Inizia, 0, Niente, {}},   // already playing
      {Livello, 0, Niente, {}},  // the level and the switch stay as the game started
      {Timer, 0, Niente, {}},
      {Passano, 0, Altro, {}, false, 0, "03:00"},
      {Prendi, 0, Niente, {}},  // no such tile
      {Prendi, 37, Niente, {}},
      {Prendi, 17, Preso, {kSuonoPresa}},
      {AltraCella, 17, Rimessa, {kSuonoRimessa}},
      {AltraCella, 17, Niente, {}},  // dropped again without being picked up
      {Prendi, 17, Preso, {kSuonoPresa}},
      {FuoriTavola, 17, Rimessa, {kSuonoRimessa}},
      {Prendi, 17, Preso, {kSuonoPresa}},
      {Prendi, 18, Niente, {}},  // one tile at a time
      {InCasa, 17, Fissata, {kSuonoPresa}},
      {InCasa, 17, Niente, {}},  // a fixed tile dropped home again counts once
      {Prendi, 17, Niente, {}},  // and cannot be picked up
      {Prendi, 20, Preso, {kSuonoPresa}},
      {Annulla, 20, Rimessa, {kSuonoRimessa}},  // a drag cut short sends the tile back
      {Annulla, 20, Niente, {}},
      {Passano, 179, Altro, {}, false, 0, "00:01"},
      {Prendi, 18, Preso, {kSuonoPresa}},
      {Passano, 1, Altro, {kSuonoTempoScaduto}, true, kMessaggioTempoScaduto, "00:00"},
      {InCasa, 18, Niente, {}},  // a tile still held when the time ran out
      {Passano, 5, Niente, {}},
      {Abbandona, 0, Niente, {}},
      // The next game starts afresh, untimed then timed again, and is abandoned.
      {Timer, 0, Altro, {kSuonoScelta}},
      {Timer, 0, Altro, {kSuonoScelta}},
      {Livello, 0, Altro, {kSuonoScelta}},
      {Inizia, 0, Altro, {kSuonoInizio}},
      {Prendi, 17, Preso, {kSuonoPresa}},  // free again in a new game
      {InCasa, 17, Fissata, {kSuonoPresa}},
      {Passano, 299, Altro, {}, false, 0, "00:01"},
      {Abbandona, 0, Altro, {kSuonoAbbandono}, true},
      {Abbandona, 0, Niente, {}},
  };
  Banco b;
  int passo = 0;
  for (const Passo& k : passi) {
    SCOPED_TRACE(passo++);
    const Punto casa = k.valore >= 1 && k.valore <= kTessere ? PosizioneCasa(k.valore, kTavola) : Punto{};
    Evento e;
    switch (k.azione) {
      case Livello:
        e = b.p.ScegliLivello(k.valore);
        break;
      case Timer:
        e = b.p.CommutaTimer();
        break;
      case Inizia:
        e = b.p.Inizia();
        break;
      case Prendi:
        e = b.Prendi(k.valore);
        break;
      case InCasa:
        e = b.Lascia(k.valore, casa);
        break;
      case AltraCella:
        e = b.Lascia(k.valore, PosizioneCasa(k.valore + 1, kTavola));
        break;
      case FuoriTavola:
        e = b.Lascia(k.valore, {5, 5});
        break;
      case Annulla:
        e = b.p.Annulla(k.valore);
        break;
      case Passano:
        e = b.Passano(k.valore);
        break;
      case Abbandona:
        e = b.p.Abbandona();
        break;
    }
    EXPECT_EQ(e.accolto, k.esito != Niente);
    EXPECT_EQ(e.suoni, k.suoni);
    EXPECT_EQ(e.finita, k.finita);
    EXPECT_EQ(e.TipoMessaggio, k.messaggio);
    EXPECT_EQ(e.tick ? e.tick->etichetta : "", k.etichetta);
    EXPECT_EQ(e.fissata, k.esito == Fissata);
    EXPECT_EQ(e.rimessa, k.esito == Rimessa);
    EXPECT_EQ(e.posto, k.esito == Fissata   ? std::optional(casa)
                       : k.esito == Rimessa ? std::optional(kSlot)
                                            : std::nullopt);
    const StatoTessera atteso = k.esito == Preso     ? StatoTessera::Presa
                                : k.esito == Fissata ? StatoTessera::Fissata
                                                     : StatoTessera::Libera;
    if (k.esito == Preso || k.esito == Fissata || k.esito == Rimessa) {
      EXPECT_EQ(b.p.Stato(k.valore), atteso);
    }
  }
  EXPECT_EQ(b.p.partiteConcluse(), 2);
  EXPECT_EQ(b.p.TessereInserite(), 1);
  EXPECT_EQ(b.p.TempoLimite(), 300);
  EXPECT_EQ(b.p.RegistraRecord("Anna"), std::nullopt) << "no record after an abandoned game";
}

// How each end closes the game: a lost game's frame rises once its message is closed; a solved
// game's rises first; an abandoned game shows no message.
TEST(Partita, PassiDellaFine) {
  Banco persa, abbandonata;
  for (Banco* b : {&persa, &abbandonata}) {
    b->p.ScegliLivello(2);
    b->p.Inizia();
  }
  EXPECT_EQ(persa.Passano(180).passi, (std::vector<Passo>{Passo::Messaggio, Passo::RialzaCornice, Passo::TornaInizio}));
  EXPECT_EQ(abbandonata.p.Abbandona().passi, (std::vector<Passo>{Passo::RialzaCornice, Passo::TornaInizio}));
}

// A tile dropped home again and again is fixed once: the 36 drops of tile 1 leave one tile in.
TEST(Partita, UnaTesseraFissataContaUnaVolta) {
  Banco b;
  b.p.ScegliLivello(0);
  b.p.Inizia();
  EXPECT_TRUE(b.Fissa(1).fissata);
  for (int volta = 0; volta < kTessere; ++volta) {
    b.Prendi(1);
    EXPECT_FALSE(b.Lascia(1, PosizioneCasa(1, kTavola)).accolto) << volta;
  }
  EXPECT_EQ(b.p.TessereInserite(), 1);
  EXPECT_TRUE(b.p.inGioco());
}

TEST(Partita, SenzaTempoNonFinisceMai) {
  Banco b;
  b.p.ScegliLivello(2);
  b.p.CommutaTimer();
  b.p.Inizia();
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
    EXPECT_EQ(b.p.TempoGioco(), k.tempo);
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

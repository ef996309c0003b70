// What each end-of-game message says and how the window shows it: plain text, no window.
#include <gtest/gtest.h>

#include <string>

#include "Costanti.h"
#include "Messaggi.h"

namespace {

using mq::kMessaggioNuovoRecord;
using mq::kMessaggioRecordNonBattuto;
using mq::kMessaggioRisolto;
using mq::kMessaggioTempoScaduto;

// Each row gives a message kind, a difficulty level and the elapsed seconds, then what
// ComponiMessaggio must return: the text, the font size, the face and the richiesta flag.
TEST(TestiMessaggi, TestiFacceEFontDeiQuattroMessaggi) {
  struct Caso {
    int tipo, livello, secondi;
    std::string testo;
    int dimensione, faccia;
    bool richiesta;
  } casi[] = {
      {kMessaggioTempoScaduto, 0, 300, "Gioco terminato!\nRiprova....", 19, 0, false},
      {kMessaggioRisolto, 0, 65, "Bravissimo! Hai risolto il puzzle in... \n1 minuto e 05 secondi", 19, 2, false},
      {kMessaggioRecordNonBattuto, 1, 95,
       "Bravissimo ... \nanche se non sei riuscito a battere il record hai completato il puzzle "
       "in: \n1 minuto e 35 secondi",
       16, 2, false},
      {kMessaggioNuovoRecord, 0, 7,
       "Eccezionale ... \nhai realizzato il miglior tempo in assoluto per la categoria: Gioco "
       "Facile.\nHai completato il puzzle in: \n07 secondi",
       13, 1, true},
      {kMessaggioNuovoRecord, 1, 125, "", 13, 1, true},
      {kMessaggioNuovoRecord, 2, 600, "", 13, 1, true},
      {0, 0, 5, "", 19, -1, false},
      {7, 0, 5, "", 19, -1, false},
  };
  // Worked rows: 65 seconds reads "1 minuto e 05 secondi", 95 reads "1 minuto e 35 secondi", and 7
  // reads "07 secondi".
  for (const Caso& k : casi) {
    SCOPED_TRACE(std::to_string(k.tipo) + "/" + std::to_string(k.livello));
    const mq::Messaggio m = mq::ComponiMessaggio(k.tipo, k.livello, k.secondi);
    // For the four known kinds an empty expected text means the text is not compared. For kinds 0
    // and 7, which lie outside the range, it means the text must be exactly empty, and their face
    // is -1.
    if (!k.testo.empty() || k.tipo < kMessaggioTempoScaduto || k.tipo > kMessaggioNuovoRecord) {
      EXPECT_EQ(m.testo, k.testo);
    }
    EXPECT_EQ(m.dimensione, k.dimensione);
    EXPECT_EQ(m.faccia, k.faccia);
    EXPECT_EQ(m.richiesta, k.richiesta);
  }
  // The record texts for the medium and hard levels are only searched for their distinctive part.
  // 125 seconds gives 2 minutes and 05 seconds.
  EXPECT_NE(mq::ComponiMessaggio(kMessaggioNuovoRecord, 1, 125)
                .testo.find("Gioco Medio.\nHai completato il puzzle in: \n2 minuti  e 05 secondi"),
            std::string::npos);
  EXPECT_NE(mq::ComponiMessaggio(kMessaggioNuovoRecord, 2, 600).testo.find("Gioco Difficile.\n"), std::string::npos);
}

}  // namespace

/*
 * Builds the end-of-game message for a message type: ComponiMessaggio takes the translated text,
 * appends the game time as TestoTempo words it, and sets the face, the font size and whether the
 * name prompt shows. ScegliLingua hands the catalogues the player carries to ImpostaLingua,
 * choosing the language the Tr lookups draw on.
 */
#include "Messaggi.h"

#include "Lingua.h"
#include "NewPuzzle.h"
#include "Risorse.h"

namespace mq {

Messaggio ComponiMessaggio(int tipo, int livello, int secondi) {
  const std::string tempo = TestoTempo(secondi);
  Messaggio m;
  // Any other type, 0 for an abandoned game among them, keeps the defaults: empty text, no face,
  // no prompt.
  switch (tipo) {
    case kMessaggioTempoScaduto:
      m.testo = Tr("Gioco terminato!\nRiprova....");
      m.faccia = 0;
      break;
    case kMessaggioRisolto:
      m.testo = Tr("Bravissimo! Hai risolto il puzzle in... \n") + tempo;
      m.faccia = 2;
      break;
    case kMessaggioRecordNonBattuto:
      m.testo = Tr("Bravissimo ... \nanche se non sei riuscito a battere il record"
                   " hai completato il puzzle in: \n") +
                tempo;
      m.faccia = 2;
      m.dimensione = kFontRecordBattuto;
      break;
    case kMessaggioNuovoRecord: {
      // Any livello other than 0 or 1 reads as the hard category.
      const char* categoria = livello == 0 ? Tr("Facile.") : livello == 1 ? Tr("Medio.") : Tr("Difficile.");
      m.testo = std::string(Tr("Eccezionale ... \nhai realizzato il miglior tempo in assoluto "
                               "per la categoria: Gioco ")) +
                categoria + Tr("\nHai completato il puzzle in: \n") + tempo;
      m.faccia = 1;
      m.dimensione = kFontNuovoRecord;
      // Only the new-record message asks for the player's name.
      m.richiesta = true;
      break;
    }
    default:
      break;
  }
  return m;
}

void ScegliLingua(std::string_view lingua) { ImpostaLingua(cataloghi::Trova, lingua); }

}  // namespace mq

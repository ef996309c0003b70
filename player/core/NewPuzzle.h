#pragma once
// The player's small utilities: the screen check, the stored-picture lookup and the time texts.
#include <string>

#include "Dedica.h"
#include "TipoImmagine.h"  // kEstensioniImmagine, the extensions TrovaImmagine tries

namespace mq {

// The screen is big enough for the game: at least 800 by 600 pixels.
bool SchermoSufficiente(int w, int h);
// The four lines shown when it is not.
extern const char* const kMessaggioRisoluzione;

// True when path names a regular file that can be opened for reading; leaves nothing open.
bool EsisteFile(const std::string& path);

// base is a folder, "/", and a file name without extension ("Matrix"). Returns the path of the first
// of base + ".bmp", ".jpg", ".gif" that exists in that folder, the name compared without regard to
// letter case; an empty text when none does.
std::string TrovaImmagine(const std::string& base);

// The folder of the running program followed by "/", and the stored picture's base name.
std::string BaseImmagine(const std::string& cartella);

// The giver's message that came with the puzzle: the entry kNomeDedica in the program's folder,
// where the stub unpacks it beside the picture. Empty when there is none, and when the file is not
// what the wizard writes (damaged, too large, not a regular file): such a message is not shown.
Dedica LeggiDedica(const std::string& cartella);

// The Italian wording of a game time: "07 secondi", "1 minuto e 07 secondi", "3 minuti  e 07 secondi".
// Minutes are those within the hour.
std::string TestoTempo(int secondi);

// "mm:ss" of a count of seconds, the minutes taken within the hour (3725 gives "02:05").
std::string MinutiSecondi(int secondi);

}  // namespace mq

/*
 * Implements the player's small checks and lookups on POSIX: the screen-size test, whether a file
 * opens, finding the stored picture whatever its letter case, reading the giver's message beside
 * it, and wording a game time. TrovaImmagine relies on EsisteFile to skip entries that are not
 * openable files. TestoTempo reads back the text MinutiSecondi makes, so the two share its "mm:ss"
 * layout.
 */
#include "NewPuzzle.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Costanti.h"
#include "File.h"
#include "Lingua.h"
#include "Pacchetto.h"

namespace mq {

const char* const kMessaggioRisoluzione =
    N_("Per visualizzare correttamente il gioco\r\n"
       "occorre impostare una risoluzione video\r\n"
       "non inferirore a 800x600.\r\n"
       "Modificare la risoluzione video e, quindi, riprovare.");

bool SchermoSufficiente(int w, int h) { return w >= kSchermoMinimoW && h >= kSchermoMinimoH; }

bool EsisteFile(const std::string& path) {
  struct stat st {};
  // ApriSenzaAttesa fills st, and Descrittore closes the descriptor when f leaves scope.
  const Descrittore f(ApriSenzaAttesa(path.c_str(), st));
  return f.Aperto();
}

std::string TrovaImmagine(const std::string& base) {
  const auto barra = base.rfind('/');
  // A slash at position 0 means the root, so the folder is "/" rather than an empty text:
  // "/Matrix" gives folder "/", name "Matrix", prefix "/".
  const std::string cartella = barra == std::string::npos ? "." : base.substr(0, barra == 0 ? 1 : barra);
  const std::string nome = barra == std::string::npos ? base : base.substr(barra + 1);
  // The prefix keeps the slash, so the result is built on base as given: "dir/Matrix" with entry
  // "MATRIX.JPG" returns "dir/MATRIX.JPG".
  const std::string prefisso = barra == std::string::npos ? "" : base.substr(0, barra + 1);

  std::vector<std::string> voci;
  // An unreadable folder leaves no entries, and the result is empty.
  if (DIR* d = ::opendir(cartella.c_str())) {
    while (const dirent* e = ::readdir(d)) voci.emplace_back(e->d_name);
    ::closedir(d);
  }
  std::sort(voci.begin(), voci.end());  // the same choice on every run when names differ only in case
  // Extensions are tried in kEstensioniImmagine's order, so an earlier extension wins even when a
  // later one's entry sorts first.
  for (const char* est : kEstensioniImmagine) {
    const std::string cercato = nome + est;
    for (const auto& v : voci)
      if (::strcasecmp(v.c_str(), cercato.c_str()) == 0 && EsisteFile(prefisso + v)) return prefisso + v;
  }
  return {};
}

namespace {

// The stored picture's name as the game window asks for it: the package's picture entry,
// whatever the letter case (TrovaImmagine compares without it).
constexpr std::string_view kBase = "Matrix";

// OR-ing 0x20 folds ASCII letter case; it runs only at compile time, on two fixed names.
constexpr bool UgualiSenzaMaiuscole(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
  return true;
}
static_assert(UgualiSenzaMaiuscole(kBase, kNomeImmagine));

}  // namespace

std::string BaseImmagine(const std::string& cartella) {
  // Avoids a doubled slash: "/opt/mq/" and "/opt/mq" both give "/opt/mq/Matrix".
  if (!cartella.empty() && cartella.back() == '/') return cartella + std::string(kBase);
  return cartella + "/" + std::string(kBase);
}

Dedica LeggiDedica(const std::string& cartella) {
  // The longest entry VoceDedica writes: four bytes a character, and the separator.
  constexpr std::size_t kMassimo = 4 * (kMassimoDedica + kMassimoFirma) + 1;
  const std::string percorso =
      (cartella.empty() || cartella.back() != '/' ? cartella + "/" : cartella) + std::string(kNomeDedica);
  Dedica d;
  struct stat st {};
  const Descrittore f(ApriSenzaAttesa(percorso.c_str(), st));
  // A missing, empty or oversized entry yields an empty Dedica without reading anything.
  if (!f.Aperto() || st.st_size <= 0 || static_cast<std::size_t>(st.st_size) > kMassimo) return d;
  std::string voce(static_cast<std::size_t>(st.st_size), '\0');
  // A failed read leaves d empty.
  if (LeggiTutto(f.fd(), voce.data(), voce.size())) LeggiVoceDedica(voce, d);
  return d;
}

std::string MinutiSecondi(int secondi) {
  char buf[8];
  // A negative count gives "00:00", and whole hours are dropped: 7260 leaves 60 seconds, "01:00".
  // The buffer fits "59:59" and its terminator.
  const int s = secondi < 0 ? 0 : secondi % 3600;
  std::snprintf(buf, sizeof buf, "%02d:%02d", s / 60, s % 60);
  return buf;
}

std::string TestoTempo(int secondi) {
  const std::string mmss = MinutiSecondi(secondi);
  // The minutes come back from the "mm:ss" text, already within the hour: 125 gives m = 2 and ss =
  // "05", so "2 minuti  e 05 secondi".
  const int m = std::stoi(mmss.substr(0, 2));
  const std::string ss = mmss.substr(3, 2);
  if (m == 0) return ss + Tr(" secondi");
  if (m == 1) return Tr("1 minuto e ") + ss + Tr(" secondi");
  return std::to_string(m) + Tr(" minuti  e ") + ss + Tr(" secondi");
}

}  // namespace mq

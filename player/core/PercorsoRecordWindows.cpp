// The records file on Windows: in the user's roaming application data folder (%APPDATA%), as
// Windows programs keep their settings; the folder exists on every Windows.
#include <shlobj.h>
#include <windows.h>

#include "FileRecord.h"
#include "Utf16.h"

namespace mq {

std::string PercorsoFileRecord() {
  std::string cartella;
  PWSTR dati = nullptr;
  if (::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &dati) == S_OK) {
    static char buf[kMassimoPercorso * 3];
    if (const std::size_t n = Stretto(dati, buf, sizeof buf)) cartella.assign(buf, n);
  }
  ::CoTaskMemFree(dati);
  if (cartella.empty()) {
    // Where the shell cannot say, the environment does.
    if (const char* a = std::getenv("APPDATA"); a && *a) cartella = a;
  }
  while (!cartella.empty() && (cartella.back() == '\\' || cartella.back() == '/')) cartella.pop_back();
  return cartella + "\\" + std::string(kNomeFileRecord);
}

}  // namespace mq

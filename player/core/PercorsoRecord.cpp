/*
 * Finds the Linux records file: under XDG_DATA_HOME when that is an absolute path, otherwise under
 * the home's .local/share, the home taken from HOME, then the password entry, then /tmp. The
 * folder chain is created before the path is returned.
 */
#include "FileRecord.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace mq {
namespace {

std::string CartellaHome() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

// mkdir -p, private to the user as the data folder should be.
void CreaCartelle(const std::string& cartella) {
  // Starting at 1 keeps a leading slash from being tried as an empty path; each slash, and the
  // end, marks a prefix to create.
  for (std::size_t pos = 1; pos <= cartella.size(); ++pos) {
    if (pos == cartella.size() || cartella[pos] == '/') {
      const std::string parte = cartella.substr(0, pos);
      // An existing part is passed over; any other failure ends the walk silently.
      if (::mkdir(parte.c_str(), 0700) != 0 && errno != EEXIST) return;
    }
  }
}

}  // namespace

std::string PercorsoFileRecord() {
  std::string cartella;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
    cartella = xdg;
  else
    cartella = CartellaHome() + "/.local/share";
  while (cartella.size() > 1 && cartella.back() == '/') cartella.pop_back();
  CreaCartelle(cartella);
  return cartella + "/" + std::string(kNomeFileRecord);
}

}  // namespace mq

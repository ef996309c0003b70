// The Windows file layer for real, under Wine: the records file in %APPDATA% written and read back
// with an accented name, the profile replaced in a folder whose name has accents (UTF-16 at every
// call), a file written beside and renamed over another, the program's own path. Prints what
// failed and ends with status 1; 0 when all held.
#include <windows.h>
// after windows.h:
#include <shellapi.h>

#include <cstdio>
#include <string>

#include "File.h"
#include "FileRecord.h"
#include "ProfiloPrivato.h"
#include "Utf16.h"

namespace {

int falliti = 0;

void Verifica(bool ok, const std::string& cosa) {
  if (!ok) {
    std::printf("FAIL: %s\n", cosa.c_str());
    ++falliti;
  }
}

}  // namespace

int main() {
  // The argument as Windows keeps it (UTF-16): main's own is in the system's code page.
  int argc = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  static char arg[mq::kMassimoPercorso * 3];
  if (argc != 2 || mq::Stretto(argv[1], arg, sizeof arg) == 0) return 2;
  const std::string cartella = arg;  // a folder whose name has accents, made by the caller

  // The records: in %APPDATA%, under the keys of the levels, the name as typed.
  const std::string record = mq::PercorsoFileRecord();
  Verifica(record.size() > 20 && record.find("AppData\\Roaming\\Mosaiquarium.sco") != std::string::npos,
           "the records file is not in %APPDATA%: " + record);
  const std::string voce = "Zoë Müller";
  Verifica(static_cast<bool>(mq::ScriviRecord(record, 0, voce)), "the record could not be written");
  Verifica(mq::VoceRecord(record, 0) == voce, "the record reads back as " + mq::VoceRecord(record, 0));

  // A profile in a folder with accents: replaced, and every other line kept.
  const std::string profilo = cartella + "\\Perché.ini";
  Verifica(static_cast<bool>(mq::ScriviProfilo(profilo, "Sezione", "chiave", "uno")), "the profile was not made");
  Verifica(static_cast<bool>(mq::ScriviProfilo(profilo, "Sezione", "altra", "due")), "the profile was not changed");
  Verifica(mq::LeggiProfilo(profilo, "Sezione", "chiave", "") == "uno" &&
               mq::LeggiProfilo(profilo, "Sezione", "altra", "") == "due",
           "the profile does not read back");

  // A whole file written beside one and put in its place.
  const std::string file = cartella + "\\Città.txt";
  Verifica(mq::ScriviFile(file.c_str(), "vecchio", 7, 0644) && mq::ScriviFile(file.c_str(), "nuovo", 5, 0644),
           "the file could not be written twice");
  mq::Descrittore fd(mq::ApriLettura(file.c_str()));
  char letto[8] = {};
  std::size_t n = 0;
  Verifica(fd.Aperto() && mq::Leggi(fd.fd(), letto, sizeof letto, n) && std::string(letto, n) == "nuovo",
           "the file does not hold what was written last");

  char proprio[4096];
  Verifica(mq::PercorsoProprio(proprio, sizeof proprio) > 0 &&
               std::string(proprio).find("prova_file.exe") != std::string::npos,
           "the program's own path is not known");
  std::printf("%s\n", falliti ? "failed" : "records, profile, files and own path: all held");
  return falliti ? 1 : 0;
}

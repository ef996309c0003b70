// ProfiloFile.h on Windows: names in UTF-16, the lock held with LockFileEx.
#include <windows.h>

#include <cerrno>

#include "ProfiloFile.h"
#include "Utf16.h"

namespace mq::profilo {

namespace {

// Converts the path into this thread's own wide buffer of kMassimoPercorso characters; when Largo
// fails, the path reads as INVALID_FILE_ATTRIBUTES, so Tipo reports Manca and SolaLettura false.
DWORD Attributi(const std::string& percorso) {
  static thread_local wchar_t nome[kMassimoPercorso];
  return Largo(percorso.c_str(), nome, kMassimoPercorso) ? ::GetFileAttributesW(nome) : INVALID_FILE_ATTRIBUTES;
}

}  // namespace

// No link is followed here: the destination is always the path itself, and the call never fails.
Esito Destinazione(const std::string& percorso, std::string& destinazione) {
  destinazione = percorso;
  return {};
}

Genere Tipo(const std::string& percorso) {
  const DWORD a = Attributi(percorso);
  if (a == INVALID_FILE_ATTRIBUTES) return Manca;
  if (a & FILE_ATTRIBUTE_DIRECTORY) return Cartella;
  return (a & FILE_ATTRIBUTE_DEVICE) ? Altro : Ordinario;
}

bool SolaLettura(const std::string& percorso) {
  const DWORD a = Attributi(percorso);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY);
}

// Every file, old or new, gets 0666 whatever the path.
mode_t ModoPer(const std::string&) { return 0666; }

Blocco::~Blocco() {
  if (maniglia_ >= 0) ::CloseHandle(reinterpret_cast<HANDLE>(maniglia_));  // releases the lock
}

Esito Blocco::Prendi(const std::string& file) {
  static thread_local wchar_t nome[kMassimoPercorso];
  if (!Largo((file + ".lock").c_str(), nome, kMassimoPercorso)) return Esito::DiSistema(ENAMETOOLONG);
  // OPEN_ALWAYS creates the lock file on first use and keeps it afterwards; sharing read, write
  // and delete lets a second writer open the same file and then wait in LockFileEx rather than
  // fail here.
  HANDLE h = ::CreateFileW(nome, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return Esito::DiSistema(::GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO);
  OVERLAPPED o{};
  // Without LOCKFILE_FAIL_IMMEDIATELY this waits until the one byte at offset 0 is free; the
  // handle is not opened for overlapped I/O, so the zeroed OVERLAPPED only supplies that offset.
  if (!::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &o)) {
    ::CloseHandle(h);
    return Esito::DiSistema(EIO);
  }
  // maniglia_ leaves -1 only here, after the lock is held, so the destructor closes only a handle
  // that holds it.
  maniglia_ = reinterpret_cast<long long>(h);
  return {};
}

}  // namespace mq::profilo

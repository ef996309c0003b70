// Starting the player on Windows and waiting for it: in a job object that ends it when the stub
// ends, however the stub ends, with the private folder as its working folder.
#include <windows.h>

#include <cstring>

#include "Interno.h"
#include "Utf16.h"

namespace mq::unspool {

[[noreturn]] void AvviaEAttendi(const char* primo) {
  static Testo<sizeof gCartella + kCampoNome + 2> percorso;
  percorso << gCartella << "\\" << primo;
  static wchar_t programma[kMassimoPercorso], riga[kMassimoPercorso], cartella[kMassimoPercorso];
  const auto fallito = [](const char* cosa) {
    Riga r;
    r << Tt("impossibile avviare ");
    r.Esterno(percorso.t) << ": " << Tt(cosa) << " (" << static_cast<unsigned long>(::GetLastError()) << ")";
    r.Invia();
    Fallisci();
  };
  if (!Largo(percorso.t, programma, kMassimoPercorso) || !Largo(gCartella, cartella, kMassimoPercorso))
    fallito("percorso troppo lungo");
  // The command line: the program's path in quotes, as Windows programs expect their first word.
  const std::size_t k = std::wcslen(programma);
  riga[0] = L'"';
  std::wmemcpy(riga + 1, programma, k);
  std::wmemcpy(riga + 1 + k, L"\"", 2);

  HANDLE lavoro = ::CreateJobObjectW(nullptr, nullptr);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limiti{};
  limiti.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (!lavoro || !::SetInformationJobObject(lavoro, JobObjectExtendedLimitInformation, &limiti, sizeof limiti))
    fallito("impossibile preparare il gruppo di processi");
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!::CreateProcessW(programma, riga, nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, cartella, &si, &pi))
    fallito("il sistema non lo avvia");
  if (!::AssignProcessToJobObject(lavoro, pi.hProcess)) {
    ::TerminateProcess(pi.hProcess, 1);
    fallito("impossibile legarlo a questo programma");
  }
  ::ResumeThread(pi.hThread);
  ::CloseHandle(pi.hThread);
  ::WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD stato = 1;
  ::GetExitCodeProcess(pi.hProcess, &stato);
  ::CloseHandle(pi.hProcess);
  Termina(static_cast<int>(stato));
}

}  // namespace mq::unspool

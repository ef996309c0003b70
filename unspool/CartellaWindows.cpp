// The private folder on Windows: under %TEMP%, a random name made exclusively; its entries made
// by their UTF-16 names; emptied and removed at the end. The lines for the friend are kept and
// shown in a message box when the stub fails.
#define _CRT_RAND_S  // rand_s, the system's random numbers
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "Interno.h"
#include "Utf16.h"

namespace mq::unspool {

volatile sig_atomic_t gSegnale = 0;  // Windows sends a window program no signal
char gCartella[4096];

namespace {

Testo<8192> gMessaggio;  // every line told so far, for the message box

wchar_t gCartellaLarga[kMassimoPercorso];

unsigned char gTampone[1 << 20];

}  // namespace

namespace {

// The English of every text the stub says, and of the format's reasons it passes on.
constexpr const char* kInglese[][2] = {
    {"non è un pacchetto: ", "not a package: "},
    {"impossibile leggere ", "cannot read "},
    {"pacchetto danneggiato ", "damaged package "},
    {"impossibile ", "cannot "},
    {"creare", "create"},
    {"scrivere", "write"},
    {"nessun puzzle dentro ", "no puzzle inside "},
    {"questo programma è stato compilato senza la posizione delle sue voci",
     "this program was built without the place of its entries"},
    {"impossibile conoscere il percorso di questo programma", "cannot know this program's path"},
    {"impossibile trovare la cartella temporanea", "cannot find the temporary folder"},
    {"impossibile creare una cartella in ", "cannot create a folder in "},
    {"impossibile avviare ", "cannot start "},
    {"percorso troppo lungo", "path too long"},
    {"impossibile preparare il gruppo di processi", "cannot prepare the job object"},
    {"il sistema non lo avvia", "the system does not start it"},
    {"impossibile legarlo a questo programma", "cannot bind it to this program"},
    {"il pacchetto finisce dentro l'intestazione di una voce", "the package ends inside an entry's header"},
    {"una voce ha un nome non utilizzabile", "an entry has a name that cannot be used"},
    {"due voci hanno lo stesso nome", "two entries have the same name"},
    {"una voce ha una lunghezza non valida", "an entry has an invalid length"},
    {"il pacchetto finisce dentro i dati di una voce", "the package ends inside an entry's data"},
    {"lettura non riuscita", "reading failed"},
    {"scrittura non riuscita", "writing failed"},
    {"l'intestazione dei dati compressi non è valida", "the compressed data's header is not valid"},
    {"i dati sono compressi in un modo non previsto", "the data are compressed in an unexpected way"},
    {"i dati compressi non dichiarano la loro lunghezza", "the compressed data do not declare their length"},
    {"i dati compressi dichiarano più di 99.999.999 byte", "the compressed data declare more than 99,999,999 bytes"},
    {"i dati compressi chiedono una finestra di più di 8 MiB", "the compressed data ask for a window over 8 MiB"},
    {"i dati compressi sono danneggiati", "the compressed data are damaged"},
    {"i dati espansi superano la lunghezza dichiarata", "the expanded data exceed the declared length"},
    {"i dati compressi sono troncati", "the compressed data are cut short"},
    {"i dati espansi non corrispondono alla somma di controllo", "the expanded data do not match the checksum"},
    {"la voce continua dopo la fine dei dati compressi", "the entry goes on after the end of the compressed data"},
    {"errore sconosciuto", "unknown error"},
};

}  // namespace

// A path's folders are separated by backslashes.
const bool kScappaBarra = false;

const char* Tt(const char* italiano) {
  // Asked once; a plain static, so no guard (and none of the C++ runtime) comes in.
  static int inglese = -1;
  if (inglese < 0) inglese = PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_ENGLISH;
  if (!inglese) return italiano;
  for (const auto& [it, en] : kInglese)
    if (std::strcmp(it, italiano) == 0) return en;
  return italiano;
}

void ScriviRiga(const char* t, std::size_t n) {
  // Started from a console (or with its standard error redirected), the line goes there too.
  if (HANDLE e = ::GetStdHandle(STD_ERROR_HANDLE); e && e != INVALID_HANDLE_VALUE) {
    DWORD scritti = 0;
    ::WriteFile(e, t, static_cast<DWORD>(n), &scritti, nullptr);
  }
  // The "Unspool: " of each line is for a console; the box has its own title.
  constexpr std::size_t kTesta = sizeof "Unspool: " - 1;
  if (n >= kTesta && std::memcmp(t, "Unspool: ", kTesta) == 0) t += kTesta, n -= kTesta;
  gMessaggio.Grezzo(t, n);
}

int CreaVoce(const char* nome, bool) {
  static wchar_t largo[kMassimoPercorso];
  static char percorso[sizeof gCartella + kCampoNome + 2];
  Testo<sizeof percorso> p;
  p << gCartella << "\\" << nome;
  if (!Largo(p.t, largo, kMassimoPercorso)) return errno = ENAMETOOLONG, -1;
  int fd = -1;
  if (::_wsopen_s(&fd, largo, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _SH_DENYWR,
                  _S_IREAD | _S_IWRITE) != 0)
    return -1;
  return fd;
}

bool Copia(int in, off_t pos, int out, std::uint64_t n, bool& lettura) {
  lettura = false;
  while (n > 0) {
    const std::size_t b = n < sizeof gTampone ? static_cast<std::size_t>(n) : sizeof gTampone;
    if (!mq::LeggiTutto(in, gTampone, b, pos)) return lettura = true, false;
    if (!mq::ScriviTutto(out, gTampone, b)) return false;
    pos += static_cast<off_t>(b);
    n -= b;
  }
  return true;
}

bool FaiCartella() {
  wchar_t temp[MAX_PATH + 2];
  const DWORD k = ::GetTempPathW(MAX_PATH + 2, temp);
  if (k == 0 || k > MAX_PATH + 1) {
    Riga r;
    r << Tt("impossibile trovare la cartella temporanea");
    r.Invia();
    return false;
  }
  char base[sizeof gCartella];
  if (Stretto(temp, base, sizeof base) == 0) return false;
  static constexpr char kLettere[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int tentativo = 0; tentativo < 100; ++tentativo) {
    Testo<sizeof gCartella> nome;
    nome << base << "Unspool-";
    for (int i = 0; i < 6; ++i) {
      unsigned int caso = 0;
      ::rand_s(&caso);
      const char c[2] = {kLettere[caso % (sizeof kLettere - 1)], '\0'};
      nome << c;
    }
    if (!Largo(nome.t, gCartellaLarga, kMassimoPercorso)) break;
    // Made exclusively: a folder of that name already there is never used.
    if (::CreateDirectoryW(gCartellaLarga, nullptr)) {
      std::memcpy(gCartella, nome.t, nome.n + 1);
      return true;
    }
    if (::GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  gCartellaLarga[0] = L'\0';
  Riga r;
  r << Tt("impossibile creare una cartella in ");
  r.Esterno(base);
  r.Invia();
  return false;
}

void Pulisci() {
  if (gCartella[0] == '\0') return;
  static wchar_t voce[kMassimoPercorso];
  static wchar_t modello[kMassimoPercorso];
  const std::size_t k = std::wcslen(gCartellaLarga);
  std::wmemcpy(modello, gCartellaLarga, k);
  std::wmemcpy(modello + k, L"\\*", 3);
  WIN32_FIND_DATAW d;
  HANDLE h = ::FindFirstFileW(modello, &d);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      if (std::wcscmp(d.cFileName, L".") == 0 || std::wcscmp(d.cFileName, L"..") == 0) continue;
      const std::size_t m = std::wcslen(d.cFileName);
      if (k + 1 + m + 1 > kMassimoPercorso) continue;
      std::wmemcpy(voce, gCartellaLarga, k);
      voce[k] = L'\\';
      std::wmemcpy(voce + k + 1, d.cFileName, m + 1);
      ::DeleteFileW(voce);  // the stub makes only files there
    } while (::FindNextFileW(h, &d));
    ::FindClose(h);
  }
  ::RemoveDirectoryW(gCartellaLarga);
  gCartella[0] = '\0';
}

[[noreturn]] void Termina(int stato) {
  Pulisci();
  ::ExitProcess(static_cast<UINT>(stato));
}

[[noreturn]] void Interrotto() { Termina(1); }

[[noreturn]] void Fallisci() {
  Pulisci();
  static wchar_t testo[8192];
  if (!Largo(gMessaggio.t, testo, sizeof testo / sizeof *testo)) std::wcscpy(testo, L"Unspool");
  ::MessageBoxW(nullptr, testo, L"Mosaiquarium", MB_OK | MB_ICONERROR);
  ::ExitProcess(1);
}

}  // namespace mq::unspool

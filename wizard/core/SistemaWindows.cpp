// Sistema.h on Windows: the files by their UTF-16 names, the user's settings from Windows.
#include <windows.h>
// after windows.h
#include <io.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "File.h"
#include "Lingua.h"
#include "PuzzleBas.h"
#include "Sistema.h"
#include "Utf16.h"

namespace mq {

std::string_view Separatori() { return "/\\"; }
char Separatore() { return '\\'; }

namespace {

// The new file while a guard lives, for the handler.
const FileAccanto* gNuovo = nullptr;

// Ctrl+C, Ctrl+Break or the console closing: the new file goes, then Windows ends the program
// as it would have.
BOOL WINAPI Interrotto(DWORD) {
  wchar_t nome[kMassimoPercorso];
  if (const FileAccanto* f = gNuovo; f && f->Nome()[0] && Largo(f->Nome(), nome, kMassimoPercorso)) ::DeleteFileW(nome);
  return FALSE;
}

Esito Sistema(std::string_view inizio, int errore, const char* titolo) {
  return Esito::DiSistema(errore, std::string(inizio), titolo);
}

// The errno value that tells the reason of a failed look at a file.
int Errore(DWORD e) {
  switch (e) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    default:
      return EINVAL;
  }
}

// The identity of the file `nome` leads to (its volume and its number there), whatever its name.
bool Identita(const wchar_t* nome, BY_HANDLE_FILE_INFORMATION& info) {
  HANDLE h = ::CreateFileW(nome, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool ok = ::GetFileInformationByHandle(h, &info) != 0;
  ::CloseHandle(h);
  return ok;
}

bool StessoFile(const wchar_t* a, const std::string& b) {
  wchar_t nb[kMassimoPercorso];
  BY_HANDLE_FILE_INFORMATION ia{}, ib{};
  return Largo(b.c_str(), nb, kMassimoPercorso) && Identita(a, ia) && Identita(nb, ib) &&
         ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber && ia.nFileIndexHigh == ib.nFileIndexHigh &&
         ia.nFileIndexLow == ib.nFileIndexLow;
}

std::string Cartella(const std::string& percorso) {
  const auto i = percorso.find_last_of(Separatori());
  if (i == std::string::npos) return ".";
  // "C:\x" -> "C:\", "\x" -> "\"
  if (i == 0 || (i == 2 && percorso[1] == ':')) return percorso.substr(0, i + 1);
  return percorso.substr(0, i);
}

std::string DaLargo(const wchar_t* s) {
  char b[kMassimoPercorso * 3];
  return Stretto(s, b, sizeof b) ? std::string(b) : std::string();
}

// Whether a new file can be made in the folder `cartella`: Windows tells only by making one.
bool CartellaScrivibile(const std::string& cartella) {
  std::string modello = TogliBarra(cartella) + "\\.mosaiquarium.XXXXXX";
  const int fd = CreaUnico(modello.data());
  if (fd < 0) return false;
  ::_close(fd);
  Rimuovi(modello.c_str());
  return true;
}

}  // namespace

GuardiaSegnali::GuardiaSegnali(const FileAccanto& nuovo) {
  gNuovo = &nuovo;
  ::SetConsoleCtrlHandler(Interrotto, TRUE);
}

GuardiaSegnali::~GuardiaSegnali() {
  ::SetConsoleCtrlHandler(Interrotto, FALSE);
  gNuovo = nullptr;
}

Esito Sostituibile(const std::string& percorso, const struct stat* immagine, const std::string& nomeImmagine,
                   const char* titolo) {
  const std::string premessa = Tr("Impossibile creare ") + percorso;
  wchar_t nome[kMassimoPercorso];
  if (!Largo(percorso.c_str(), nome, kMassimoPercorso)) return Sistema(premessa, ENAMETOOLONG, titolo);
  if (immagine && StessoFile(nome, nomeImmagine))
    return Esito::Fallito(premessa + Tr(", è il file dell'immagine ") + nomeImmagine, 0, titolo);
  if (const DWORD a = ::GetFileAttributesW(nome); a != INVALID_FILE_ATTRIBUTES) {
    if (a & FILE_ATTRIBUTE_DIRECTORY) return Sistema(premessa, EISDIR, titolo);
    if (a & FILE_ATTRIBUTE_DEVICE) return Esito::NonOrdinario(premessa, titolo);
    if (a & FILE_ATTRIBUTE_READONLY) return Sistema(premessa, EACCES, titolo);
  } else if (const DWORD e = ::GetLastError(); e != ERROR_FILE_NOT_FOUND) {
    return Sistema(premessa, Errore(e), titolo);
  }
  wchar_t cartella[kMassimoPercorso];
  if (!Largo(Cartella(percorso).c_str(), cartella, kMassimoPercorso)) return Sistema(premessa, ENAMETOOLONG, titolo);
  const DWORD a = ::GetFileAttributesW(cartella);
  if (a == INVALID_FILE_ATTRIBUTES) return Sistema(premessa, Errore(::GetLastError()), titolo);
  if (!(a & FILE_ATTRIBUTE_DIRECTORY)) return Sistema(premessa, ENOTDIR, titolo);
  return {};
}

std::uint64_t LunghezzaFile(const std::string& percorso) {
  wchar_t nome[kMassimoPercorso];
  WIN32_FILE_ATTRIBUTE_DATA d{};
  if (!Largo(percorso.c_str(), nome, kMassimoPercorso) || !::GetFileAttributesExW(nome, GetFileExInfoStandard, &d))
    return 0;
  return static_cast<std::uint64_t>(d.nFileSizeHigh) << 32 | d.nFileSizeLow;
}

// Windows keeps no permission bits of this kind: a new file is the user's.
mode_t PermessiNuovi(mode_t modo) { return modo; }

std::string SeparatoreMigliaia() {
  wchar_t s[8] = {};
  const std::string r = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_STHOUSAND, s, 8) > 1 ? DaLargo(s) : "";
  return r.empty() ? std::string(",") : r;
}

// Windows' own upper case, the same whatever the user's language.
bool MaiuscoloDelSistema(char32_t c, char32_t& m) {
  wchar_t da[2], a[2];
  int n = 1;
  if (c >= 0x10000) {
    da[0] = static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
    da[1] = static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    n = 2;
  } else {
    da[0] = static_cast<wchar_t>(c);
  }
  if (::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, da, n, a, 2, nullptr, nullptr, 0) != n) return false;
  m = n == 2 ? 0x10000 + ((static_cast<char32_t>(a[0]) - 0xD800) << 10) + (static_cast<char32_t>(a[1]) - 0xDC00)
             : static_cast<char32_t>(a[0]);
  return true;
}

// The program's folder when a puzzle can be written there (the wizard unpacked from its zip
// into the user's folders), else the user's Documents (the wizard installed under Program
// Files).
std::string CartellaUscita() {
  const std::string d = CartellaProgramma();
  if (CartellaScrivibile(d)) return d;
  std::string r;
  wchar_t* documenti = nullptr;
  if (::SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &documenti) == S_OK) r = DaLargo(documenti);
  ::CoTaskMemFree(documenti);
  return r.empty() ? d : r;
}

std::string FileProprio() {
  char b[kMassimoPercorso * 3];
  return PercorsoProprio(b, sizeof b) ? std::string(b) : std::string();
}

std::string CartellaCorrente() {
  wchar_t b[kMassimoPercorso];
  return ::_wgetcwd(b, kMassimoPercorso) ? DaLargo(b) : std::string();
}

void PreparaProcesso() {}

// A window program has no console of its own; started from one, it writes to it. A handle
// given to it (a file, a pipe) stays as it is.
void PreparaConsole() {
  if (::GetStdHandle(STD_OUTPUT_HANDLE) && ::GetStdHandle(STD_ERROR_HANDLE)) return;
  if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return;
  ::SetConsoleOutputCP(CP_UTF8);
  if (!::GetStdHandle(STD_OUTPUT_HANDLE)) std::freopen("CONOUT$", "w", stdout);
  if (!::GetStdHandle(STD_ERROR_HANDLE)) std::freopen("CONOUT$", "w", stderr);
}

// The command line as Windows keeps it, in UTF-16: `argv` holds it in the system's code page,
// which cannot name every file.
std::vector<std::string> Argomenti(int, char**) {
  std::vector<std::string> r;
  int n = 0;
  if (wchar_t** a = ::CommandLineToArgvW(::GetCommandLineW(), &n)) {
    for (int i = 0; i < n; ++i) r.push_back(DaLargo(a[i]));
    ::LocalFree(a);
  }
  return r;
}

// Windows starts a program by its name with ".exe"; a Linux puzzle has no extension.
std::string NomePuzzle(const std::string& percorso) { return ConEstensione(percorso, ".exe"); }
std::string NomePuzzleAltro(const std::string& percorso) { return SenzaEstensione(percorso, ".exe"); }
const char* EstensioneMostrata() { return ".EXE"; }

const AltroSistema& Altro() {
  static constexpr AltroSistema k{
      "--linux",
      N_("Anche per &Linux"),
      N_("Scrive accanto al puzzle anche lo stesso puzzle come programma per Linux"),
      N_(", per Linux: "),
      N_("mosaiquarium: questo programma non porta il puzzle per Linux\n"),
      N_("Uso: mosaiquarium --crea IMMAGINE PUZZLE [--web] [--linux] [--originale] [--dedica FILE [--firma TESTO]]\n"),
      N_("     mosaiquarium --help | --version\n"
         "Senza argomenti apre la finestra di Mosaiquarium.\n"
         "  --crea IMMAGINE PUZZLE  scrive il puzzle PUZZLE.exe dall'immagine IMMAGINE (BMP, JPEG o GIF)\n"
         "  --web                   scrive il puzzle come pagina web (PUZZLE.html) invece che come programma\n"
         "  --linux                 scrive anche il puzzle per Linux (PUZZLE, senza estensione)\n"
         "  --originale             mette nel puzzle l'immagine com'è, senza adattarla al puzzle\n"
         "  --dedica FILE           aggiunge la dedica del file FILE (testo UTF-8, al massimo 500 caratteri)\n"
         "  --firma TESTO           firma la dedica con TESTO (al massimo 40 caratteri)\n"
         "  --help                  mostra questo aiuto\n"
         "  --version               mostra la versione\n"),
  };
  return k;
}

}  // namespace mq

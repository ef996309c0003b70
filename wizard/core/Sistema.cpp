#include "Sistema.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <signal.h>
#include <unistd.h>
#include <wctype.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <initializer_list>

#include "File.h"
#include "Lingua.h"
#include "PuzzleBas.h"
#include "Segnali.h"

namespace mq {

std::string_view Separatori() { return "/"; }
char Separatore() { return '/'; }

namespace {

// The new file while a guard lives, for the handler.
const FileAccanto* gNuovo = nullptr;
// What each signal did before the guard, restored once it ends or the signal came.
struct sigaction gPrima[NSIG];

extern "C" void Interrotto(int segnale) {
  if (const FileAccanto* f = gNuovo; f && f->Nome()[0]) unlink(f->Nome());
  // Ends the program the way the signal would have: delivered again, as before the run, once
  // this handler returns.
  sigaction(segnale, &gPrima[segnale], nullptr);
  raise(segnale);
}

Esito Sistema(std::string_view inizio, int errore, const char* titolo) {
  return Esito::DiSistema(errore, std::string(inizio), titolo);
}

// Whether the file or folder that `st` describes may be replaced or written into; the
// failure is the system's reason, after `premessa`. Its permission bits decide for root as
// well, who may write anything: a file made read-only stays read-only for everyone.
Esito Scrivibile(const std::string& percorso, const struct stat& st, const std::string& premessa, const char* titolo) {
  int e = 0;
  if (access(percorso.c_str(), W_OK) != 0)
    e = errno;
  else if (geteuid() == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    e = EACCES;
  return e == 0 ? Esito() : Sistema(premessa, e, titolo);
}

std::string Cartella(const std::string& percorso) {
  const auto i = percorso.rfind('/');
  if (i == std::string::npos) return ".";
  return i == 0 ? std::string("/") : percorso.substr(0, i);
}

}  // namespace

// For the length of a create run, every signal that would end the program from outside
// removes the new file first; a signal the program was told to ignore stays ignored.
GuardiaSegnali::GuardiaSegnali(const FileAccanto& nuovo) {
  gNuovo = &nuovo;
  struct sigaction a {};
  a.sa_handler = Interrotto;
  sigemptyset(&a.sa_mask);
  PerOgniSegnaleDiFine([&](int s) { sigaddset(&a.sa_mask, s); });
  PerOgniSegnaleDiFine([&](int s) {
    if (sigaction(s, nullptr, &gPrima[s]) != 0 || gPrima[s].sa_handler == SIG_IGN) return;
    if (s == SIGXFSZ) {
      struct sigaction ignora {};
      ignora.sa_handler = SIG_IGN;
      sigaction(s, &ignora, nullptr);
    } else {
      sigaction(s, &a, nullptr);
    }
  });
}

GuardiaSegnali::~GuardiaSegnali() {
  PerOgniSegnaleDiFine([](int s) { sigaction(s, &gPrima[s], nullptr); });
  gNuovo = nullptr;
}

Esito Sostituibile(const std::string& percorso, const struct stat* immagine, const std::string& nomeImmagine,
                   const char* titolo) {
  const std::string premessa = Tr("Impossibile creare ") + percorso;
  struct stat st {};
  if (immagine && stat(percorso.c_str(), &st) == 0 && st.st_dev == immagine->st_dev && st.st_ino == immagine->st_ino)
    return Esito::Fallito(premessa + Tr(", è il file dell'immagine ") + nomeImmagine, 0, titolo);
  if (lstat(percorso.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return Sistema(premessa, EISDIR, titolo);
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return Esito::NonOrdinario(premessa, titolo);
    if (S_ISREG(st.st_mode))
      if (Esito e = Scrivibile(percorso, st, premessa, titolo); !e) return e;
  } else if (errno != ENOENT) {
    return Sistema(premessa, errno, titolo);
  }
  const std::string cartella = Cartella(percorso);
  if (stat(cartella.c_str(), &st) != 0) return Sistema(premessa, errno, titolo);
  return Scrivibile(cartella, st, premessa, titolo);
}

std::uint64_t LunghezzaFile(const std::string& percorso) {
  struct stat st {};
  return stat(percorso.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

mode_t PermessiNuovi(mode_t modo) {
  const mode_t maschera = umask(0);
  umask(maschera);
  return modo & ~maschera;
}

std::string SeparatoreMigliaia() {
  std::string s;
  if (locale_t l = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0))) {
    if (const char* t = nl_langinfo_l(THOUSANDS_SEP, l)) s = t;
    freelocale(l);
  }
  return s.empty() ? std::string(",") : s;
}

// A UTF-8 locale of the C library knows every script.
bool MaiuscoloDelSistema(char32_t c, char32_t& m) {
  static const locale_t utf8 = [] {
    for (const char* nome : {"C.UTF-8", "C.utf8", "en_US.UTF-8", "en_US.utf8"})
      if (locale_t l = newlocale(LC_CTYPE_MASK, nome, static_cast<locale_t>(0))) return l;
    return static_cast<locale_t>(0);
  }();
  if (!utf8) return false;
  m = static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), utf8));
  return true;
}

std::string CartellaUscita() {
  const std::string d = CartellaProgramma();
  if (access(d.c_str(), W_OK) == 0) return d;
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  return d;
}

std::string FileProprio() { return TogliBarra(CartellaProgramma()) + "/mosaiquarium"; }

// One that was closed is held by /dev/null opened the other way round, so that using it still
// fails as on a closed one.
void PreparaProcesso() {
  for (int fd = 0; fd < 3; ++fd)
    if (fcntl(fd, F_GETFD) < 0) open("/dev/null", (fd == 0 ? O_WRONLY : O_RDONLY) | O_CLOEXEC);
}

void PreparaConsole() {}

std::vector<std::string> Argomenti(int argc, char** argv) { return {argv, argv + argc}; }

std::string NomePuzzle(const std::string& percorso) { return percorso; }
// Windows starts a program by its name with ".exe", added always: a puzzle named "Mare.exe" here
// would otherwise be overwritten by its Windows twin.
std::string NomePuzzleAltro(const std::string& percorso) { return percorso + ".exe"; }
const char* EstensioneMostrata() { return nullptr; }

const AltroSistema& Altro() {
  static constexpr AltroSistema k{
      "--windows",
      N_("Anche per Windows (.&exe)"),
      N_("Scrive accanto al puzzle anche lo stesso puzzle come programma per Windows"),
      N_(", per Windows: "),
      N_("mosaiquarium: questo programma non porta il puzzle per Windows\n"),
      N_("Uso: mosaiquarium --crea IMMAGINE PUZZLE [--web] [--windows] [--originale] [--dedica FILE [--firma "
         "TESTO]]\n"),
      N_("     mosaiquarium --help | --version\n"
         "Senza argomenti apre la finestra di Mosaiquarium.\n"
         "  --crea IMMAGINE PUZZLE  scrive il puzzle PUZZLE dall'immagine IMMAGINE (BMP, JPEG o GIF)\n"
         "  --web                   scrive il puzzle come pagina web (PUZZLE.html) invece che come programma\n"
         "  --windows               scrive anche il puzzle per Windows (PUZZLE.exe)\n"
         "  --originale             mette nel puzzle l'immagine com'è, senza adattarla al puzzle\n"
         "  --dedica FILE           aggiunge la dedica del file FILE (testo UTF-8, al massimo 500 caratteri)\n"
         "  --firma TESTO           firma la dedica con TESTO (al massimo 40 caratteri)\n"
         "  --help                  mostra questo aiuto\n"
         "  --version               mostra la versione\n"),
  };
  return k;
}

std::string CartellaCorrente() {
  char b[PATH_MAX];
  return getcwd(b, sizeof b) ? std::string(b) : std::string();
}

}  // namespace mq

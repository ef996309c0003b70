// A whole game of a Windows puzzle under Wine, as a friend on Windows plays it: Mare.exe made of
// the Windows payload and a picture, started under Xvfb with no window manager, solved with real
// mouse events, a new record signed with a name typed on an Italian keyboard, "Esci". Each step
// says what it waits for, so a failure names the step that broke.
//   test_windows_partita WINEPREFIX payload.bin   (under an X server of its own)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Cartella.h"
#include "Costanti.h"
#include "Disposizione.h"
#include "FigureDiProva.h"
#include "FileRecord.h"
#include "Immagine.h"
#include "Scrivania.h"
#include "Tessere.h"

// Last: Xlib defines macros (None, Status) that clash with other headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;
using namespace mq;
namespace fs = std::filesystem;
using prova::Attendi;
using prova::Esegui;
using prova::Schermo;
using prova::Xdo;

namespace {

std::string prefissoWine, caricoWindows;

void Muovi(Punto p) { Xdo("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y)); }
void Clic(Punto p) {
  Muovi(p);
  Xdo("click 1");
}

// A Windows folder of the prefix (%APPDATA%, %TEMP%) as a path here.
std::string CartellaWine(const std::string& variabile) {
  const std::string windows = Esegui("wine cmd /c echo %" + variabile + "% 2>/dev/null");
  return Esegui("winepath -u '" + windows + "' 2>/dev/null");
}

// A picture of the board's size whose every tile looks different, so the scripted player can
// tell them apart; stored losslessly, so the board shows its very pixels.
Colore Mare(int x, int y) {
  return {static_cast<unsigned char>(x * 255 / kLatoTavola), static_cast<unsigned char>(y * 255 / kLatoTavola),
          static_cast<unsigned char>((x / 20 * 37 + y / 20 * 91) % 256)};
}

// Whether tile i shows with its window's corner at `angolo` on the screen: the pixels of its
// outline are the picture's. A tile is a picture with transparency, which Windows blends onto
// the window: a colour may come out one off.
bool MostraTessera(const Immagine& schermo, Punto angolo, int i, const Maschera& sagoma, const Immagine& figura) {
  const Sagoma& s = SagomaDi(i);
  const int fx = kCella * (ColonnaDi(i) - 1) - s.dx, fy = kCella * (RigaDi(i) - 1) - s.dy;
  for (int y = 0; y < kCornice; ++y)
    for (int x = 0; x < kCornice; ++x) {
      if (!sagoma.Contiene(x, y) || fx + x < 0 || fy + y < 0) continue;
      const int sx = angolo.x + x, sy = angolo.y + y;
      if (sx < 0 || sy < 0 || sx >= schermo.w || sy >= schermo.h) return false;
      const Colore a = schermo.At(sx, sy), b = figura.At(fx + x, fy + y);
      if (std::abs(a.r - b.r) > 1 || std::abs(a.g - b.g) > 1 || std::abs(a.b - b.b) > 1) return false;
    }
  return true;
}

// Whether the screen shows the picture, pixel for pixel, with its top left at `a`.
bool MostraFigura(const Immagine& schermo, Punto a, const Immagine& figura) {
  if (a.x < 0 || a.y < 0 || a.x + figura.w > schermo.w || a.y + figura.h > schermo.h) return false;
  for (int y = 0; y < figura.h; ++y)
    if (!std::equal(figura.Pixel(0, y), figura.Pixel(0, y) + 3 * figura.w, schermo.Pixel(a.x, a.y + y))) return false;
  return true;
}

// A window's place and size on the screen, or a control's in its window.
struct Geometria {
  int x = 0, y = 0, w = 0, h = 0;
};
Geometria GeometriaDi(const std::string& id) {
  Geometria g;
  std::istringstream in(Esegui("xwininfo -id " + id));
  for (std::string riga; std::getline(in, riga);) {
    const auto due = riga.find(':');
    if (due == std::string::npos) continue;
    const int v = std::atoi(riga.c_str() + due + 1);
    if (riga.find("Absolute upper-left X") != std::string::npos) g.x = v;
    if (riga.find("Absolute upper-left Y") != std::string::npos) g.y = v;
    if (riga.find("  Width") == 0) g.w = v;
    if (riga.find("  Height") == 0) g.h = v;
  }
  return g;
}

class PartitaWindows : public testing::Test {
 protected:
  void SetUp() override {
    // An Italian keyboard, as the friend's: its own keys type ò, è, à, ù. (Wine reads the layout
    // when a program starts.)
    tastiera = Esegui("setxkbmap -query | sed -n 's/^layout: *//p'");
    Esegui("setxkbmap it");
  }
  void TearDown() override {
    for (pid_t p : processi) {
      ::kill(p, SIGTERM);
      ::waitpid(p, nullptr, 0);
    }
    // What the stub started is not a child of this test, and the prefix's own processes are bound
    // to this test's display: the prefix's server ends them all.
    Esegui("wineserver -k 2>/dev/null");
    if (!tastiera.empty()) Esegui("setxkbmap '" + tastiera + "'");
  }
  // Wine starting the program in `cartella`, what Wine says going to `errori`.
  pid_t Avvia(const std::string& programma, const std::string& cartella, const std::string& errori) {
    const std::string wine = Esegui("command -v wine");
    pid_t pid = 0;
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_addchdir_np(&azioni, cartella.c_str());
    posix_spawn_file_actions_addopen(&azioni, 2, errori.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char* argv[] = {const_cast<char*>(wine.c_str()), const_cast<char*>(programma.c_str()), nullptr};
    if (posix_spawn(&pid, wine.c_str(), &azioni, nullptr, argv, environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&azioni);
    if (pid > 0) processi.push_back(pid);
    return pid;
  }
  prova::Cartella lavoro;
  prova::Variabile prefisso{"WINEPREFIX", prefissoWine.c_str()}, debug{"WINEDEBUG", "-all"},
      dll{"WINEDLLOVERRIDES", "mscoree,mshtml="}, lingua{"LANG", "it_IT.UTF-8"}, locale{"LC_ALL", "it_IT.UTF-8"},
      audio{"MQ_SENZA_AUDIO", "1"}, mappa{"MQ_CONTROLLI", (lavoro / "controlli.txt").c_str()};
  std::vector<pid_t> processi;
  std::string tastiera;
};

TEST_F(PartitaWindows, GiocaRegistraConNomeAccentatoEsci) {
  ASSERT_TRUE(fs::is_regular_file(caricoWindows)) << "step 0: no Windows payload at " << caricoWindows;
  // 1. Mare.exe: the payload and the picture's entry (name, size, bytes), as the wizard writes it.
  const std::string bmp = prova::Bmp(kLatoTavola, kLatoTavola, Mare);
  char voce[21];
  std::snprintf(voce, sizeof voce, "%-12s%-8zu", "matrix.bmp", bmp.size());
  prova::Scrivi(lavoro / "Mare.exe", prova::Leggi(caricoWindows) + voce + bmp);
  Immagine figura(kLatoTavola, kLatoTavola);
  for (int y = 0; y < kLatoTavola; ++y)
    for (int x = 0; x < kLatoTavola; ++x) figura.Imposta(x, y, Mare(x, y));
  ASSERT_EQ(Esegui("setxkbmap -query | sed -n 's/^layout: *//p'"), "it") << "step 1: the keyboard is not Italian";
  // No record yet on this machine, and %TEMP% as it is before the game.
  const std::string appdata = CartellaWine("APPDATA"), temp = CartellaWine("TEMP");
  ASSERT_TRUE(fs::is_directory(appdata)) << "step 1: Wine's %APPDATA% (" << appdata << ") is not a folder";
  ASSERT_TRUE(fs::is_directory(temp)) << "step 1: Wine's %TEMP% (" << temp << ") is not a folder";
  const std::string record = appdata + "/" + std::string(kNomeFileRecord);
  fs::remove(record);
  const auto tempPrima = prova::Voci(temp);

  // 2. The puzzle, started as a friend starts it: its window, its controls' places, and the
  // picture on the board, pixel for pixel, where the window's size puts it. (Without a window
  // manager no frame is drawn: the X window is the window's inside, below an empty strip where
  // the title bar would be.)
  const std::string errori = lavoro / "wine.txt";
  const pid_t pid = Avvia("Mare.exe", lavoro.path, errori);
  ASSERT_GT(pid, 0) << "step 2: Wine did not start";
  std::map<std::string, Geometria> controlli;  // in the window
  ASSERT_TRUE(Attendi(
      [&] {
        const std::string testo = prova::Leggi(lavoro / "controlli.txt");
        if (testo.empty() || testo.back() != '\n') return false;  // not yet, or not yet whole
        std::istringstream in(testo);
        std::string nome;
        for (Geometria c; in >> nome >> c.x >> c.y >> c.w >> c.h;) controlli[nome] = c;
        return controlli.count("picPuzzle") && controlli.count("cmdEsci");
      },
      90))
      << "step 2: the player wrote no places of its controls; Wine said: " << prova::Leggi(errori);
  Geometria finestra;
  Punto tavola;
  ASSERT_TRUE(Attendi([&] {
    std::istringstream ids(Esegui("xdotool search --onlyvisible --name '^Mosaiquarium$' 2>/dev/null"));
    const Immagine schermo = Schermo();
    for (std::string id; ids >> id;) {
      finestra = GeometriaDi(id);
      const Punto t = DisponiControlli(finestra.w, finestra.h).tavola;
      tavola = {finestra.x + t.x, finestra.y + t.y};
      if (MostraFigura(schermo, tavola, figura)) return true;
    }
    return false;
  })) << "step 2: no game window whose board shows the picture; the last seen stands at "
      << finestra.x << "," << finestra.y << " (" << finestra.w << "x" << finestra.h << ")";
  // The places were written before the window had its last size under Wine; the start panel
  // has moved with the board since.
  const Geometria& b = controlli["picPuzzle"];
  const auto Centro = [&](const std::string& nome) {
    const Geometria& c = controlli[nome];
    return Punto{tavola.x - b.x + c.x + c.w / 2, tavola.y - b.y + c.y + c.h / 2};
  };

  // 3. "&Facile", "&Gioca!": a timed game; every tile shows in one of the game's slots.
  Clic(Centro("optLevel(0)"));
  Clic(Centro("cmdStart"));
  const auto sagome = SagomaTessere(kLatoTessera);
  std::array<Punto, kTessere + 1> posto;  // where tile i stands
  int trovate = 0;
  ASSERT_TRUE(Attendi([&] {
    const Immagine schermo = Schermo();
    const auto slot = PosizioniSlot(finestra.w, finestra.h, schermo.h);
    std::vector<bool> trovata(kTessere + 1, false);
    trovate = 0;
    for (Punto p : slot) {
      p = {finestra.x + p.x, finestra.y + p.y};
      for (int i = 1; i <= kTessere; ++i)
        if (!trovata[i] && MostraTessera(schermo, p, i, sagome[i - 1], figura)) {
          trovata[i] = true, posto[i] = p, ++trovate;
          break;
        }
    }
    return trovate == kTessere;
  })) << "step 3: only "
      << trovate << " tiles of " << kTessere << " show in the game's slots";

  // 4. Each tile dragged home; each stays there, the last one ends the game.
  for (int i = 1; i <= kTessere; ++i) {
    const Sagoma& s = SagomaDi(i);
    const Punto da{posto[i].x + s.dx + 30, posto[i].y + s.dy + 30};
    const Punto casa = PosizioneCasa(i, tavola);
    const Punto a{casa.x + s.dx + 30, casa.y + s.dy + 30};
    Muovi(da);
    Xdo("mousedown 1");
    Muovi({(da.x + a.x) / 2, (da.y + a.y) / 2});
    Muovi(a);
    Xdo("mouseup 1");
    if (i < kTessere) {
      ASSERT_TRUE(Attendi([&] { return MostraTessera(Schermo(), casa, i, sagome[i - 1], figura); }))
          << "step 4: tile " << i << " does not show at home after the drag";
    }
  }

  // 5. The new record's message, over the middle of the game window, asks for a name; with the
  // focus in the name box, the name typed with the pointer resting over it goes there. Keys of
  // the Italian keyboard: ò has its own key.
  const Punto messaggio{finestra.x + (finestra.w - 380) / 2, finestra.y + (finestra.h - 200) / 2};
  const Punto richiesta{messaggio.x + 8, messaggio.y + 136};  // the prompt beside the name box
  ASSERT_TRUE(Attendi([&] {
    const Immagine schermo = Schermo();
    int rosa = 0;
    for (int y = 2; y < 17; ++y)
      for (int x = 2; x < 247; ++x) rosa += schermo.At(richiesta.x + x, richiesta.y + y) == Colore{255, 128, 128};
    return rosa > 245 * 15 / 2;
  })) << "step 5: no message asking for the record holder's name";
  Muovi({messaggio.x + 264 + 50, messaggio.y + 136 + 9});
  Xdo("type --delay 80 'Niccolò'");
  Xdo("key Return");
  std::string testo;
  ASSERT_TRUE(Attendi([&] {
    testo = prova::Leggi(record);
    return testo.find("\n0=") != std::string::npos;
  })) << "step 5: no record for the easy level in "
      << record << ": " << testo;
  // As the player stores a name: in UTF-8, ten characters padded with blanks, then the seconds.
  const std::size_t voceRecord = testo.find("\n0=") + 3;
  const std::string nome = testo.substr(voceRecord, 11), tempo = testo.substr(voceRecord + 11);
  EXPECT_NE(testo.find("[Immagine]"), std::string::npos) << testo;
  EXPECT_EQ(nome, "Niccol\xC3\xB2   ") << "step 5: the record is not Niccolò's: " << testo;
  const int secondi = std::atoi(tempo.c_str());
  EXPECT_TRUE(secondi > 0 && secondi <= kTempoLimite[0] && tempo[0] >= '1' && tempo[0] <= '9')
      << "step 5: the record holds no time of the game: " << testo;

  // 6. "&Esci" on the start screen the game goes back to: the puzzle ends with status 0, and
  // %TEMP% is as it was.
  int stato = -1;
  ASSERT_TRUE(Attendi([&] {
    Clic(Centro("cmdEsci"));
    return Attendi([&] { return ::waitpid(pid, &stato, WNOHANG) == pid; }, 5);
  })) << "step 6: Mare.exe did not end after \"Esci\"";
  std::erase(processi, pid);
  EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << "step 6: exit status " << stato;
  EXPECT_EQ(prova::Voci(temp), tempPrima) << "step 6: %TEMP% is not as it was before the game";
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc > 2) prefissoWine = argv[1], caricoWindows = argv[2];
  return RUN_ALL_TESTS();
}

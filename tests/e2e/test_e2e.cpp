// End to end, as a person does it, under Xvfb with no window manager: windows stand where their
// programs put them. Each step says what it waits for, so a failure names the step that broke.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "Costanti.h"
#include "Disposizione.h"
#include "Fixture.h"
#include "Immagine.h"
#include "Tessere.h"

// Last: Xlib defines macros (None, Status) that clash with other headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;
using namespace mq;
namespace fs = std::filesystem;

namespace {

std::string programmaWizard;

std::string Esegui(const std::string& comando) {
  std::string out;
  if (FILE* p = ::popen(comando.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ::pclose(p);
  }
  return out;
}
void Xdo(const std::string& argomenti) {
  Esegui("xdotool " + argomenti);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
}

// The ids of the visible windows with this exact title.
std::vector<std::string> Finestre(std::string titolo) {
  std::replace(titolo.begin(), titolo.end(), '\'', '.');  // the pattern goes between shell quotes
  std::istringstream in(Esegui("xdotool search --onlyvisible --name '^" + titolo + "$' 2>/dev/null"));
  std::vector<std::string> ids;
  for (std::string id; in >> id;) ids.push_back(id);
  return ids;
}

template <class F>
bool Attendi(F condizione, int secondi = 20) {
  const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(secondi);
  while (std::chrono::steady_clock::now() < fine) {
    if (condizione()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

struct Geometria { int x = 0, y = 0, w = 0, h = 0; };
Geometria GeometriaDi(const std::string& id) {
  Geometria g;
  std::istringstream in(Esegui("xdotool getwindowgeometry --shell " + id));
  for (std::string riga; std::getline(in, riga);) {
    const auto uguale = riga.find('=');
    if (uguale == std::string::npos) continue;
    const std::string k = riga.substr(0, uguale);
    const int v = std::atoi(riga.c_str() + uguale + 1);
    if (k == "X") g.x = v;
    if (k == "Y") g.y = v;
    if (k == "WIDTH") g.w = v;
    if (k == "HEIGHT") g.h = v;
  }
  return g;
}

void Clic(int x, int y) {
  Xdo("mousemove " + std::to_string(x) + " " + std::to_string(y));
  Xdo("click 1");
}

// The screen as it is now.
Immagine Schermo() {
  Display* d = XOpenDisplay(nullptr);
  Immagine im;
  if (!d) return im;
  const Window root = DefaultRootWindow(d);
  XWindowAttributes a;
  XGetWindowAttributes(d, root, &a);
  XImage* x = XGetImage(d, root, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
  im = Immagine(a.width, a.height);
  for (int j = 0; j < a.height; ++j)
    for (int i = 0; i < a.width; ++i) {
      const unsigned long p = XGetPixel(x, i, j);
      im.Imposta(i, j, {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8), static_cast<unsigned char>(p)});
    }
  XDestroyImage(x);
  XCloseDisplay(d);
  return im;
}

// A picture whose every tile looks different, so the scripted player can tell them apart.
Colore Mare(int x, int y) {
  return {static_cast<unsigned char>(x * 255 / 480), static_cast<unsigned char>(y * 255 / 400),
          static_cast<unsigned char>((x / 20 * 37 + y / 20 * 91) % 256)};
}

constexpr int T(int twips) { return (twips + 7) / 15; }

class DaCapoAFondo : public testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_DATA_HOME", (casa / "dati").c_str(), 1);
    ::setenv("HOME", casa.path.c_str(), 1);
    ::setenv("TMPDIR", tmp.path.c_str(), 1);
    fs::create_directories(casa / "dati");
  }
  void TearDown() override {
    for (pid_t p : processi) {
      ::kill(p, SIGTERM);
      ::waitpid(p, nullptr, 0);
    }
  }
  pid_t Avvia(const std::string& programma, const std::string& cartella) {
    pid_t pid = 0;
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_addchdir_np(&azioni, cartella.c_str());
    char* argv[] = {const_cast<char*>(programma.c_str()), nullptr};
    if (posix_spawn(&pid, programma.c_str(), &azioni, nullptr, argv, environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&azioni);
    if (pid > 0) processi.push_back(pid);
    return pid;
  }
  prova::Cartella casa, tmp, lavoro;
  std::vector<pid_t> processi;
};

TEST_F(DaCapoAFondo, CreaGiocaRegistraEsci) {
  ASSERT_TRUE(fs::exists(programmaWizard)) << "step 0: no wizard at " << programmaWizard;
  // The user's picture and an installed copy of the wizard in a folder of its own.
  const std::string foto = lavoro / "Mare.jpg";
  prova::ScriviJpeg(foto, 480, 400, Mare);
  const std::string wizard = lavoro / "mosaiquarium";
  fs::copy_file(programmaWizard, wizard);
  fs::permissions(wizard, fs::perms::owner_all);

  // 1. The wizard opens.
  ASSERT_GT(Avvia(wizard, lavoro.path), 0) << "step 1: the wizard did not start";
  std::string finestraWizard;
  ASSERT_TRUE(Attendi([&] {
    const auto ids = Finestre("Mosaiquarium");
    if (!ids.empty()) finestraWizard = ids.front();
    return !ids.empty();
  })) << "step 1: the wizard's window did not show";
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const Geometria g = GeometriaDi(finestraWizard);
  // Page 1 stands at (60 + 120, 60 + 375) twips in the window.
  const int px = g.x + T(60) + T(120), py = g.y + T(60) + T(375);

  // 2. "&Seleziona immagine": the file dialog takes the picture's path.
  Clic(px + T(2610) + T(1695) / 2, py + T(1140) + T(345) / 2);
  ASSERT_TRUE(Attendi([&] { return !Finestre("Seleziona l'immagine per il puzzle").empty(); }))
      << "step 2: the picture dialog did not open";
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  {
    // Without a window manager the keys go to the window under the pointer: point at the dialog.
    const Geometria dg = GeometriaDi(Finestre("Seleziona l'immagine per il puzzle").front());
    Xdo("mousemove " + std::to_string(dg.x + 20) + " " + std::to_string(dg.y + dg.h - 20));
  }
  // The desktop's dialog opens a location box on ctrl+L; FLTK's own has its name box ready.
  Xdo("key ctrl+l");
  Xdo("key ctrl+a");
  Xdo("type --delay 20 '" + foto + "'");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Xdo("key Return");
  ASSERT_TRUE(Attendi([&] { return Finestre("Seleziona l'immagine per il puzzle").empty(); }))
      << "step 2: the picture dialog did not close";

  // 3. The name "Mare", then "&Crea puzzle" and the closing message.
  Clic(px + T(195) + 20, py + T(2250) + T(300) / 2);
  Xdo("key ctrl+a");
  Xdo("type --delay 20 Mare");
  // The button stands one row (300 twips) lower than designed: the web page's check box takes it.
  Clic(px + T(345) + T(1725) / 2, py + T(3540) + T(300) + T(390) / 2);
  const std::string puzzle = lavoro / "Mare";  // no extension: the desktop runs it
  ASSERT_TRUE(Attendi([&] { return Finestre("Mosaiquarium").size() >= 2; }))
      << "step 3: no closing message after \"Crea puzzle\"";
  Xdo("key Return");
  ASSERT_TRUE(fs::exists(puzzle)) << "step 3: the wizard wrote no file Mare";
  ASSERT_TRUE(Attendi([&] { return Finestre("Mosaiquarium").size() == 1; })) << "step 3: the message stayed";

  // 4. The puzzle file is started as a user starts it; the player's window shows the picture.
  const pid_t pidPuzzle = Avvia(puzzle, casa.path);
  ASSERT_GT(pidPuzzle, 0) << "step 4: Mare did not start";
  ASSERT_TRUE(Attendi([&] { return Finestre("Mosaiquarium").size() >= 2; }))
      << "step 4: the player's window did not show";
  bool cartellaPrivata = false;
  for (const auto& e : fs::directory_iterator(tmp.path))
    cartellaPrivata |= e.path().filename().string().rfind("~setup.t", 0) == 0;
  EXPECT_TRUE(cartellaPrivata) << "step 4: the stub unpacked nowhere under TMPDIR";
  Immagine originale;
  std::string errore;
  ASSERT_TRUE(CaricaRegione(foto, 360, 360, originale, errore)) << errore;
  const Disposizione d = DisponiControlli(1024, 768);
  ASSERT_TRUE(Attendi([&] {
    const Immagine s = Schermo();
    return s.w == 1024 && s.At(d.tavola.x + 100, d.tavola.y + 100) == originale.At(100, 100) &&
           s.At(d.tavola.x + 359, d.tavola.y + 359) == originale.At(359, 359);
  })) << "step 4: the board does not show the picture";

  // 5. "&Facile", "&Gioca!": a timed game.
  Clic(d.start.x + 7 + 27, d.start.y + 7 + 26);
  Clic(d.start.x + 195 + 40, d.start.y + 7 + 26);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));

  // 6. Find every tile in its slot by its picture and drag it home.
  const Immagine schermo = Schermo();
  const auto slot = PosizioniSlot(1024, 768, 768);
  const auto sagome = SagomaTessere(kLatoTessera);
  std::vector<bool> usato(36, false);
  for (int i = 1; i <= kTessere; ++i) {
    const Sagoma& s = SagomaDi(i);
    const int sx = kCella * (ColonnaDi(i) - 1) - s.dx, sy = kCella * (RigaDi(i) - 1) - s.dy;
    int migliore = -1;
    long punteggioMigliore = -1;
    for (int e = 0; e < 36; ++e) {
      if (usato[e]) continue;
      long diversi = 0;
      for (int y = 0; y < kCornice; y += 2)
        for (int x = 0; x < kCornice; x += 2) {
          if (!sagome[i - 1].Contiene(x, y) || sy + y < 0 || sx + x < 0) continue;
          diversi += !(schermo.At(slot[e].x + x, slot[e].y + y) == originale.At(sx + x, sy + y));
        }
      if (punteggioMigliore < 0 || diversi < punteggioMigliore) punteggioMigliore = diversi, migliore = e;
    }
    ASSERT_GE(migliore, 0);
    ASSERT_EQ(punteggioMigliore, 0) << "step 6: tile " << i << " is in no slot";
    usato[migliore] = true;
    const Punto da{slot[migliore].x + s.dx + 30, slot[migliore].y + s.dy + 30};
    const Punto casa = PosizioneCasa(i, d.tavola);
    const Punto a{casa.x + s.dx + 30, casa.y + s.dy + 30};
    Xdo("mousemove " + std::to_string(da.x) + " " + std::to_string(da.y));
    Xdo("mousedown 1");
    Xdo("mousemove " + std::to_string((da.x + a.x) / 2) + " " + std::to_string((da.y + a.y) / 2));
    Xdo("mousemove " + std::to_string(a.x) + " " + std::to_string(a.y));
    Xdo("mouseup 1");
  }

  // 7. A new record: the name goes into the records file.
  // The message window opens with the focus in the name box.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  Xdo("type --delay 30 Tester");
  Xdo("key Return");
  const fs::path record = casa / "dati/Mosaiquarium.sco";
  ASSERT_TRUE(Attendi([&] { return fs::exists(record); }, 10)) << "step 7: no records file after the solved game";
  std::ifstream in(record);
  const std::string testo((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(testo.find("[Immagine]"), std::string::npos) << testo;
  EXPECT_NE(testo.find("0=Tester    "), std::string::npos) << "step 7: the record is not Tester's: " << testo;

  // 8. "&Esci" ends the player; the stub ends and leaves nothing in the temporary folder.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  Clic(d.start.x + 408 + 27, d.start.y + 8 + 26);
  int stato = -1;
  ASSERT_TRUE(Attendi([&] { return ::waitpid(pidPuzzle, &stato, WNOHANG) == pidPuzzle; }, 20))
      << "step 8: Mare did not end after \"Esci\"";
  std::erase(processi, pidPuzzle);
  EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << "step 8: exit status " << stato;
  EXPECT_TRUE(fs::is_empty(tmp.path)) << "step 8: the run left files in the temporary folder";
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc > 1) programmaWizard = argv[1];
  return RUN_ALL_TESTS();
}

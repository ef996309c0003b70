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
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "Adattamento.h"
#include "Cartella.h"
#include "Costanti.h"
#include "Disposizione.h"
#include "FigureDiProva.h"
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

std::string programmaWizard;

// The ids of the visible windows with this exact title.
std::vector<std::string> Finestre(std::string titolo) {
  std::replace(titolo.begin(), titolo.end(), '\'', '.');  // the pattern goes between shell quotes
  std::istringstream in(Esegui("xdotool search --onlyvisible --name '^" + titolo + "$' 2>/dev/null"));
  std::vector<std::string> ids;
  for (std::string id; in >> id;) ids.push_back(id);
  return ids;
}

// For a failure's message: whether a program is still running, or how it ended.
std::string StatoProcesso(pid_t pid) {
  int stato = 0;
  const pid_t r = ::waitpid(pid, &stato, WNOHANG);
  if (r == 0) return "it is still running";
  if (r != pid) return "its state is unknown";
  if (WIFEXITED(stato)) return "it exited with status " + std::to_string(WEXITSTATUS(stato));
  if (WIFSIGNALED(stato)) return "it was ended by signal " + std::to_string(WTERMSIG(stato));
  return "it stopped";
}

// For a failure's message: whether the X server answers now.
std::string StatoDisplay() {
  const char* nome = std::getenv("DISPLAY");
  Display* d = XOpenDisplay(nullptr);
  const std::string quale = std::string("the display ") + (nome ? nome : "(none)");
  if (!d) return quale + " does not answer";
  XCloseDisplay(d);
  return quale + " answers";
}

struct Geometria {
  int x = 0, y = 0, w = 0, h = 0;
};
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

// Where a program's named controls stand on the screen: each program writes their places in
// its window into the file MQ_CONTROLLI names (package/MappaControlli.h) once the window
// shows, and the window's own place comes from the X server.
struct Controlli {
  Geometria finestra;
  std::map<std::string, Geometria> nel;  // in the window

  bool Letti(const std::string& file, std::initializer_list<const char*> nomi) {
    const std::string testo = prova::Leggi(file);
    if (testo.empty() || testo.back() != '\n') return false;  // not yet, or not yet whole
    std::istringstream in(testo);
    std::string nome;
    for (Geometria g; in >> nome >> g.x >> g.y >> g.w >> g.h;) nel[nome] = g;
    return std::all_of(nomi.begin(), nomi.end(), [&](const char* n) { return nel.count(n) > 0; });
  }
  Punto Angolo(const std::string& nome) const {
    const Geometria& c = nel.at(nome);
    return {finestra.x + c.x, finestra.y + c.y};
  }
  Punto Centro(const std::string& nome) const {
    const Geometria& c = nel.at(nome);
    return {finestra.x + c.x + c.w / 2, finestra.y + c.y + c.h / 2};
  }
};

void Clic(Punto p) {
  Xdo("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y));
  Xdo("click 1");
}

// A picture whose every tile looks different, so the scripted player can tell them apart.
Colore Mare(int x, int y) {
  return {static_cast<unsigned char>(x * 255 / 480), static_cast<unsigned char>(y * 255 / 400),
          static_cast<unsigned char>((x / 20 * 37 + y / 20 * 91) % 256)};
}

class DaCapoAFondo : public testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_DATA_HOME", (casa / "dati").c_str(), 1);
    ::setenv("HOME", casa.path.c_str(), 1);
    ::setenv("TMPDIR", tmp.path.c_str(), 1);
    // A desktop session's private runtime folder: what the libraries the programs reach keep
    // there (a sound server's client, say) is not the puzzle's to clean up in TMPDIR.
    fs::create_directories(casa / "run");
    fs::permissions(casa / "run", fs::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", (casa / "run").c_str(), 1);
    fs::create_directories(casa / "dati");
    // The toolkit's own file dialog, as on a desktop without GTK: GTK 3's dialog completes a
    // path while it is typed, and keys typed as fast as a test types them land in the middle of
    // its completion. (The user's choice, in the toolkit's settings file.)
    fs::create_directories(casa / ".config" / "fltk.org");
    std::ofstream(casa / ".config" / "fltk.org" / "fltk.prefs")
        << "; FLTK preferences file format 1.0\n; vendor: fltk.org\n; application: fltk\n\n"
           "[./options]\n\nFNFCUsesGTK:0\n";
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
  // The user's picture, from a phone held upright: stored on its side, with the Exif orientation
  // that turns it a quarter clockwise; and an installed copy of the wizard in a folder of its own.
  const std::string foto = lavoro / "Mare.jpg";
  prova::ScriviJpeg(foto, 480, 400, Mare);
  prova::InserisciSegmento(foto, prova::SegmentoOrientamento(6, false));
  const std::string wizard = lavoro / "mosaiquarium";
  fs::copy_file(programmaWizard, wizard);
  fs::permissions(wizard, fs::perms::owner_all);

  // 1. The wizard opens and tells where its controls are.
  const std::string mappaWizard = lavoro / "controlli-wizard";
  ::setenv("MQ_CONTROLLI", mappaWizard.c_str(), 1);
  const pid_t pidWizard = Avvia(wizard, lavoro.path);
  ASSERT_GT(pidWizard, 0) << "step 1: the wizard did not start";
  std::string finestraWizard;
  ASSERT_TRUE(Attendi([&] {
    const auto ids = Finestre("Mosaiquarium");
    if (!ids.empty()) finestraWizard = ids.front();
    return !ids.empty();
  })) << "step 1: the wizard's window did not show; "
      << StatoProcesso(pidWizard) << "; " << StatoDisplay();
  Controlli w;
  ASSERT_TRUE(Attendi([&] {
    return w.Letti(mappaWizard, {"cmdAdd", "ExeName", "cmdCreate", "picAnteprima"});
  })) << "step 1: the wizard wrote no places of its controls in "
      << mappaWizard;
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  w.finestra = GeometriaDi(finestraWizard);

  // 2. "&Seleziona immagine": the file dialog takes the picture's path.
  Clic(w.Centro("cmdAdd"));
  ASSERT_TRUE(Attendi([&] { return !Finestre("Seleziona l'immagine per il puzzle").empty(); }))
      << "step 2: the picture dialog did not open";
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  {
    // Without a window manager the keys go to the window under the pointer: point at the dialog,
    // near its top (the desktop's dialog may be taller than the screen).
    const Geometria dg = GeometriaDi(Finestre("Seleziona l'immagine per il puzzle").front());
    Xdo("mousemove " + std::to_string(dg.x + 20) + " " + std::to_string(dg.y + 40));
  }
  // The desktop's dialog opens a location box on ctrl+L; FLTK's own has its name box ready.
  Xdo("key ctrl+l");
  Xdo("key ctrl+a");
  Xdo("type --delay 20 '" + foto + "'");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Xdo("key Return");
  ASSERT_TRUE(Attendi([&] { return Finestre("Seleziona l'immagine per il puzzle").empty(); }))
      << "step 2: the picture dialog did not close";
  // The preview, a third of the board inside its one-pixel frame beside the picture's path, shows
  // the picture fitted: the check box starts on for a picture that is not the board already.
  // It counts once drawn: not plain, and the same on two looks in a row.
  Immagine anteprima;
  const Punto angolo = w.Angolo("picAnteprima");
  const int ax = angolo.x + 1, ay = angolo.y + 1, lato = kLatoTavola / 3;
  ASSERT_TRUE(Attendi([&] {
    const Immagine prima = std::move(anteprima);
    anteprima = Immagine(lato, lato);
    anteprima.Copia(Schermo(), ax, ay, 0, 0, lato, lato);
    return anteprima.At(0, 0) != anteprima.At(lato - 1, lato - 1) && anteprima.rgb == prima.rgb;
  })) << "step 2: no preview beside the picture's path";

  // 3. The name "Mare", then "&Crea puzzle" and the closing message.
  Clic(w.Centro("ExeName"));
  Xdo("key ctrl+a");
  Xdo("type --delay 20 Mare");
  Clic(w.Centro("cmdCreate"));
  const std::string puzzle = lavoro / "Mare";  // no extension: the desktop runs it
  ASSERT_TRUE(Attendi([&] { return Finestre("Mosaiquarium").size() >= 2; }))
      << "step 3: no closing message after \"Crea puzzle\"";
  Xdo("key Return");
  ASSERT_TRUE(fs::exists(puzzle)) << "step 3: the wizard wrote no file Mare";
  ASSERT_TRUE(Attendi([&] { return Finestre("Mosaiquarium").size() == 1; })) << "step 3: the message stayed";

  // 4. The puzzle file is started as a user starts it; the player's window shows the picture.
  const std::string mappaGioco = lavoro / "controlli-gioco";
  ::setenv("MQ_CONTROLLI", mappaGioco.c_str(), 1);
  const pid_t pidPuzzle = Avvia(puzzle, casa.path);
  ASSERT_GT(pidPuzzle, 0) << "step 4: Mare did not start";
  std::string finestraGioco;
  ASSERT_TRUE(Attendi([&] {
    for (const std::string& id : Finestre("Mosaiquarium"))
      if (id != finestraWizard) finestraGioco = id;
    return !finestraGioco.empty();
  })) << "step 4: the player's window did not show";
  Controlli g;
  ASSERT_TRUE(Attendi([&] {
    return g.Letti(mappaGioco, {"optLevel(0)", "cmdStart", "cmdEsci", "picPuzzle"});
  })) << "step 4: the player wrote no places of its controls in "
      << mappaGioco;
  g.finestra = GeometriaDi(finestraGioco);
  // The session's private runtime folder is in memory: the stub unpacks there.
  EXPECT_EQ(prova::Voci(casa / "run", "~setup.t").size(), 1u) << "step 4: the stub unpacked nowhere in XDG_RUNTIME_DIR";
  // The board shows, pixel for pixel, what the wizard's preview showed.
  Immagine originale(kLatoTavola, kLatoTavola);
  const Punto tavola = g.Angolo("picPuzzle");
  ASSERT_TRUE(Attendi([&] {
    const Immagine s = Schermo();
    if (s.w != 1024) return false;
    originale.Copia(s, tavola.x, tavola.y, 0, 0, kLatoTavola, kLatoTavola);
    return Riduci(originale, 3).rgb == anteprima.rgb;
  })) << "step 4: the board does not show the picture of the wizard's preview";
  // Upright: red grows along the stored rows, so down the board; green grows down the stored
  // picture, so from the board's right to its left.
  EXPECT_LT(originale.At(0, 0).r, 60);
  EXPECT_GT(originale.At(0, kLatoTavola - 1).r, 180);
  EXPECT_GT(originale.At(0, 180).g, 180);
  EXPECT_LT(originale.At(kLatoTavola - 1, 180).g, 60);

  // 5. "&Facile", "&Gioca!": a timed game.
  Clic(g.Centro("optLevel(0)"));
  Clic(g.Centro("cmdStart"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));

  // 6. Find every tile in its slot by its picture and drag it home. The slots are the game's
  // own, in its window.
  const Immagine schermo = Schermo();
  auto slot = PosizioniSlot(g.finestra.w, g.finestra.h, schermo.h);
  for (Punto& p : slot) p = {g.finestra.x + p.x, g.finestra.y + p.y};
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
    const Punto casa = PosizioneCasa(i, tavola);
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
  const std::string testo = prova::Leggi(record);
  EXPECT_NE(testo.find("[Immagine]"), std::string::npos) << testo;
  EXPECT_NE(testo.find("0=Tester    "), std::string::npos) << "step 7: the record is not Tester's: " << testo;

  // 8. "&Esci" ends the player; the stub ends and leaves nothing in the temporary folder.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  Clic(g.Centro("cmdEsci"));
  int stato = -1;
  ASSERT_TRUE(Attendi([&] { return ::waitpid(pidPuzzle, &stato, WNOHANG) == pidPuzzle; }, 20))
      << "step 8: Mare did not end after \"Esci\"";
  std::erase(processi, pidPuzzle);
  EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << "step 8: exit status " << stato;
  EXPECT_TRUE(fs::is_empty(tmp.path)) << "step 8: the run left files in the temporary folder";
  EXPECT_TRUE(prova::Voci(casa / "run", "~setup.t").empty()) << "step 8: the run left its folder in XDG_RUNTIME_DIR";
}

// The clearly red pixels of the screen: the giver's message window's ground.
long Rossi(const Immagine& s) {
  long n = 0;
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) {
      const Colore c = s.At(x, y);
      n += c.r > 240 && c.g < 20 && c.b < 20;
    }
  return n;
}

// A puzzle made with a message from the command line: the stub unpacks it beside the player, the
// start screen's button opens it in its red window over the game, Enter closes it.
TEST_F(DaCapoAFondo, DedicaDallaRigaDiComando) {
  ASSERT_TRUE(fs::exists(programmaWizard)) << "no wizard at " << programmaWizard;
  const std::string foto = lavoro / "Lago.bmp";
  prova::ScriviBmp(foto, 400, 400, Mare);
  const std::string dedica = lavoro / "dedica.txt";
  prova::Scrivi(dedica, "Buon compleanno & @tutti %s <b>!</b>\nCiao");
  const std::string puzzle = lavoro / "Lago";
  const std::string uscita = Esegui("'" + programmaWizard + "' --crea '" + foto + "' '" + puzzle + "' --dedica '" +
                                    dedica + "' --firma Marco 2>&1; echo stato=$?");
  ASSERT_NE(uscita.find("stato=0"), std::string::npos) << uscita;

  const std::string mappa = lavoro / "controlli-dedica";
  ::setenv("MQ_CONTROLLI", mappa.c_str(), 1);
  const pid_t pid = Avvia(puzzle, casa.path);
  ASSERT_GT(pid, 0);
  std::string finestra;
  ASSERT_TRUE(Attendi([&] {
    const auto f = Finestre("Mosaiquarium");
    if (!f.empty()) finestra = f[0];
    return !finestra.empty();
  })) << "the player's window did not show";
  Controlli g;
  ASSERT_TRUE(Attendi([&] { return g.Letti(mappa, {"cmdDedica", "cmdEsci"}); })) << "no places of the controls";
  g.finestra = GeometriaDi(finestra);
  const auto cartelle = prova::Voci(casa / "run", "~setup.t");
  ASSERT_EQ(cartelle.size(), 1u);
  EXPECT_EQ(prova::Leggi(casa / "run" / cartelle[0] / "Dedica.txt"),
            "Buon compleanno & @tutti %s <b>!</b>\nCiao\x1E"
            "Marco");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const long prima = Rossi(Schermo());  // the start screen's title is red too
  Clic(g.Centro("cmdDedica"));
  EXPECT_TRUE(Attendi([&] { return Rossi(Schermo()) > prima + 30000; }, 10)) << "the message's window did not show";
  // The keys go to the window under the pointer (no window manager gives the focus): over the
  // message's window, centred on the game's.
  Xdo("mousemove " + std::to_string(g.finestra.x + g.finestra.w / 2) + " " +
      std::to_string(g.finestra.y + g.finestra.h / 2));
  Xdo("key Return");
  EXPECT_TRUE(Attendi([&] { return Rossi(Schermo()) <= prima; }, 10)) << "Enter did not close the message's window";
  Clic(g.Centro("cmdEsci"));
  int stato = -1;
  ASSERT_TRUE(Attendi([&] { return ::waitpid(pid, &stato, WNOHANG) == pid; }, 20)) << "Lago did not end after \"Esci\"";
  std::erase(processi, pid);
  EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << "exit status " << stato;
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc > 1) programmaWizard = argv[1];
  return RUN_ALL_TESTS();
}

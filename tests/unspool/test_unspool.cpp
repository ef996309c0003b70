// Unspool run as a process: unpacking into a private folder, starting the first entry,
// passing on its end, refusing damaged packages, and leaving its folder (in TMPDIR, or in
// XDG_RUNTIME_DIR when that is private) empty every time.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>

#include "Cornici.h"
#include "Processo.h"

namespace {

using namespace prova;

const std::string& Stub() {
  static const std::string s = Leggi(MQ_STUB);
  return s;
}
const std::string& Giocatore() {
  static const std::string g = Leggi(MQ_FINTO_GIOCATORE);
  return g;
}

class Unspool : public ::testing::Test {
 protected:
  Casa c;
  fs::path rapporto = c / "rapporto.txt";

  std::vector<std::string> Ambiente(const std::string& azione) const {
    // No display: a stub that fails would otherwise show its message window. No session's runtime
    // folder: the stub unpacks into TMPDIR (LaCartellaDellUtenteInMemoriaSoloSePrivata gives one).
    return {"TMPDIR=" + (c / "tmp").string(), "MQ_RAPPORTO=" + rapporto.string(), "MQ_AZIONE=" + azione,
            "DISPLAY=", "XDG_RUNTIME_DIR="};
  }
  // Writes the package as an executable file and runs it.
  Esito EseguiPacchetto(const std::string& pacchetto, const std::string& azione) {
    const fs::path p = c / "Regalo.exe";
    Scrivi(p, pacchetto, true);
    return Esegui({p.string()}, Ambiente(azione), c.path);
  }
};

TEST_F(Unspool, SpacchettaAvviaEPassaLoStatoDelGiocatore) {
  const std::string otto(8000, 'a'), ottoUno = std::string(8000, 'b') + "c";
  const std::vector<Voce> voci = {
      {"Puzzle.exe", Giocatore(), ""}, {"abcdefghijkl", ottoUno, ""}, {"matrix.JPG", otto, ""}, {"vuota", "", ""}};
  for (const int stato : {0, 7}) {
    const auto e = EseguiPacchetto(Pacchetto(Stub(), voci), "esci " + std::to_string(stato));
    ASSERT_TRUE(WIFEXITED(e.stato)) << e.stato;
    EXPECT_EQ(WEXITSTATUS(e.stato), stato);
    EXPECT_EQ(e.errore, "");
    EXPECT_TRUE(Voci(c / "tmp").empty());

    std::istringstream r(Leggi(rapporto));
    std::string chiave, cwd, exe;
    r >> chiave >> cwd >> chiave >> exe;
    const fs::path cartella = fs::path(cwd);
    EXPECT_EQ(cartella.parent_path(), c / "tmp");
    EXPECT_EQ(cartella.filename().string().rfind("~setup.t", 0), 0u) << cwd;
    EXPECT_EQ(fs::path(exe), cartella / "Puzzle.exe");
    std::string resto((std::istreambuf_iterator<char>(r)), std::istreambuf_iterator<char>());
    EXPECT_EQ(resto, "\nfile Puzzle.exe " + Hash(Giocatore()) + "\nfile abcdefghijkl " + Hash(ottoUno) +
                         "\nfile matrix.JPG " + Hash(otto) + "\nfile vuota " + Hash("") + "\n");
    fs::remove(rapporto);
  }
}

TEST_F(Unspool, ConUnPercorsoSpacchettaQuelPacchetto) {
  const fs::path altro = c / "altro.pkg";  // not executable, not the stub's own file
  Scrivi(altro, Pacchetto(Stub(), {{"Puzzle.exe", Giocatore(), ""}, {"matrix.gif", "GIF89a", ""}}));
  const auto e = Esegui({MQ_STUB, altro.string()}, Ambiente("esci 3"), c.path);
  ASSERT_TRUE(WIFEXITED(e.stato));
  EXPECT_EQ(WEXITSTATUS(e.stato), 3);
  EXPECT_NE(Leggi(rapporto).find("file matrix.gif " + Hash("GIF89a")), std::string::npos);
  EXPECT_TRUE(Voci(c / "tmp").empty());
}

// A path that names no regular file is no package: said at once, in one line, never waited
// on (a named pipe without a writer would hold an open for reading forever).
TEST_F(Unspool, UnPercorsoCheNonEUnFileNonEUnPacchetto) {
  const fs::path tubo = c / "tubo";
  ASSERT_EQ(::mkfifo(tubo.c_str(), 0600), 0);
  for (const fs::path& p : {tubo, fs::path(c / "tmp"), fs::path("/dev/null")}) {
    SCOPED_TRACE(p.string());
    const auto e = Esegui({MQ_STUB, p.string()}, Ambiente("esci 0"), c.path);
    ASSERT_TRUE(WIFEXITED(e.stato)) << e.stato;
    EXPECT_NE(WEXITSTATUS(e.stato), 0);
    EXPECT_EQ(e.errore, "Unspool: non è un pacchetto: " + p.string() + "\n");
    EXPECT_FALSE(fs::exists(rapporto)) << "the player was started";
    EXPECT_TRUE(Voci(c / "tmp").empty());
  }
}

TEST_F(Unspool, UnGiocatoreCheCadeFaCadereLoStubDopoLaPulizia) {
  const auto e = EseguiPacchetto(Pacchetto(Stub(), {{"Puzzle.exe", Giocatore(), ""}}), "abort");
  ASSERT_TRUE(WIFSIGNALED(e.stato)) << e.stato;
  EXPECT_EQ(WTERMSIG(e.stato), SIGABRT);
  EXPECT_TRUE(fs::exists(rapporto));
  EXPECT_TRUE(Voci(c / "tmp").empty());
}

TEST_F(Unspool, PacchettiDifettosiNonAvvianoNullaEPulisconoTutto) {
  const Voce g{"Puzzle.exe", Giocatore(), ""};
  struct Caso {
    const char* cosa;
    std::string pacchetto;
    const char* messaggio;
    const char* perche;
  } casi[] = {
      {"cut in the last data",
       Pacchetto(Stub(), {g, {"matrix.jpg", "12345", ""}}).substr(0, Stub().size() + 20 + Giocatore().size() + 23),
       "pacchetto danneggiato", "finisce dentro i dati di una voce"},
      // 12 to 19 bytes: a name was read, its length field is cut.
      {"12 bytes after the last entry", Pacchetto(Stub(), {g}) + "matrix.jpg  ", "pacchetto danneggiato",
       "finisce dentro l'intestazione di una voce"},
      {"13 bytes after the last entry", Pacchetto(Stub(), {g}) + "matrix.jpg  1", "pacchetto danneggiato",
       "finisce dentro l'intestazione di una voce"},
      {"19 bytes after the last entry", Pacchetto(Stub(), {g}) + "matrix.jpg  1      ", "pacchetto danneggiato",
       "finisce dentro l'intestazione di una voce"},
      {"repeated name", Pacchetto(Stub(), {g, {"m", "1", ""}, {"m", "2", ""}}), "pacchetto danneggiato", "stesso nome"},
      {"escaping name", Pacchetto(Stub(), {g, {"x", "evil", "../evil    4       "}}), "pacchetto danneggiato",
       "nome non utilizzabile"},
      {"slash in name", Pacchetto(Stub(), {g, {"x", "evil", "a/b         4       "}}), "pacchetto danneggiato",
       "nome non utilizzabile"},
      {"dot name", Pacchetto(Stub(), {g, {"x", "", ".           0       "}}), "pacchetto danneggiato",
       "nome non utilizzabile"},
      {"signed length", Pacchetto(Stub(), {g, {"x", "ab", "m           +2      "}}), "pacchetto danneggiato",
       "lunghezza non valida"},
      {"length not a number", Pacchetto(Stub(), {g, {"x", "ab", "m           2x      "}}), "pacchetto danneggiato",
       "lunghezza non valida"},
      {"length past the end", Pacchetto(Stub(), {g, {"x", "ab", "m           99999999"}}), "pacchetto danneggiato",
       "finisce dentro"},
      {"no entries", Stub(), "nessun puzzle dentro ", ""},
      {"fewer than 12 bytes and no entry", Stub() + "Puzzle.exe ", "nessun puzzle dentro ", ""},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.cosa);
    const auto e = EseguiPacchetto(k.pacchetto, "esci 0");
    ASSERT_TRUE(WIFEXITED(e.stato)) << e.stato;
    EXPECT_NE(WEXITSTATUS(e.stato), 0);
    EXPECT_EQ(e.errore.rfind("Unspool: ", 0), 0u) << e.errore;
    EXPECT_EQ(e.errore.find(std::string("Unspool: ") + k.messaggio), 0u) << e.errore;
    EXPECT_NE(e.errore.find(k.perche), std::string::npos) << e.errore;
    EXPECT_EQ(e.errore.find('\n'), e.errore.size() - 1) << "one line: " << e.errore;
    EXPECT_FALSE(fs::exists(rapporto)) << "the player was started";
    EXPECT_TRUE(Voci(c / "tmp").empty());
    EXPECT_FALSE(fs::exists(c / "evil"));
  }
}

// Entries stored as zstd frames are expanded as they are written, whatever the options of
// the frame, beside entries stored as they are.
TEST_F(Unspool, VociCompresseEspanseByteAByte) {
  std::string misto;  // text that compresses, with noise stored as it is, over several blocks
  std::mt19937 g(5);
  while (misto.size() < 900000) {
    if (g() % 3 == 0)
      for (int i = 0; i < 5000; ++i) misto += static_cast<char>(g());
    else
      misto += "una tessera, poi un'altra tessera; ";
  }
  prova::OpzioniCornice blocchi;  // a small window, no checksum
  blocchi.finestraLog = 12;
  blocchi.checksum = false;
  const std::string otto(8000, 'o');
  const auto e = EseguiPacchetto(
      Pacchetto(
          Stub(),
          {{"Puzzle.exe", Giocatore(), ""}, {"misto", misto, ""}, {"matrix.gif", "GIF89a", ""}, {"otto", otto, ""}},
          {true, true, false, true}, blocchi),
      "esci 9");
  ASSERT_TRUE(WIFEXITED(e.stato)) << e.stato;
  EXPECT_EQ(WEXITSTATUS(e.stato), 9) << e.errore;
  EXPECT_EQ(e.errore, "");
  const std::string r = Leggi(rapporto);
  EXPECT_NE(r.find("\nfile Puzzle.exe " + Hash(Giocatore()) + "\nfile matrix.gif " + Hash("GIF89a") + "\nfile misto " +
                   Hash(misto) + "\nfile otto " + Hash(otto) + "\n"),
            std::string::npos)
      << r;
  EXPECT_TRUE(Voci(c / "tmp").empty());
}

// A damaged frame fails the whole unpacking: its own line, nothing started, nothing left
// (the player, unpacked before it, goes too).
TEST_F(Unspool, CorniciDifettoseNonAvvianoNullaEPulisconoTutto) {
  const std::string foto(100000, 'f');
  const std::string buona = prova::Cornice(foto);
  std::string checksum = buona;
  checksum.back() ^= 1;
  // A compressed block of bytes that are no such block.
  const std::string danneggiata =
      prova::IntestazioneCornice(100) + prova::Le(5 << 3 | 2 << 1 | 1, 3) + "\xFF\xFF\xFF\xFF\xFF";
  using prova::Blocco;
  using prova::IntestazioneCornice;
  const std::string centomila(100000, 'a');
  struct Caso {
    const char* cosa;
    std::string cornice;
    const char* perche;
  } casi[] = {
      {"cut short", buona.substr(0, buona.size() - 10), "i dati compressi sono troncati"},
      {"wrong checksum", checksum, "i dati espansi non corrispondono alla somma di controllo"},
      {"damaged", danneggiata, "i dati compressi sono danneggiati"},
      {"more than declared", IntestazioneCornice(200000) + Blocco(centomila, false) + Blocco(centomila + "b", true),
       "i dati espansi superano la lunghezza dichiarata"},
      {"less than declared", IntestazioneCornice(200000) + Blocco(centomila, true),
       "i dati compressi sono danneggiati"},
      {"a size over the cap", IntestazioneCornice(100'000'000, 23) + Blocco("x", true),
       "i dati compressi dichiarano più di 99.999.999 byte"},
      {"a window over 8 MiB", IntestazioneCornice(200, 24) + Blocco("x", true),
       "i dati compressi chiedono una finestra di più di 8 MiB"},
  };
  for (const auto& k : casi) {
    for (const bool giocatore : {false, true}) {
      SCOPED_TRACE(testing::Message() << k.cosa << (giocatore ? ", the player's" : ", the picture's"));
      const std::vector<Voce> voci =
          giocatore ? std::vector<Voce>{{"Puzzle.exe", k.cornice, ""}}
                    : std::vector<Voce>{{"Puzzle.exe", Giocatore(), ""}, {"matrix.jpg", k.cornice, ""}};
      const auto e = EseguiPacchetto(Pacchetto(Stub(), voci, {true, false}), "esci 0");
      ASSERT_TRUE(WIFEXITED(e.stato)) << e.stato;
      EXPECT_NE(WEXITSTATUS(e.stato), 0);
      const std::string voce = giocatore ? "Puzzle.exe" : "matrix.jpg";
      EXPECT_EQ(e.errore,
                "Unspool: pacchetto danneggiato " + (c / "Regalo.exe").string() + ": " + voce + ": " + k.perche + "\n");
      EXPECT_FALSE(fs::exists(rapporto)) << "the player was started";
      EXPECT_TRUE(Voci(c / "tmp").empty());
    }
  }
}

TEST_F(Unspool, UnaPrimaVoceNonEseguibileELaPulizia) {
  const auto e = EseguiPacchetto(Pacchetto(Stub(), {{"Puzzle.exe", "this is not a program", ""}}), "esci 0");
  ASSERT_TRUE(WIFEXITED(e.stato));
  EXPECT_NE(WEXITSTATUS(e.stato), 0);
  EXPECT_EQ(e.errore.find("Unspool: impossibile avviare " + (c / "tmp").string() + "/~setup.t"), 0u) << e.errore;
  EXPECT_EQ(e.errore.find('\n'), e.errore.size() - 1) << "one line: " << e.errore;
  // Not a noexec mount: the message does not speak of one.
  EXPECT_EQ(e.errore.find("noexec"), std::string::npos) << e.errore;
  EXPECT_TRUE(Voci(c / "tmp").empty());
}

// The package format: with fewer than 12 bytes left the list of entries simply ends.
TEST_F(Unspool, MenoDi12ByteDopoLUltimaVoceChiudonoLElenco) {
  for (const std::string& dopo : std::vector<std::string>{"m", "matrix.jpg ", std::string(11, '\0')}) {
    SCOPED_TRACE(dopo.size());
    const auto e = EseguiPacchetto(Pacchetto(Stub(), {{"Puzzle.exe", Giocatore(), ""}}) + dopo, "esci 4");
    ASSERT_TRUE(WIFEXITED(e.stato)) << e.stato;
    EXPECT_EQ(WEXITSTATUS(e.stato), 4) << e.errore;
    EXPECT_EQ(e.errore, "");
    const std::string r = Leggi(rapporto);
    EXPECT_NE(r.find("file Puzzle.exe " + Hash(Giocatore()) + "\n"), std::string::npos) << r;
    EXPECT_EQ(r.find("file ", r.find("file ") + 1), std::string::npos) << "only the player: " << r;
    EXPECT_TRUE(Voci(c / "tmp").empty());
    fs::remove(rapporto);
  }
}

// A relative TMPDIR is taken from the current folder; the player starts as usual.
TEST_F(Unspool, UnTmpdirRelativo) {
  const fs::path p = c / "Regalo.exe";
  Scrivi(p, Pacchetto(Stub(), {{"Puzzle.exe", Giocatore(), ""}, {"matrix.jpg", "JPG", ""}}), true);
  auto env = Ambiente("esci 6");
  env[0] = "TMPDIR=tmp";
  const auto e = Esegui({"/bin/sh", "-c", "cd \"$1\" && exec \"$2\"", "sh", c.path.string(), p.string()}, env, c.path);
  ASSERT_TRUE(WIFEXITED(e.stato)) << e.stato;
  EXPECT_EQ(WEXITSTATUS(e.stato), 6) << e.errore;
  EXPECT_EQ(e.errore, "");
  std::istringstream r(Leggi(rapporto));
  std::string chiave, cwd;
  r >> chiave >> cwd;
  EXPECT_EQ(fs::path(cwd).parent_path(), c / "tmp") << cwd;
  EXPECT_NE(Leggi(rapporto).find("file matrix.jpg " + Hash("JPG")), std::string::npos);
  EXPECT_TRUE(Voci(c / "tmp").empty());
}

// The private folder goes into $XDG_RUNTIME_DIR, the user's own folder in memory, when that is
// the user's and no one else may enter it; anything else falls back to TMPDIR. Nothing is left
// behind in either.
TEST_F(Unspool, LaCartellaDellUtenteInMemoriaSoloSePrivata) {
  const fs::path p = c / "Regalo.exe";
  Scrivi(p, Pacchetto(Stub(), {{"Puzzle.exe", Giocatore(), ""}}), true);
  const fs::path run = c / "run", tmp = c / "tmp";
  const struct {
    const char* caso;
    std::string valore;
    fs::perms permessi;
    bool altroUtente;
    bool usata;
  } casi[] = {
      {"private", run.string(), fs::perms::owner_all, false, true},
      {"private, with a trailing '/'", run.string() + "/", fs::perms::owner_all, false, true},
      {"group-writable", run.string(), fs::perms::owner_all | fs::perms::group_all, false, false},
      {"world-writable", run.string(), fs::perms::all, false, false},
      {"readable by others", run.string(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec,
       false, false},
      {"another user's", run.string(), fs::perms::owner_all, true, false},
      {"missing", (c / "nessuna").string(), fs::perms::owner_all, false, false},
      {"relative", "run", fs::perms::owner_all, false, false},
      {"a link to a private folder", (c / "collegamento").string(), fs::perms::owner_all, false, false},
      {"empty", "", fs::perms::owner_all, false, false},
  };
  fs::create_directory_symlink(run, c / "collegamento");
  for (const auto& k : casi) {
    SCOPED_TRACE(k.caso);
    if (k.altroUtente && ::geteuid() != 0) continue;  // only root can give a folder away
    fs::create_directory(run);
    fs::permissions(run, k.permessi);
    if (k.altroUtente) {
      ASSERT_EQ(::chown(run.c_str(), 65534, 65534), 0);
    }
    auto env = Ambiente("esci 0");
    env.push_back("XDG_RUNTIME_DIR=" + k.valore);
    const auto e = Esegui({p.string()}, env, c.path);
    ASSERT_TRUE(WIFEXITED(e.stato)) << e.stato;
    EXPECT_EQ(WEXITSTATUS(e.stato), 0) << e.errore;
    std::istringstream r(Leggi(rapporto));
    std::string chiave, cwd;
    r >> chiave >> cwd;
    EXPECT_EQ(fs::path(cwd).parent_path(), k.usata ? run : tmp) << cwd;
    EXPECT_TRUE(Voci(run).empty());
    EXPECT_TRUE(Voci(tmp).empty());
    fs::remove(rapporto);
    fs::remove_all(run);
  }
}

// A name with a line break and an escape sequence, and a file that cannot be created
// (too many open files: standard input, output and error, the folder and the package
// leave none for the entry): the line stays one line, escaped, and gives the system's
// reason.
TEST_F(Unspool, INomiNelleRigheSonoProtetti) {
  const std::string nome = "a\nb\x1b[2J";  // a name may not hold '\\', which Windows takes for a folder
  const fs::path p = c / "Regalo.exe";
  Scrivi(p, Pacchetto(Stub(), {{nome, Giocatore(), ""}}), true);
  const auto e =
      Esegui({"/bin/sh", "-c", "exec 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&-; ulimit -n 5 && exec \"$1\"", "sh", p.string()},
             Ambiente("esci 0"), c.path);
  ASSERT_TRUE(WIFEXITED(e.stato)) << e.stato;
  EXPECT_NE(WEXITSTATUS(e.stato), 0);
  const std::string attesa = "Unspool: impossibile creare a\\nb\\x1b[2J in " + (c / "tmp").string() + "/~setup.t";
  EXPECT_EQ(e.errore.rfind(attesa, 0), 0u) << e.errore;
  EXPECT_EQ(e.errore.find('\n'), e.errore.size() - 1) << "one line: " << e.errore;
  EXPECT_EQ(e.errore.find('\x1b'), std::string::npos) << e.errore;
  const auto dopo = e.errore.find(": ", attesa.size());
  ASSERT_NE(dopo, std::string::npos) << e.errore;
  EXPECT_GT(e.errore.size(), dopo + 3) << "the system's reason: " << e.errore;
  EXPECT_FALSE(fs::exists(rapporto));
  EXPECT_TRUE(Voci(c / "tmp").empty());
}

// A player that writes a great deal to its standard error is never held up by the
// stub, which passes every byte on.
TEST_F(Unspool, LoStandardErrorDelGiocatorePassaSenzaBloccare) {
  const auto e = EseguiPacchetto(Pacchetto(Stub(), {{"Puzzle.exe", Giocatore(), ""}}), "rumore 2000000");
  ASSERT_TRUE(WIFEXITED(e.stato)) << e.stato;
  EXPECT_EQ(WEXITSTATUS(e.stato), 0);
  EXPECT_EQ(e.errore.size(), 2000000u);
  EXPECT_EQ(e.errore.find_first_not_of(".\n"), std::string::npos);
  EXPECT_TRUE(Voci(c / "tmp").empty());
}

// A temporary folder on a file system mounted noexec, in a namespace of the test's own.
TEST_F(Unspool, CartellaTemporaneaNoexec) {
  const fs::path p = c / "Regalo.exe";
  Scrivi(p, Pacchetto(Stub(), {{"Puzzle.exe", Giocatore(), ""}}), true);
  const fs::path nx = c / "nx";
  fs::create_directory(nx);
  const std::string script =
      "mount -t tmpfs -o noexec none \"$1\" || exit 200\n"
      "TMPDIR=\"$1\" \"$2\"; rc=$?\n"
      "ls -A \"$1\" >&2; exit $rc\n";
  const auto e = Esegui({"/usr/bin/unshare", "-rm", "/bin/sh", "-c", script, "sh", nx.string(), p.string()},
                        Ambiente("esci 0"), c.path);
  if (WIFEXITED(e.stato) && (WEXITSTATUS(e.stato) == 200 || e.errore.find("unshare:") == 0))
    GTEST_SKIP() << "no private mount namespace here: " << e.errore;
  ASSERT_TRUE(WIFEXITED(e.stato)) << e.stato;
  EXPECT_NE(WEXITSTATUS(e.stato), 0);
  EXPECT_NE(e.errore.find("impossibile avviare " + nx.string() + "/~setup.t"), std::string::npos) << e.errore;
  EXPECT_NE(e.errore.find("noexec"), std::string::npos) << e.errore;
  EXPECT_NE(e.errore.find("TMPDIR"), std::string::npos) << e.errore;
  // Only the stub's line: `ls` found nothing left in the folder.
  EXPECT_EQ(e.errore.find('\n'), e.errore.size() - 1) << e.errore;
  EXPECT_FALSE(fs::exists(rapporto));
}

TEST_F(Unspool, DuePuzzleInsiemeESegnaliInoltrati) {
  const fs::path p = c / "Regalo.exe";
  Scrivi(p, Pacchetto(Stub(), {{"Puzzle.exe", Giocatore(), ""}}), true);
  const fs::path r1 = c / "r1", r2 = c / "r2";
  const std::string tmp = "TMPDIR=" + (c / "tmp").string();
  const pid_t a =
      Avvia({p.string()}, {tmp, "XDG_RUNTIME_DIR=", "MQ_RAPPORTO=" + r1.string(), "MQ_AZIONE=attendi"}, c / "e1");
  const pid_t b =
      Avvia({p.string()}, {tmp, "XDG_RUNTIME_DIR=", "MQ_RAPPORTO=" + r2.string(), "MQ_AZIONE=attendi"}, c / "e2");
  const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!(fs::exists(r1.string() + ".pronto") && fs::exists(r2.string() + ".pronto")) &&
         std::chrono::steady_clock::now() < fine)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(Voci(c / "tmp").size(), 2u);  // each in its own folder
  ::kill(a, SIGTERM);
  ::kill(b, SIGHUP);
  const int sa = Attendi(a), sb = Attendi(b);
  ASSERT_TRUE(WIFSIGNALED(sa)) << sa;
  EXPECT_EQ(WTERMSIG(sa), SIGTERM);
  ASSERT_TRUE(WIFSIGNALED(sb)) << sb;
  EXPECT_EQ(WTERMSIG(sb), SIGHUP);
  EXPECT_TRUE(Voci(c / "tmp").empty());
}

// Waits until `f` exists, at most 20 seconds.
bool AttendiFile(const fs::path& f) {
  const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!fs::exists(f)) {
    if (std::chrono::steady_clock::now() > fine) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// True once `pid` has ended (gone, or a zombie nobody has reaped yet), within 10 seconds.
bool Finito(pid_t pid) {
  const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    const std::string stat = Leggi("/proc/" + std::to_string(pid) + "/stat");
    const auto p = stat.rfind(')');
    if (stat.empty() || (p != std::string::npos && p + 2 < stat.size() && stat[p + 2] == 'Z')) return true;
    if (std::chrono::steady_clock::now() > fine) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// No core files from the signals below, wherever the system would put them.
void NessunCore() {
  const rlimit nessuno{0, 0};
  ::setrlimit(RLIMIT_CORE, &nessuno);
}

// Every signal that would end the stub ends the player first, and the folder goes.
TEST_F(Unspool, OgniSegnaleCheChiudeLoStubChiudeIlGiocatore) {
  NessunCore();
  const fs::path p = c / "Regalo.exe";
  Scrivi(p, Pacchetto(Stub(), {{"Puzzle.exe", Giocatore(), ""}}), true);
  for (const int s : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGVTALRM, SIGRTMIN + 2}) {
    SCOPED_TRACE(strsignal(s));
    const pid_t stub = Avvia({p.string()}, Ambiente("attendi"), c / "errore.txt");
    ASSERT_TRUE(AttendiFile(rapporto.string() + ".pronto"));
    const pid_t giocatore = std::stoi(Leggi(rapporto.string() + ".pronto"));
    ::kill(stub, s);
    const int stato = Attendi(stub);
    ASSERT_TRUE(WIFSIGNALED(stato)) << stato;
    EXPECT_EQ(WTERMSIG(stato), s);
    if (!Finito(giocatore)) {
      ADD_FAILURE() << "the player is still running";
      ::kill(giocatore, SIGKILL);
    }
    EXPECT_TRUE(Voci(c / "tmp").empty());
    fs::remove(rapporto.string() + ".pronto");
  }
}

// Even a SIGKILL, which the stub cannot pass on, leaves no player running.
TEST_F(Unspool, IlGiocatoreNonSopravviveAlloStub) {
  const fs::path p = c / "Regalo.exe";
  Scrivi(p, Pacchetto(Stub(), {{"Puzzle.exe", Giocatore(), ""}}), true);
  const pid_t stub = Avvia({p.string()}, Ambiente("attendi"), c / "errore.txt");
  ASSERT_TRUE(AttendiFile(rapporto.string() + ".pronto"));
  const pid_t giocatore = std::stoi(Leggi(rapporto.string() + ".pronto"));
  ::kill(stub, SIGKILL);
  const int stato = Attendi(stub);
  ASSERT_TRUE(WIFSIGNALED(stato));
  if (!Finito(giocatore)) {
    ADD_FAILURE() << "the player is still running";
    ::kill(giocatore, SIGKILL);
  }
}

// Runs `argv` under strace with the given options; empty when strace cannot trace here.
// The environment for a traced run: LeakSanitizer, in a sanitizer build, cannot work
// under ptrace.
std::vector<std::string> Tracciato(std::vector<std::string> env) {
  env.push_back("ASAN_OPTIONS=detect_leaks=0");
  return env;
}

std::vector<std::string> SottoStrace(std::vector<std::string> opzioni, const std::vector<std::string>& argv) {
  Casa prova;
  const auto e = Esegui({"/bin/sh", "-c", "exec strace -o /dev/null /bin/true"}, {}, prova.path);
  if (!WIFEXITED(e.stato) || WEXITSTATUS(e.stato) != 0) return {};
  opzioni.insert(opzioni.begin(), {"/usr/bin/env", "strace", "-f", "-o", "/dev/null"});
  opzioni.insert(opzioni.end(), argv.begin(), argv.end());
  return opzioni;
}

// A SIGTERM that arrives just before the player starts (here: while the stub makes the
// pipes it needs to start it) is not lost: the player ends, the stub ends, nothing stays.
TEST_F(Unspool, UnSegnaleAppenaPrimaDellAvvioNonSiPerde) {
  const fs::path p = c / "Regalo.exe";
  Scrivi(p, Pacchetto(Stub(), {{"Puzzle.exe", Giocatore(), ""}}), true);
  const auto argv = SottoStrace({"-e", "trace=pipe2", "-e", "inject=pipe2:signal=SIGTERM:when=1"}, {p.string()});
  if (argv.empty()) GTEST_SKIP() << "strace cannot trace here";
  const pid_t stub = Avvia(argv, Tracciato(Ambiente("attendi")), c / "errore.txt");
  const int stato = Attendi(stub);
  ASSERT_TRUE(WIFSIGNALED(stato)) << "the stub did not end: " << stato << " " << Leggi(c / "errore.txt");
  EXPECT_EQ(WTERMSIG(stato), SIGTERM);
  if (fs::exists(rapporto.string() + ".pronto")) {
    EXPECT_TRUE(Finito(std::stoi(Leggi(rapporto.string() + ".pronto"))));
  }
  EXPECT_TRUE(Voci(c / "tmp").empty());
}

// Entries stored as they are are copied inside the kernel, and still whole where it
// refuses (copy_file_range across file systems on some kernels, sendfile on others); a
// full disk, while copying or while expanding, is said as such and leaves nothing.
TEST_F(Unspool, CopiaNelKernelOAPezziEDiscoPieno) {
  std::string foto;
  for (int i = 0; foto.size() < 300000; ++i) foto += "pixel " + std::to_string(i * 7919 % 1000) + " ";
  const fs::path p = c / "Regalo.exe";
  struct Caso {
    const char* cosa;
    std::vector<bool> compresse;
    std::vector<std::string> iniezioni;
    bool pieno;
  } casi[] = {
      {"sendfile", {}, {"inject=copy_file_range:error=EXDEV"}, false},
      {"read and write", {}, {"inject=copy_file_range:error=ENOSYS", "inject=sendfile:error=EINVAL"}, false},
      {"full while copying",
       {},
       {"inject=copy_file_range:error=ENOSPC", "inject=sendfile:error=ENOSPC", "inject=write:error=ENOSPC:when=1"},
       true},
      {"full while expanding", {true}, {"inject=write:error=ENOSPC:when=1"}, true},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.cosa);
    Scrivi(p, Pacchetto(Stub(), {{"Puzzle.exe", Giocatore(), ""}, {"matrix.jpg", foto, ""}}, k.compresse), true);
    std::vector<std::string> opzioni;
    for (const auto& i : k.iniezioni) opzioni.insert(opzioni.end(), {"-e", i});
    const auto argv = SottoStrace(opzioni, {p.string()});
    if (argv.empty()) GTEST_SKIP() << "strace cannot trace here";
    const auto e = Esegui(argv, Tracciato(Ambiente("esci 0")), c.path);
    ASSERT_TRUE(WIFEXITED(e.stato)) << e.stato;
    if (k.pieno) {
      EXPECT_NE(WEXITSTATUS(e.stato), 0);
      EXPECT_EQ(e.errore.rfind("Unspool: impossibile scrivere Puzzle.exe in " + (c / "tmp").string() + "/~setup.t", 0),
                0u)
          << e.errore;
      EXPECT_NE(e.errore.find(": No space left on device\n"), std::string::npos) << e.errore;
      EXPECT_FALSE(fs::exists(rapporto));
    } else {
      EXPECT_EQ(WEXITSTATUS(e.stato), 0) << e.errore;
      const std::string r = Leggi(rapporto);
      EXPECT_NE(r.find("\nfile Puzzle.exe " + Hash(Giocatore()) + "\nfile matrix.jpg " + Hash(foto) + "\n"),
                std::string::npos)
          << r;
      fs::remove(rapporto);
    }
    EXPECT_TRUE(Voci(c / "tmp").empty());
  }
}

// The folder is swapped for another between unpacking and starting (as another user can
// do in a world-writable folder without the sticky bit): the stub still starts the file
// it wrote, never what now lies at the folder's path, and removes nothing of the other.
TEST_F(Unspool, AvviaIlFileScrittoNonIlPercorso) {
  const fs::path p = c / "Regalo.exe";
  Scrivi(p, Pacchetto(Stub(), {{"Puzzle.exe", Giocatore(), ""}, {"matrix.gif", "GIF89a", ""}}), true);
  const auto argv = SottoStrace({"-e", "trace=pipe2", "-e", "inject=pipe2:delay_enter=1500000:when=1"}, {p.string()});
  if (argv.empty()) GTEST_SKIP() << "strace cannot trace here";
  const pid_t stub = Avvia(argv, Tracciato(Ambiente("esci 0")), c / "errore.txt");
  // The unpacking is over once the last entry is whole.
  fs::path cartella;
  const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < fine) {
    const auto voci = Voci(c / "tmp");
    std::error_code ec;
    if (voci.size() == 1 && fs::file_size(c / "tmp" / voci[0] / "matrix.gif", ec) == 6 && !ec) {
      cartella = c / "tmp" / voci[0];
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_FALSE(cartella.empty());
  const fs::path spostata = c / "spostata";
  fs::rename(cartella, spostata);
  fs::create_directory(cartella);
  const fs::path impostore = c / "impostore.txt";
  Scrivi(cartella / "Puzzle.exe", "#!/bin/sh\necho impostore > " + impostore.string() + "\n", true);
  const int stato = Attendi(stub);
  ASSERT_TRUE(WIFEXITED(stato)) << stato;
  EXPECT_EQ(WEXITSTATUS(stato), 0) << Leggi(c / "errore.txt");
  EXPECT_FALSE(fs::exists(impostore));
  std::istringstream r(Leggi(rapporto));
  std::string chiave, cwd, exe;
  r >> chiave >> cwd >> chiave >> exe;
  EXPECT_EQ(fs::path(cwd), spostata);
  EXPECT_EQ(fs::path(exe), spostata / "Puzzle.exe");
  EXPECT_TRUE(fs::is_empty(spostata));
  EXPECT_TRUE(fs::exists(cartella / "Puzzle.exe")) << "the other folder was touched";
  EXPECT_NE(Leggi(c / "errore.txt").find("Unspool: la cartella " + cartella.string()), std::string::npos);
}

// The player cannot run: the stub says why on standard error and, when a display is
// set, in a message window (here a stand-in xmessage that keeps its last argument).
class Fallimento : public Unspool {
 protected:
  fs::path bin = c / "bin", finestra = c / "finestra.txt";
  void SetUp() override {
    fs::create_directory(bin);
    Scrivi(bin / "xmessage", "#!/bin/sh\nfor a; do t=$a; done\nprintf '%s' \"$t\" > \"$MQ_FINESTRA\"\n", true);
  }
  Esito Esegui(const std::string& pacchetto, const std::string& azione, bool display = true) {
    const fs::path p = c / "Regalo.exe";
    Scrivi(p, pacchetto, true);
    auto env = Ambiente(azione);
    env.push_back("PATH=" + bin.string());
    env.push_back("MQ_FINESTRA=" + finestra.string());
    env.push_back(display ? "DISPLAY=:97" : "DISPLAY=");
    return prova::Esegui({p.string()}, env, c.path);
  }
};

// A copy of the stand-in player that names a library that does not exist: the real
// dynamic loader refuses it with status 127.
std::string GiocatoreSenzaLibreria() {
  std::string g = Giocatore();
  const std::string libc("\0libc.so.6\0", 11);
  const auto i = g.find(libc);
  if (i != std::string::npos) g.replace(i, libc.size(), std::string("\0libq.so.6\0", 11));
  return g;
}

TEST_F(Fallimento, ElencaCioCheMancaInItaliano) {
  struct Caso {
    const char* cosa;
    std::string giocatore, azione;
    int stato;
    std::vector<std::string> finestra, errore;
  } casi[] = {
      {"the loader's line, a library missing",
       Giocatore(),
       "caricatore",
       127,
       {"Impossibile avviare il puzzle.", "manca la libreria libmancante.so.6",
        "\n\nDettagli:\nerror while loading shared libraries: libmancante.so.6: cannot open shared object file"},
       {"error while loading shared libraries: libmancante.so.6",
        "Unspool: impossibile avviare " + (c / "tmp").string() + "/~setup.t", "manca la libreria libmancante.so.6"}},
      {"the loader's line, the C library too old",
       Giocatore(),
       "vecchia",
       127,
       {"Impossibile avviare il puzzle.", "libreria C di questo computer \xe8 troppo vecchia", "2.99"},
       {"version `GLIBC_2.99' not found", "Unspool: impossibile avviare ", "troppo vecchia", "2.99"}},
      {"the real loader, a library missing",
       GiocatoreSenzaLibreria(),
       "esci 0",
       127,
       {"Impossibile avviare il puzzle.", "manca la libreria libq.so.6"},
       {"libq.so.6: cannot open shared object file", "Unspool: impossibile avviare ", "manca la libreria libq.so.6"}},
      {"not a program",
       "questo non \xc3\xa8 un programma",
       "esci 0",
       1,
       {"Impossibile avviare il puzzle.", "non \xe8 un programma"},
       {"Unspool: impossibile avviare " + (c / "tmp").string() + "/~setup.t"}},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.cosa);
    for (const bool display : {true, false}) {
      const auto e = Esegui(Pacchetto(Stub(), {{"Puzzle.exe", k.giocatore, ""}}), k.azione, display);
      ASSERT_TRUE(WIFEXITED(e.stato)) << e.stato;
      EXPECT_EQ(WEXITSTATUS(e.stato), k.stato) << e.errore;
      for (const auto& t : k.errore) EXPECT_NE(e.errore.find(t), std::string::npos) << t << "\n" << e.errore;
      EXPECT_EQ(e.errore.find("Unspool: "), e.errore.rfind("Unspool: ")) << "one line of the stub's: " << e.errore;
      EXPECT_TRUE(Voci(c / "tmp").empty());
      if (!display) {
        EXPECT_FALSE(fs::exists(finestra)) << "a window without a display";
        continue;
      }
      const std::string f = Leggi(finestra);  // Latin-1, as xmessage draws it
      for (const auto& t : k.finestra) EXPECT_NE(f.find(t), std::string::npos) << t << "\n" << f;
      fs::remove(finestra);
    }
  }
}

// zenity comes first, then kdialog, then xmessage; each is asked for an error window
// with the whole text as one argument.
TEST_F(Fallimento, SceglieLaFinestraCheTrova) {
  const std::string registra = "#!/bin/sh\nfor a; do printf '[%s]' \"$a\"; done > \"$MQ_FINESTRA\"\n";
  Scrivi(bin / "kdialog", registra, true);
  auto e = Esegui(Pacchetto(Stub(), {{"Puzzle.exe", Giocatore(), ""}}), "caricatore");
  EXPECT_EQ(WEXITSTATUS(e.stato), 127) << e.errore;
  std::string f = Leggi(finestra);
  EXPECT_EQ(f.rfind("[--title][Mosaiquarium][--error][Impossibile avviare il puzzle.\n\n", 0), 0u) << f;
  EXPECT_NE(f.find("libmancante.so.6: cannot open shared object file: No such file or directory]"), std::string::npos)
      << f;
  Scrivi(bin / "zenity", registra, true);
  e = Esegui(Pacchetto(Stub(), {{"Puzzle.exe", "not a program", ""}}), "esci 0");
  EXPECT_EQ(WEXITSTATUS(e.stato), 1) << e.errore;
  f = Leggi(finestra);
  EXPECT_EQ(f.rfind("[--error][--title=Mosaiquarium][--text][Impossibile avviare il puzzle.\n\n", 0), 0u) << f;
  EXPECT_NE(f.find("non \xc3\xa8 un programma"), std::string::npos) << f;
  EXPECT_TRUE(Voci(c / "tmp").empty());
}

// The stub heads every gift, so it must run wherever Linux runs: it is linked
// statically (or, failing that, needs no C library version above 2.17). And small.
TEST(Stub, ESenzaDipendenzeEPiccolo) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "a sanitizer build makes the stub with its run-time libraries";
#endif
  Casa c;
  const auto testate = Esegui({"/bin/sh", "-c", std::string("readelf -lW '") + MQ_STUB + "' >&2"}, {}, c.path);
  ASSERT_EQ(testate.stato, 0) << testate.errore;
  if (testate.errore.find("INTERP") == std::string::npos) {
    const auto dinamica = Esegui({"/bin/sh", "-c", std::string("readelf -dW '") + MQ_STUB + "' >&2"}, {}, c.path);
    EXPECT_EQ(dinamica.errore.find("(NEEDED)"), std::string::npos) << dinamica.errore;
  } else {
    const auto simboli = Esegui({"/bin/sh", "-c", std::string("objdump -T '") + MQ_STUB + "' >&2"}, {}, c.path);
    ASSERT_EQ(simboli.stato, 0) << simboli.errore;
    for (std::size_t i = 0; (i = simboli.errore.find("GLIBC_", i)) != std::string::npos; ++i) {
      int maggiore = 0, minore = 0;
      std::sscanf(simboli.errore.c_str() + i, "GLIBC_%d.%d", &maggiore, &minore);
      EXPECT_TRUE(maggiore < 2 || (maggiore == 2 && minore <= 17)) << simboli.errore.substr(i, 12);
    }
  }
  EXPECT_LT(fs::file_size(MQ_STUB), 80u * 1024) << "the stub grew";
}

}  // namespace

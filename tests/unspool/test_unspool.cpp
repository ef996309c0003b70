// Unspool run as a process: unpacking into a private folder, starting the first entry,
// passing on its end, refusing damaged packages, and leaving TMPDIR empty every time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "Processo.h"

namespace {

using namespace prova;

const std::string& Stub() {
  static const std::string s = LeggiTesto(MQ_STUB);
  return s;
}
const std::string& Giocatore() {
  static const std::string g = LeggiTesto(MQ_FINTO_GIOCATORE);
  return g;
}

std::string Hash(const std::string& dati) {
  unsigned long h = 1469598103u;
  for (unsigned char c : dati) h = (h ^ c) * 16777619u;
  return std::to_string(dati.size()) + " " + std::to_string(h);
}

class Unspool : public ::testing::Test {
 protected:
  Cartella c;
  fs::path rapporto = c.radice / "rapporto.txt";

  std::vector<std::string> Ambiente(const std::string& azione) const {
    return {"TMPDIR=" + c.tmp.string(), "MQ_RAPPORTO=" + rapporto.string(), "MQ_AZIONE=" + azione};
  }
  // Writes the package as an executable file and runs it.
  Esito EseguiPacchetto(const std::string& pacchetto, const std::string& azione) {
    const fs::path p = c.radice / "Regalo.exe";
    ScriviTesto(p, pacchetto, true);
    return Esegui({p.string()}, Ambiente(azione), c.radice);
  }
};

TEST_F(Unspool, SpacchettaAvviaEPassaLoStatoDelGiocatore) {
  const std::string otto(8000, 'a'), ottoUno = std::string(8000, 'b') + "c";
  const std::vector<Voce> voci = {{"Puzzle.exe", Giocatore(), ""},
                                  {"abcdefghijkl", ottoUno, ""},
                                  {"matrix.JPG", otto, ""},
                                  {"vuota", "", ""}};
  for (const int stato : {0, 7}) {
    const auto e = EseguiPacchetto(Pacchetto(Stub(), voci), "esci " + std::to_string(stato));
    ASSERT_TRUE(WIFEXITED(e.stato)) << e.stato;
    EXPECT_EQ(WEXITSTATUS(e.stato), stato);
    EXPECT_EQ(e.errore, "");
    EXPECT_TRUE(c.InTmp().empty());

    std::istringstream r(LeggiTesto(rapporto));
    std::string chiave, cwd, exe;
    r >> chiave >> cwd >> chiave >> exe;
    const fs::path cartella = fs::path(cwd);
    EXPECT_EQ(cartella.parent_path(), c.tmp);
    EXPECT_EQ(cartella.filename().string().rfind("~setup.t", 0), 0u) << cwd;
    EXPECT_EQ(fs::path(exe), cartella / "Puzzle.exe");
    std::string resto((std::istreambuf_iterator<char>(r)), std::istreambuf_iterator<char>());
    EXPECT_EQ(resto, "\nfile Puzzle.exe " + Hash(Giocatore()) + "\nfile abcdefghijkl " + Hash(ottoUno) +
                         "\nfile matrix.JPG " + Hash(otto) + "\nfile vuota " + Hash("") + "\n");
    fs::remove(rapporto);
  }
}

TEST_F(Unspool, ConUnPercorsoSpacchettaQuelPacchetto) {
  const fs::path altro = c.radice / "altro.pkg";  // not executable, not the stub's own file
  ScriviTesto(altro, Pacchetto(Stub(), {{"Puzzle.exe", Giocatore(), ""}, {"matrix.gif", "GIF89a", ""}}));
  const auto e = Esegui({MQ_STUB, altro.string()}, Ambiente("esci 3"), c.radice);
  ASSERT_TRUE(WIFEXITED(e.stato));
  EXPECT_EQ(WEXITSTATUS(e.stato), 3);
  EXPECT_NE(LeggiTesto(rapporto).find("file matrix.gif " + Hash("GIF89a")), std::string::npos);
  EXPECT_TRUE(c.InTmp().empty());
}

TEST_F(Unspool, UnGiocatoreCheCadeFaCadereLoStubDopoLaPulizia) {
  const auto e = EseguiPacchetto(Pacchetto(Stub(), {{"Puzzle.exe", Giocatore(), ""}}), "abort");
  ASSERT_TRUE(WIFSIGNALED(e.stato)) << e.stato;
  EXPECT_EQ(WTERMSIG(e.stato), SIGABRT);
  EXPECT_TRUE(fs::exists(rapporto));
  EXPECT_TRUE(c.InTmp().empty());
}

TEST_F(Unspool, PacchettiDifettosiNonAvvianoNullaEPulisconoTutto) {
  const Voce g{"Puzzle.exe", Giocatore(), ""};
  struct Caso {
    const char* cosa;
    std::string pacchetto;
    const char* messaggio;
  } casi[] = {
      {"cut in the last data", Pacchetto(Stub(), {g, {"matrix.jpg", "12345", ""}}).substr(0, Stub().size() + 20 + Giocatore().size() + 23),
       "cut short inside an entry's data"},
      {"cut in a header", Pacchetto(Stub(), {g}) + "matrix.jpg", "cut short inside an entry header"},
      {"repeated name", Pacchetto(Stub(), {g, {"m", "1", ""}, {"m", "2", ""}}), "same name"},
      {"escaping name", Pacchetto(Stub(), {g, {"x", "evil", "../evil    4       "}}), "unusable name"},
      {"slash in name", Pacchetto(Stub(), {g, {"x", "evil", "a/b         4       "}}), "unusable name"},
      {"dot name", Pacchetto(Stub(), {g, {"x", "", ".           0       "}}), "unusable name"},
      {"signed length", Pacchetto(Stub(), {g, {"x", "ab", "m           +2      "}}), "malformed length"},
      {"length not a number", Pacchetto(Stub(), {g, {"x", "ab", "m           2x      "}}), "malformed length"},
      {"length past the end", Pacchetto(Stub(), {g, {"x", "ab", "m           99999999"}}), "cut short"},
      {"no entries", Stub(), "no puzzle inside"},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.cosa);
    const auto e = EseguiPacchetto(k.pacchetto, "esci 0");
    ASSERT_TRUE(WIFEXITED(e.stato)) << e.stato;
    EXPECT_NE(WEXITSTATUS(e.stato), 0);
    EXPECT_EQ(e.errore.rfind("Unspool: ", 0), 0u) << e.errore;
    EXPECT_NE(e.errore.find(k.messaggio), std::string::npos) << e.errore;
    EXPECT_EQ(e.errore.find('\n'), e.errore.size() - 1) << "one line: " << e.errore;
    EXPECT_FALSE(fs::exists(rapporto)) << "the player was started";
    EXPECT_TRUE(c.InTmp().empty());
    EXPECT_FALSE(fs::exists(c.radice / "evil"));
  }
}

TEST_F(Unspool, UnaPrimaVoceNonEseguibileELaPulizia) {
  const auto e = EseguiPacchetto(Pacchetto(Stub(), {{"Puzzle.exe", "this is not a program", ""}}), "esci 0");
  ASSERT_TRUE(WIFEXITED(e.stato));
  EXPECT_NE(WEXITSTATUS(e.stato), 0);
  EXPECT_NE(e.errore.find("cannot start " + c.tmp.string() + "/~setup.t"), std::string::npos) << e.errore;
  EXPECT_NE(e.errore.find("TMPDIR"), std::string::npos) << e.errore;
  EXPECT_TRUE(c.InTmp().empty());
}

// A temporary folder on a file system mounted noexec, in a namespace of the test's own.
TEST_F(Unspool, CartellaTemporaneaNoexec) {
  const fs::path p = c.radice / "Regalo.exe";
  ScriviTesto(p, Pacchetto(Stub(), {{"Puzzle.exe", Giocatore(), ""}}), true);
  const fs::path nx = c.radice / "nx";
  fs::create_directory(nx);
  const std::string script =
      "mount -t tmpfs -o noexec none \"$1\" || exit 200\n"
      "TMPDIR=\"$1\" \"$2\"; rc=$?\n"
      "ls -A \"$1\" >&2; exit $rc\n";
  const auto e = Esegui({"/usr/bin/unshare", "-rm", "/bin/sh", "-c", script, "sh", nx.string(), p.string()},
                        Ambiente("esci 0"), c.radice);
  if (WIFEXITED(e.stato) && (WEXITSTATUS(e.stato) == 200 || e.errore.find("unshare:") == 0))
    GTEST_SKIP() << "no private mount namespace here: " << e.errore;
  ASSERT_TRUE(WIFEXITED(e.stato)) << e.stato;
  EXPECT_NE(WEXITSTATUS(e.stato), 0);
  EXPECT_NE(e.errore.find("cannot start " + nx.string() + "/~setup.t"), std::string::npos) << e.errore;
  EXPECT_NE(e.errore.find("noexec"), std::string::npos) << e.errore;
  EXPECT_NE(e.errore.find("TMPDIR"), std::string::npos) << e.errore;
  // Only the stub's line: `ls` found nothing left in the folder.
  EXPECT_EQ(e.errore.find('\n'), e.errore.size() - 1) << e.errore;
  EXPECT_FALSE(fs::exists(rapporto));
}

TEST_F(Unspool, DuePuzzleInsiemeESegnaliInoltrati) {
  const fs::path p = c.radice / "Regalo.exe";
  ScriviTesto(p, Pacchetto(Stub(), {{"Puzzle.exe", Giocatore(), ""}}), true);
  const fs::path r1 = c.radice / "r1", r2 = c.radice / "r2";
  const std::string tmp = "TMPDIR=" + c.tmp.string();
  const pid_t a = Avvia({p.string()}, {tmp, "MQ_RAPPORTO=" + r1.string(), "MQ_AZIONE=attendi"}, c.radice / "e1");
  const pid_t b = Avvia({p.string()}, {tmp, "MQ_RAPPORTO=" + r2.string(), "MQ_AZIONE=attendi"}, c.radice / "e2");
  const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!(fs::exists(r1.string() + ".pronto") && fs::exists(r2.string() + ".pronto")) &&
         std::chrono::steady_clock::now() < fine)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(c.InTmp().size(), 2u);  // each in its own folder
  ::kill(a, SIGTERM);
  ::kill(b, SIGHUP);
  const int sa = Attendi(a), sb = Attendi(b);
  ASSERT_TRUE(WIFSIGNALED(sa)) << sa;
  EXPECT_EQ(WTERMSIG(sa), SIGTERM);
  ASSERT_TRUE(WIFSIGNALED(sb)) << sb;
  EXPECT_EQ(WTERMSIG(sb), SIGHUP);
  EXPECT_TRUE(c.InTmp().empty());
}

}  // namespace

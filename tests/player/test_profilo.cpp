// The private-profile file: reading with defaults, and writes that change one line only.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "Cartella.h"
#include "ProfiloPrivato.h"

namespace {

using prova::Casa;
using prova::Leggi;
using prova::Scrivi;

// Mixed on purpose: CRLF endings, a comment, a header with inner blanks in lower case, a key with
// blanks around '=', a quoted value, and sections before and after the one under test. Several
// tests also use it as the content that must survive a failed write.
const std::string kFileMisto =
    "; records\r\n"
    "[Altro]\r\n"
    "0=non questo\r\n"
    "\r\n"
    "[ immagine ]\r\n"
    "  0 =  Anna      95\r\n"
    "2=\"  Zeno     12\"\r\n"
    "\r\n"
    "[Coda]\r\n"
    "x=y\r\n";

TEST(Profilo, LetturaTrovaSezioneEChiaveSenzaBadareAMaiuscoleESpazi) {
  Casa c;
  const std::string f = c / "r.sco";
  Scrivi(f, kFileMisto);
  struct Caso {
    const char* sezione;
    const char* chiave;
    std::string atteso;
  } casi[] = {
      {"Immagine", "0", "Anna      95"},
      {"IMMAGINE", "0", "Anna      95"},
      {"Immagine", "2", "  Zeno     12"},  // quotes keep the outer blanks
      {"Immagine", "1", "0"},              // missing key
      {"Manca", "0", "0"},                 // missing section
      {"Altro", "0", "non questo"},
      {"Coda", "X", "y"},
  };
  // The fourth argument is what comes back when the section or key is missing.
  for (const Caso& k : casi)
    EXPECT_EQ(mq::LeggiProfilo(f, k.sezione, k.chiave, "0"), k.atteso) << k.sezione << "/" << k.chiave;
  // A byte-order mark before the first section hides nothing.
  Scrivi(f, "\xEF\xBB\xBF[Immagine]\r\n0=Anna      95\r\n");
  EXPECT_EQ(mq::LeggiProfilo(f, "Immagine", "0", "0"), "Anna      95");
  EXPECT_EQ(mq::LeggiProfilo(c / "manca.sco", "Immagine", "0", "0"), "0");
  // A path that names a folder reads as missing, just like a file that is not there.
  EXPECT_EQ(mq::LeggiProfilo(c.path, "Immagine", "0", "0"), "0");  // a folder, not a file
}

TEST(Profilo, ScritturaCambiaSoloLaRigaDellaChiave) {
  struct Caso {
    const char* nome;
    std::string prima;
    const char* chiave;
    std::string dopo;
  } casi[] = {
      {"sostituisce, CRLF e resto intatti", kFileMisto, "0",
       "; records\r\n[Altro]\r\n0=non questo\r\n\r\n[ immagine ]\r\n0=Bea       7\r\n"
       "2=\"  Zeno     12\"\r\n\r\n[Coda]\r\nx=y\r\n"},
      {"chiave nuova dopo l'ultima della sezione", kFileMisto, "1",
       "; records\r\n[Altro]\r\n0=non questo\r\n\r\n[ immagine ]\r\n  0 =  Anna      95\r\n"
       "2=\"  Zeno     12\"\r\n1=Bea       7\r\n\r\n[Coda]\r\nx=y\r\n"},
      {"sezione nuova in coda, LF", "[Altro]\na=b", "2", "[Altro]\na=b\n[Immagine]\n2=Bea       7\n"},
      {"file vuoto", "", "0", "[Immagine]\n0=Bea       7\n"},
      {"sezione in fondo senza a capo finale", "[Immagine]\n0=x", "1", "[Immagine]\n0=x\n1=Bea       7"},
      {"intestazione senza a capo finale", "[Immagine]", "1", "[Immagine]\n1=Bea       7"},
      {"BOM conservato, chiave sostituita", "\xEF\xBB\xBF[Immagine]\r\n0=x\r\n", "0",
       "\xEF\xBB\xBF[Immagine]\r\n0=Bea       7\r\n"},
      {"BOM conservato, chiave nuova", "\xEF\xBB\xBF[Immagine]\n0=x\n", "2",
       "\xEF\xBB\xBF[Immagine]\n0=x\n2=Bea       7\n"},
      {"solo il BOM", "\xEF\xBB\xBF", "0", "\xEF\xBB\xBF[Immagine]\n0=Bea       7\n"},
      {"solo la prima sezione omonima", "[Immagine]\n0=x\n[Immagine]\n1=y\n", "1",
       "[Immagine]\n0=x\n1=Bea       7\n[Immagine]\n1=y\n"},
  };
  // ProfiloConChiave works on text alone. A replaced line is rewritten as key=value without the
  // old blanks, and new lines follow the file's own ending, CRLF or LF. A new key goes after the
  // section's last key, before its blank line, and a missing section is added at the end. A file
  // with no final line break gets none, and only the first section of that name changes.
  for (const Caso& k : casi)
    EXPECT_EQ(mq::ProfiloConChiave(k.prima, "Immagine", k.chiave, "Bea       7"), k.dopo) << k.nome;
}

TEST(Profilo, ScritturaSuDiscoCreaSostituisceEConservaIlResto) {
  Casa c;
  const std::string f = c / "r.sco";
  // With no file yet, the write creates one with LF endings.
  ASSERT_TRUE(mq::ScriviProfilo(f, "Immagine", "1", "Anna      95"));  // creates the file
  EXPECT_EQ(Leggi(f), "[Immagine]\n1=Anna      95\n");
  Scrivi(f, kFileMisto);
  ASSERT_TRUE(mq::ScriviProfilo(f, "Immagine", "0", "Bea       7"));
  EXPECT_EQ(mq::LeggiProfilo(f, "Immagine", "0", "0"), "Bea       7");
  EXPECT_EQ(mq::LeggiProfilo(f, "Altro", "0", "0"), "non questo");
  EXPECT_EQ(mq::LeggiProfilo(f, "Immagine", "2", "0"), "  Zeno     12");
  // Outer blanks survive a round trip.
  ASSERT_TRUE(mq::ScriviProfilo(f, "Immagine", "1", " Lia      30"));
  EXPECT_EQ(mq::LeggiProfilo(f, "Immagine", "1", "0"), " Lia      30");
  // Names starting with "r.sco." count one, the lock checked next, so no temporary file was left
  // behind.
  EXPECT_EQ(prova::Voci(c.path, "r.sco.").size(), 1u) << "no temporary left beside it";
  EXPECT_EQ(prova::Voci(c.path, "r.sco.lock").size(), 1u) << "only the writers' lock";
}

TEST(Profilo, ScritturaFallitaLasciaIlVecchioFileERiportaLErrore) {
  Casa c;
  // A missing folder fails with ENOENT and comes with a text for the user.
  const mq::Esito manca = mq::ScriviProfilo(c / "manca/r.sco", "Immagine", "0", "A 1");
  EXPECT_EQ(manca.codice(), ENOENT);
  EXPECT_FALSE(manca.testo().empty());

  // Everything after this relies on permissions, which root passes.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  const std::string cartella = c / "chiusa";
  mkdir(cartella.c_str(), 0700);
  const std::string f = cartella + "/r.sco";
  Scrivi(f, kFileMisto);
  // Only the folder loses write permission and the file stays writable, yet the write must fail
  // with EACCES and leave the content unchanged. Permission is given back right after the call.
  chmod(cartella.c_str(), 0500);
  const mq::Esito esito = mq::ScriviProfilo(f, "Immagine", "0", "Bea       7");
  chmod(cartella.c_str(), 0700);
  EXPECT_EQ(esito.codice(), EACCES);
  EXPECT_EQ(Leggi(f), kFileMisto);

  chmod(f.c_str(), 0);  // a file that cannot be read is not replaced by a one-key file
  EXPECT_EQ(mq::ScriviProfilo(f, "Immagine", "0", "Bea       7").codice(), EACCES);
  // Readable again so its content can be compared.
  chmod(f.c_str(), 0600);
  EXPECT_EQ(Leggi(f), kFileMisto);
}

TEST(Profilo, ScritturaAttraversoUnCollegamentoSimbolico) {
  Casa c;
  mkdir((c / "vera").c_str(), 0700);
  struct Caso {
    const char* nome;
    const char* collegamento;  // what the link holds
    const char* bersaglio;     // the file that must receive the write
    bool esiste;
  } casi[] = {
      {"assoluto", nullptr, "vera/r.sco", true},
      {"relativo", "vera/r.sco", "vera/r.sco", true},
      {"bersaglio ancora da creare", "vera/nuovo.sco", "vera/nuovo.sco", false},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    const std::string bersaglio = c / k.bersaglio, link = c / "link.sco";
    unlink(link.c_str());
    if (k.esiste) Scrivi(bersaglio, "[Immagine]\n0=Anna      95\n");
    // A null collegamento means the link holds the target's absolute path; a relative one is
    // resolved from the link's own folder.
    ASSERT_EQ(symlink(k.collegamento ? k.collegamento : bersaglio.c_str(), link.c_str()), 0);
    ASSERT_TRUE(mq::ScriviProfilo(link, "Immagine", "1", "Bea       7"));
    struct stat st {};
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    // The write reached the target, not the link itself.
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
    // A target created by the write starts with just the section header.
    EXPECT_EQ(Leggi(bersaglio),
              std::string(k.esiste ? "[Immagine]\n0=Anna      95\n" : "[Immagine]\n") + "1=Bea       7\n");
  }
}

TEST(Profilo, FileDiSolaLetturaRifiutatoAncheDaRoot) {
  Casa c;
  const std::string f = c / "r.sco";
  Scrivi(f, kFileMisto);
  chmod(f.c_str(), 0444);
  // Root ignores file modes, so this EACCES holds for every user: the read-only mode alone refuses
  // the write.
  const mq::Esito esito = mq::ScriviProfilo(f, "Immagine", "0", "Bea       7");
  EXPECT_EQ(esito.codice(), EACCES);
  EXPECT_FALSE(esito.testo().empty());
  EXPECT_EQ(Leggi(f), kFileMisto);
  struct stat st {};
  ASSERT_EQ(stat(f.c_str(), &st), 0);
  // The mode is left as it was.
  EXPECT_EQ(st.st_mode & 07777, 0444u);
}

TEST(Profilo, FileTroppoGrandeIlleggibileEMaiRiscritto) {
  Casa c;
  const std::string f = c / "r.sco";
  // Just within the limit: nothing but blank lines before the section, all read through.
  std::string vuote(mq::kMassimoProfilo - 64, '\n');
  // The section and its key line take 26 bytes, so the file is kMassimoProfilo − 38 bytes.
  Scrivi(f, vuote + "[Immagine]\n0=Anna      95\n");
  EXPECT_EQ(mq::LeggiProfilo(f, "Immagine", "0", "0"), "Anna      95");
  // Past it: reads as missing, and a write fails without touching it.
  vuote.assign(mq::kMassimoProfilo + 1, '\n');
  const std::string grande = vuote + "[Immagine]\n0=Anna      95\n";
  Scrivi(f, grande);
  EXPECT_EQ(mq::LeggiProfilo(f, "Immagine", "0", "0"), "0");
  // The write refuses with EFBIG rather than rewrite a file it could not read.
  EXPECT_EQ(mq::ScriviProfilo(f, "Immagine", "1", "Bea       7").codice(), EFBIG);
  // EXPECT_TRUE rather than EXPECT_EQ, so a failure does not print two strings of this size.
  EXPECT_TRUE(Leggi(f) == grande);
}

// What is not a regular file is never read nor replaced, and never waited on: a named pipe
// without a writer would hold an open for reading forever (the alarm ends a test that hangs).
TEST(Profilo, CioCheNonEUnFileOrdinarioNonSiLeggeNeSiSostituisce) {
  Casa c;
  const std::string tubo = c / "tubo.sco", nulla = c / "nulla.sco";
  // A named pipe and a link to the /dev/null character device: neither is a regular file.
  ASSERT_EQ(mkfifo(tubo.c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/null", nulla.c_str()), 0);
  // If a call blocks, SIGALRM ends the whole test process after 20 seconds; alarm(0) cancels it
  // once both paths are through.
  alarm(20);
  for (const std::string& f : {tubo, nulla}) {
    SCOPED_TRACE(f);
    EXPECT_EQ(mq::LeggiProfilo(f, "Immagine", "0", "0"), "0");
    const mq::Esito e = mq::ScriviProfilo(f, "Immagine", "0", "Bea       7");
    EXPECT_EQ(e.codice(), EINVAL);
    EXPECT_NE(e.testo().find("non è un file ordinario"), std::string::npos) << e.testo();
  }
  alarm(0);
  struct stat st {};
  // Both keep their kind: the pipe is still a pipe and the link still a link.
  EXPECT_TRUE(stat(tubo.c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
  EXPECT_TRUE(lstat(nulla.c_str(), &st) == 0 && S_ISLNK(st.st_mode));
}

// Two programs that each add their own keys at the same time: every key of both must be there.
TEST(Profilo, DueScrittoriInsiemeNonPerdonoNulla) {
  Casa c;
  const std::string f = c / "r.sco";
  // One child writes keys "a0" to "a59" and the other "b0" to "b59", so all 120 keys are distinct.
  constexpr int kScritture = 60;
  pid_t figli[2];
  for (int p = 0; p < 2; ++p) {
    figli[p] = fork();
    ASSERT_GE(figli[p], 0);
    if (figli[p] == 0) {
      int errori = 0;
      for (int i = 0; i < kScritture; ++i)
        if (!mq::ScriviProfilo(f, "Immagine", std::string(1, char('a' + p)) + std::to_string(i), "x 1")) ++errori;
      // _exit leaves the child without running gtest's exit handlers; the exit status tells
      // whether every write succeeded.
      _exit(errori == 0 ? 0 : 1);
    }
  }
  for (pid_t figlio : figli) {
    int stato = 0;
    ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
    EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
  }
  int perse = 0;
  for (int p = 0; p < 2; ++p)
    for (int i = 0; i < kScritture; ++i)
      if (mq::LeggiProfilo(f, "Immagine", std::string(1, char('a' + p)) + std::to_string(i), "0") == "0") ++perse;
  EXPECT_EQ(perse, 0);
}

}  // namespace

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Fixture.h"
#include "Pacchetto.h"
#include "PuzzleBas.h"
#include "Scrittore.h"

namespace {

using namespace mqtest;

class Scrittore : public ::testing::Test {
 protected:
  void SetUp() override {
    radice = CartellaNuova();
    temp = radice / "tmp";
    uscita = radice / "out";
    fs::create_directories(temp);
    fs::create_directories(uscita);
    programma = FaiProgramma(radice);
  }
  void TearDown() override {
    fs::permissions(uscita, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(radice);
  }

  mq::Richiesta Richiesta(const fs::path& immagine, const std::string& nome = "Mare") {
    return {immagine.string(), (uscita / nome).string(), temp.string() + "/", programma.dove};
  }

  std::vector<unsigned char> Atteso(const std::string& nome, const std::vector<unsigned char>& immagine) {
    std::vector<unsigned char> v = programma.carico;
    mq::Intestazione h{};
    mq::ScriviIntestazione(nome, immagine.size(), h);
    v.insert(v.end(), h.begin(), h.end());
    v.insert(v.end(), immagine.begin(), immagine.end());
    return v;
  }

  static std::size_t Voci(const fs::path& d) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(d), fs::directory_iterator()));
  }

  fs::path radice, temp, uscita;
  Programma programma;
};

TEST_F(Scrittore, WritesPayloadHeaderAndPictureAndReplacesAnOldPuzzle) {
  const auto foto = Foto(30000, 3);
  Scrivi(radice / "Mare.JPG", foto);
  Scrivi(uscita / "Mare", Bytes(10, 9));  // an earlier puzzle of the same name

  std::vector<mq::Fase> fasi;
  bool preparato = false;
  const mq::Esito e = mq::CreaPuzzle(
      Richiesta(radice / "Mare.JPG"), [&](mq::Fase f) { fasi.push_back(f); }, preparato);
  ASSERT_TRUE(e) << e.testo;
  EXPECT_TRUE(preparato);
  EXPECT_EQ((std::vector<mq::Fase>{mq::Fase::Preparato, mq::Fase::Copiato, mq::Fase::Carico, mq::Fase::Accodato}),
            fasi);

  const auto scritto = Leggi(uscita / "Mare");
  EXPECT_EQ(scritto.size(), programma.carico.size() + 20 + 30000);
  EXPECT_EQ(scritto.size(), mq::GrandezzaPuzzle(programma.carico.size(), (radice / "Mare.JPG").string()));
  EXPECT_TRUE(scritto == Atteso("matrix.JPG", foto));
  EXPECT_EQ(std::string(scritto.begin() + static_cast<long>(programma.carico.size()),
                        scritto.begin() + static_cast<long>(programma.carico.size()) + 20),
            "matrix.JPG  30000   ");
  EXPECT_NE(fs::status(uscita / "Mare").permissions() & fs::perms::owner_exec, fs::perms::none);
  EXPECT_EQ(Voci(uscita), 1u);  // no temporary file left beside it
  EXPECT_EQ(Voci(temp), 0u);    // the copy and its folder are gone
}

TEST_F(Scrittore, SizeTextGroupsThousands) {
  const auto foto = Bytes(30000, 3);
  Scrivi(radice / "Mare.JPG", foto);
  const auto n = mq::GrandezzaPuzzle(166724, (radice / "Mare.JPG").string());
  EXPECT_EQ(mq::TestoGrandezza(n, ","), "196,744 Bytes");
  EXPECT_EQ(mq::TestoGrandezza(n, "."), "196.744 Bytes");
  EXPECT_EQ(mq::TestoGrandezza(0, ","), "0 Bytes");
  EXPECT_EQ(mq::TestoGrandezza(999, ","), "999 Bytes");
  EXPECT_EQ(mq::TestoGrandezza(12345678, "."), "12.345.678 Bytes");
  // An unreadable picture counts as 0 bytes.
  EXPECT_EQ(mq::GrandezzaPuzzle(166724, (radice / "manca.jpg").string()), 166744u);
  // The tests run in the C locale, which has no separator of its own.
  EXPECT_EQ(mq::SeparatoreMigliaia(), ",");
}

TEST_F(Scrittore, AppendsInPiecesOfAtMost8000Bytes) {
  const struct {
    std::size_t n;
    std::vector<std::size_t> pezzi;
  } casi[] = {{20000, {8000, 8000, 4000}}, {8000, {8000}}, {8001, {8000, 1}}, {0, {}}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.n);
    const auto sorgente = radice / "Ritratto.gif";
    Scrivi(sorgente, Bytes(c.n, 5));
    const auto dest = uscita / "p";
    const int fd = open(dest.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "abc", 3), 3);
    std::vector<std::size_t> pezzi;
    const mq::Esito e = mq::InserisciFile(fd, sorgente.string(), [&](std::size_t k) { pezzi.push_back(k); });
    close(fd);
    ASSERT_TRUE(e) << e.testo;
    EXPECT_EQ(pezzi, c.pezzi);
    const auto v = Leggi(dest);
    ASSERT_EQ(v.size(), 3 + 20 + c.n);
    const std::string h(v.begin() + 3, v.begin() + 23);
    EXPECT_EQ(h.substr(0, 12), "Ritratto.gif");
    EXPECT_EQ(h.substr(12), (std::to_string(c.n) + "        ").substr(0, 8));
  }
}

TEST_F(Scrittore, CopyIsNamedMatrixWithThePicturesExtensionInAPrivateFolder) {
  Scrivi(radice / "Ritratto.gif", Bytes(100, 1));
  // A link planted where a shared folder would put the copy is never followed.
  Scrivi(radice / "vittima", Bytes(5, 2));
  fs::create_symlink(radice / "vittima", temp / "matrix.gif");
  std::string copia;
  const mq::Esito e = mq::CopiaImmagine((radice / "Ritratto.gif").string(), temp.string() + "/", copia);
  ASSERT_TRUE(e) << e.testo;
  EXPECT_EQ(mq::EstraiNomeFile(copia), "matrix.gif");
  EXPECT_NE(fs::path(copia).parent_path(), temp);
  EXPECT_EQ(fs::status(fs::path(copia).parent_path()).permissions() & fs::perms::group_all, fs::perms::none);
  EXPECT_EQ(Leggi(copia), Bytes(100, 1));
  EXPECT_EQ(Leggi(radice / "vittima"), Bytes(5, 2));
  mq::RimuoviCopia(copia);
  EXPECT_FALSE(fs::exists(fs::path(copia).parent_path()));
}

TEST_F(Scrittore, FailuresReportTheirStepAndLeaveNothingBehind) {
  Scrivi(radice / "Mare.jpg", Foto(3000, 3));
  const auto vecchio = Bytes(10, 9);

  struct Caso {
    const char* nome;
    std::function<mq::Richiesta()> prepara;
    const char* inizio;  // the message starts so
    const char* titolo;
    bool preparato;
  };
  const Caso casi[] = {
      {"missing picture", [&] { return Richiesta(radice / "manca.jpg"); }, "Impossibile leggere ", "Mosaiquarium",
       true},
      {"no payload written by the build",
       [&] {
         auto r = Richiesta(radice / "Mare.jpg");
         r.carico.inizio.reset();
         return r;
       },
       "Impossibile creare ", "Mosaiquarium", true},
      {"payload does not match the file",
       [&] {
         auto r = Richiesta(radice / "Mare.jpg");
         r.carico.lunghezza = *r.carico.lunghezza - 1;
         return r;
       },
       "Impossibile creare ", "Mosaiquarium", true},
      {"wizard file missing",
       [&] {
         auto r = Richiesta(radice / "Mare.jpg");
         r.carico.file = (radice / "nessuno").string();
         return r;
       },
       "Impossibile creare ", "Mosaiquarium", true},
      {"no temporary folder",
       [&] {
         auto r = Richiesta(radice / "Mare.jpg");
         r.cartellaTemp = "";
         return r;
       },
       "Impossibile creare ", "Mosaiquarium", true},
      {"puzzle name is a folder",
       [&] {
         fs::create_directories(uscita / "Cartella.exe");
         return Richiesta(radice / "Mare.jpg", "Cartella.exe");
       },
       "Impossibile creare ", "Mosaiquarium", false},
      {"no folder for the puzzle", [&] { return Richiesta(radice / "Mare.jpg", "manca/Mare.exe"); },
       "Impossibile creare ", "Mosaiquarium", false},
      {"picture the player cannot read",
       [&] {
         Scrivi(radice / "Rotta.jpg", Bytes(3000, 3));
         return Richiesta(radice / "Rotta.jpg");
       },
       "Impossibile usare l'immagine ", "Mosaiquarium", true},
      {"picture cut short",
       [&] {
         auto v = Foto(3000, 3);
         v.resize(60);  // the header promises rows that are not there
         Scrivi(radice / "Corta.bmp", v);
         return Richiesta(radice / "Corta.bmp");
       },
       "Impossibile usare l'immagine ", "Mosaiquarium", true},
      {"extension with a blank, which the unpacker refuses",
       [&] {
         Scrivi(radice / "Mare.j pg", Foto(3000, 3));
         return Richiesta(radice / "Mare.j pg");
       },
       "Impossibile creare ", "Mosaiquarium", false},
      {"no extension: the entry would hold the folders",
       [&] {
         Scrivi(radice / "senzapunto", Foto(3000, 3));
         return Richiesta(radice / "senzapunto");
       },
       "Impossibile creare ", "Mosaiquarium", false},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    Scrivi(uscita / "Mare", vecchio);
    const mq::Richiesta r = c.prepara();
    bool preparato = !c.preparato;
    const mq::Esito e = mq::CreaPuzzle(r, {}, preparato);
    ASSERT_FALSE(e);
    EXPECT_EQ(e.testo.rfind(c.inizio, 0), 0u) << e.testo;
    EXPECT_EQ(e.titolo, c.titolo);
    EXPECT_EQ(preparato, c.preparato);
    EXPECT_EQ(Leggi(uscita / "Mare"), vecchio);  // the earlier puzzle survives
    EXPECT_EQ(Voci(temp), 0u);
    fs::remove_all(uscita / "Cartella.exe");
    EXPECT_EQ(Voci(uscita), 1u);
  }
}

TEST_F(Scrittore, AppendFailureNamesTheCopyUnderItsOwnTitle) {
  const int fd = open((uscita / "p").c_str(), O_RDWR | O_CREAT, 0600);
  const mq::Esito e = mq::InserisciFile(fd, (radice / "manca.gif").string());
  EXPECT_EQ(e.testo, "Impossibile accodare " + (radice / "manca.gif").string() + ", " + std::strerror(ENOENT));
  EXPECT_EQ(e.titolo, "Trovalume");

  // An entry the unpacker would refuse is not written at all.
  for (const char* nome : {"matrix.j pg", " matrix.gif"}) {
    SCOPED_TRACE(nome);
    Scrivi(radice / nome, Foto(100, 1));
    const mq::Esito r = mq::InserisciFile(fd, (radice / nome).string());
    EXPECT_EQ(r.testo.rfind("Impossibile accodare " + (radice / nome).string() + ", ", 0), 0u) << r.testo;
    EXPECT_EQ(fs::file_size(uscita / "p"), 0u);
  }
  close(fd);
}

TEST_F(Scrittore, NameAtTheFileSystemsLimitIsWritten) {
  Scrivi(radice / "Mare.jpg", Foto(500, 3));
  const std::string nome(255, 'n');
  bool preparato = false;
  const mq::Esito e = mq::CreaPuzzle(Richiesta(radice / "Mare.jpg", nome), {}, preparato);
  ASSERT_TRUE(e) << e.testo;
  EXPECT_EQ(fs::file_size(uscita / nome), programma.carico.size() + 20 + 500);
  EXPECT_EQ(Voci(uscita), 1u);
}

TEST_F(Scrittore, CopyStopsAtTheLimit) {
  // A source that never ends, under a picture's name, is refused once it passes the
  // limit; a file of exactly the limit is copied.
  fs::create_symlink("/dev/zero", radice / "infinita.jpg");
  Scrivi(radice / "giusta.jpg", Bytes(100000, 1));
  const struct {
    fs::path sorgente;
    bool riesce;
  } casi[] = {{radice / "infinita.jpg", false}, {radice / "giusta.jpg", true}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.sorgente);
    std::string copia;
    const mq::Esito e = mq::CopiaImmagine(c.sorgente.string(), temp.string() + "/", copia, 100000);
    EXPECT_EQ(static_cast<bool>(e), c.riesce) << e.testo;
    if (!c.riesce) {
      EXPECT_NE(e.testo.find("troppo grande"), std::string::npos) << e.testo;
    }
    mq::RimuoviCopia(copia);
    EXPECT_EQ(Voci(temp), 0u);
  }
}

TEST_F(Scrittore, InterruptedRunRemovesItsFilesAndEnds) {
  Scrivi(radice / "Mare.jpg", Foto(30000, 3));
  for (int segnale : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(segnale);
    // Stopped after the payload is written: the hidden puzzle and the copy both exist.
    EXPECT_EXIT(
        {
          signal(segnale, SIG_DFL);  // as a program started from a terminal has it
          bool preparato = false;
          mq::CreaPuzzle(
              Richiesta(radice / "Mare.jpg"),
              [&](mq::Fase f) {
                if (f == mq::Fase::Carico) raise(segnale);
              },
              preparato);
          std::exit(0);
        },
        ::testing::KilledBySignal(segnale), "");
    EXPECT_EQ(Voci(uscita), 0u);
    EXPECT_EQ(Voci(temp), 0u);
  }
}

TEST_F(Scrittore, RefusesAPictureTooLongForTheLengthField) {
  const auto grande = radice / "grande.bmp";
  Scrivi(grande, Foto(70, 1));
  fs::resize_file(grande, 100'000'000);  // sparse: costs no disk
  bool preparato = true;
  const mq::Esito e = mq::CreaPuzzle(Richiesta(grande), {}, preparato);
  ASSERT_FALSE(e);
  EXPECT_NE(e.testo.find("troppo grande"), std::string::npos) << e.testo;
  EXPECT_FALSE(preparato);
  EXPECT_EQ(Voci(uscita), 0u);
  EXPECT_EQ(Voci(temp), 0u);

  fs::resize_file(grande, 99'999'999);  // the largest that fits
  const mq::Esito ok = mq::CreaPuzzle(Richiesta(grande), {}, preparato);
  ASSERT_TRUE(ok) << ok.testo;
  EXPECT_EQ(fs::file_size(uscita / "Mare"), programma.carico.size() + 20 + 99'999'999);
}

TEST_F(Scrittore, ReadOnlyFolderStopsBeforeAnythingIsDone) {
  // The permission bits decide, also for root, who could write anyway.
  Scrivi(radice / "Mare.jpg", Foto(100, 3));
  Scrivi(uscita / "Mare", Bytes(10, 9));
  fs::permissions(uscita, fs::perms::owner_write, fs::perm_options::remove);
  bool preparato = true;
  const mq::Esito e = mq::CreaPuzzle(Richiesta(radice / "Mare.jpg"), {}, preparato);
  EXPECT_EQ(e.testo, "Impossibile creare " + (uscita / "Mare").string() + ", " + std::strerror(EACCES));
  EXPECT_FALSE(preparato);
  EXPECT_EQ(Voci(temp), 0u);

  // A read-only puzzle in a folder that can be written is kept too.
  fs::permissions(uscita, fs::perms::owner_write, fs::perm_options::add);
  fs::permissions(uscita / "Mare", fs::perms::owner_read);
  const mq::Esito e2 = mq::CreaPuzzle(Richiesta(radice / "Mare.jpg"), {}, preparato);
  EXPECT_EQ(e2.testo, "Impossibile creare " + (uscita / "Mare").string() + ", " + std::strerror(EACCES));
  EXPECT_FALSE(preparato);
  EXPECT_EQ(Leggi(uscita / "Mare"), Bytes(10, 9));
}

}  // namespace

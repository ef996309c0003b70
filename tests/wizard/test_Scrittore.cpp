/*
 * Tests the puzzle writer on a fixture that gives each test a fresh home folder with "out" and
 * "tmp" inside it and a built payload program. Each test writes a source picture, builds a
 * Richiesta and calls CreaPuzzle, sometimes with a phase callback and a per-piece callback. It
 * then compares the written file with the payload, a 20-byte entry header and the picture bytes.
 * Every test also checks that "out" holds only the finished puzzle and that "tmp" stays empty.
 * Failure cases check the message prefix, its origin title, the preparato flag, and that an
 * earlier puzzle of the same name survives untouched.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Adattamento.h"
#include "Cartella.h"
#include "FigureDiProva.h"
#include "Fixture.h"
#include "LetturaDedica.h"
#include "Pacchetto.h"
#include "PuzzleBas.h"
#include "Scrittore.h"
#include "Sistema.h"

namespace {

using namespace mqtest;

// Every test gets its own home folder, so files and permissions changed by one test never reach
// another.
class Scrittore : public ::testing::Test {
 protected:
  void SetUp() override {
    // The output folder must exist before any request is built, because the "no folder for the
    // puzzle" case relies on only its "manca" subfolder being absent.
    fs::create_directories(uscita);
    programma = FaiProgramma(radice);
  }

  // The default name "Mare" is the file most tests read back from the output folder. The third
  // field points the writer at the built program, whose payload is copied first.
  mq::Richiesta Richiesta(const fs::path& immagine, const std::string& nome = "Mare") {
    return {immagine.string(), (uscita / nome).string(), programma.dove};
  }

  // The entries of a written puzzle, as the unpacker's strict reading finds them from the
  // end of the stub (the payload less the player's entry of FaiProgramma).
  mq::Elenco Elenco(const std::vector<unsigned char>& puzzle) {
    return mq::LeggiElenco(puzzle, programma.carico.size() - 20 - 12345);
  }

  // Builds the exact bytes expected for a one-entry puzzle: the payload, then the 20-byte header
  // for the name and size, then the entry's bytes. Tests compare the whole written file against
  // this.
  std::vector<unsigned char> Atteso(const std::string& nome, const std::vector<unsigned char>& immagine) {
    std::vector<unsigned char> v = programma.carico;
    mq::Intestazione h{};
    mq::ScriviIntestazione(nome, immagine.size(), h);
    v.insert(v.end(), h.begin(), h.end());
    v.insert(v.end(), immagine.begin(), immagine.end());
    return v;
  }

  // Counting entries rather than naming them also catches stray temporary files whose names are
  // not known.
  static std::size_t Voci(const fs::path& d) { return prova::Voci(d).size(); }

  prova::Casa casa;  // whatever the writer might put in a temporary folder would land in its "tmp"
  // These paths are declared after casa and are initialised from it, so member order matters here.
  const fs::path radice{casa.path}, temp{radice / "tmp"}, uscita{radice / "out"};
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
  ASSERT_TRUE(e) << e.testo();
  EXPECT_TRUE(preparato);
  // The four phases are expected once each, in exactly this order.
  EXPECT_EQ((std::vector<mq::Fase>{mq::Fase::Preparato, mq::Fase::Carico, mq::Fase::Accodato, mq::Fase::Salvato}),
            fasi);

  const auto scritto = Leggi(uscita / "Mare");
  // The file is 20 header bytes plus 30000 picture bytes longer than the payload. GrandezzaPuzzle
  // must predict the same size from the picture's path before anything is written.
  EXPECT_EQ(scritto.size(), programma.carico.size() + 20 + 30000);
  EXPECT_EQ(scritto.size(), mq::GrandezzaPuzzle(programma.carico.size(), (radice / "Mare.JPG").string()));
  // The entry is named "matrix" plus the picture's own extension, with its case kept (".JPG").
  EXPECT_TRUE(scritto == Atteso("matrix.JPG", foto));
  // The header is a 12-character name and an 8-character size, both padded with blanks:
  // "matrix.JPG" is 10 characters plus 2 blanks, and "30000" is 5 characters plus 3 blanks.
  EXPECT_EQ(std::string(scritto.begin() + static_cast<long>(programma.carico.size()),
                        scritto.begin() + static_cast<long>(programma.carico.size()) + 20),
            "matrix.JPG  30000   ");
  // The puzzle is written so that its owner can run it.
  EXPECT_NE(fs::status(uscita / "Mare").permissions() & fs::perms::owner_exec, fs::perms::none);
  EXPECT_EQ(Voci(uscita), 1u);  // no temporary file left beside it
  EXPECT_EQ(Voci(temp), 0u);    // nor in the temporary folder
}

// The giver's message is the entry after the picture, as the unpacker reads entries; the size
// shown before writing counts it.
TEST_F(Scrittore, TheMessageIsTheEntryAfterThePicture) {
  const auto foto = Foto(30000, 3);
  Scrivi(radice / "Mare.JPG", foto);
  // One message has several lines, non-ASCII text and an author. The other has an empty author,
  // which must still round-trip.
  for (const mq::Dedica& d : {mq::Dedica{"Cara Anna,\nbuon viaggio! 🎉", "Niccolò"}, mq::Dedica{"Ciao", ""}}) {
    SCOPED_TRACE(d.testo);
    auto r = Richiesta(radice / "Mare.JPG");
    r.dedica = d;
    bool preparato = false;
    const mq::Esito e = mq::CreaPuzzle(r, {}, preparato);
    ASSERT_TRUE(e) << e.testo();
    const auto scritto = Leggi(uscita / "Mare");
    const mq::Elenco elenco = Elenco(scritto);
    ASSERT_TRUE(elenco.esito) << elenco.esito.testo();
    // The three entries are the player's entry from FaiProgramma, the picture and the message, in
    // that order.
    ASSERT_EQ(elenco.voci.size(), 3u);
    EXPECT_EQ(elenco.voci[1].nome, "matrix.JPG");
    EXPECT_EQ(elenco.voci[2].nome, mq::kNomeDedica);
    // The message entry runs from its start to the end of the file, so it must be the last thing
    // written.
    const std::string voce(scritto.begin() + static_cast<long>(elenco.voci[2].inizio), scritto.end());
    EXPECT_EQ(voce, mq::VoceDedica(d));
    mq::Dedica letta;
    EXPECT_TRUE(mq::LeggiVoceDedica(voce, letta));
    EXPECT_EQ(letta, d);
    EXPECT_EQ(scritto.size(), mq::GrandezzaPuzzle(programma.carico.size(), (radice / "Mare.JPG").string()) +
                                  mq::LunghezzaVoceDedica(d));
  }
  // An empty Dedica adds no bytes, so a puzzle without a message is exactly GrandezzaPuzzle long.
  EXPECT_EQ(mq::LunghezzaVoceDedica({}), 0u);
}

TEST_F(Scrittore, SizeTextGroupsThousands) {
  const auto foto = Bytes(30000, 3);
  Scrivi(radice / "Mare.JPG", foto);
  // The size is 166724 payload bytes plus 20 header bytes plus 30000 picture bytes, which is
  // 196744.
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

TEST_F(Scrittore, AppendsInLargePiecesAndHeadsThemWithTheEntry) {
  constexpr std::size_t M = mq::kPezzoCopia;
  const struct {
    std::size_t n;
    std::vector<std::size_t> pezzi;
  } casi[] = {{2 * M + M / 2, {M, M, M / 2}}, {M, {M}}, {M + 1, {M, 1}}, {20000, {20000}}, {0, {}}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.n);
    const auto sorgente = radice / "Ritratto.gif";
    Scrivi(sorgente, Bytes(c.n, 5));
    const auto dest = uscita / "p";
    const int fd = open(dest.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    // These three bytes already in the file show that the entry is appended after them, not
    // written at offset zero.
    ASSERT_EQ(write(fd, "abc", 3), 3);
    const int in = open(sorgente.c_str(), O_RDONLY);
    std::vector<std::size_t> pezzi;
    // Starting at 1 lets the later check prove that the count is set to the bytes copied, not
    // added to the old value.
    std::uint64_t copiati = 1;
    const mq::Esito e =
        mq::InserisciFile(fd, "matrix.gif", in, sorgente.string(), copiati, [&](std::size_t k) { pezzi.push_back(k); });
    close(in);
    close(fd);
    ASSERT_TRUE(e) << e.testo();
    EXPECT_EQ(pezzi, c.pezzi);
    EXPECT_EQ(copiati, c.n);
    const auto v = Leggi(dest);
    ASSERT_EQ(v.size(), 3 + 20 + c.n);
    const std::string h(v.begin() + 3, v.begin() + 23);
    EXPECT_EQ(h.substr(0, 12), "matrix.gif  ");
    // The size field is the decimal length padded with blanks to 8 characters; 20000, for
    // instance, becomes "20000   ".
    EXPECT_EQ(h.substr(12), (std::to_string(c.n) + "        ").substr(0, 8));
    EXPECT_TRUE(std::equal(v.begin() + 23, v.end(), Bytes(c.n, 5).begin()));
  }
}

TEST_F(Scrittore, FailuresReportTheirStepAndLeaveNothingBehind) {
  Scrivi(radice / "Mare.jpg", Foto(3000, 3));
  const auto vecchio = Bytes(10, 9);

  struct Caso {
    const char* nome;
    std::function<mq::Richiesta()> prepara;
    const char* inizio;  // the message starts so
    const char* titolo;
    // This is the flag's expected value after the call, whatever value it held before.
    bool preparato;
  };
  const Caso casi[] = {
      {"missing picture", [&] { return Richiesta(radice / "manca.jpg"); }, "Impossibile leggere ", "Mosaiquarium",
       true},
      {"no payload written by the build",
       [&] {
         auto r = Richiesta(radice / "Mare.jpg");
         // This request carries a payload with no recorded start.
         r.carico.inizio.reset();
         return r;
       },
       "Impossibile creare ", "Mosaiquarium", true},
      {"payload does not match the file",
       [&] {
         auto r = Richiesta(radice / "Mare.jpg");
         // This makes the recorded payload length one byte shorter than it really is.
         r.carico.lunghezza = *r.carico.lunghezza - 1;
         return r;
       },
       "Impossibile creare ", "Mosaiquarium", true},
      {"wizard file missing",
       [&] {
         auto r = Richiesta(radice / "Mare.jpg");
         // This points the request at a program file that does not exist.
         r.carico.file = (radice / "nessuno").string();
         return r;
       },
       "Impossibile creare ", "Mosaiquarium", true},
      {"puzzle name is a folder",
       [&] {
         // A folder already stands where the puzzle file should go.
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
      {"picture the player cannot read, to be fitted",
       [&] {
         Scrivi(radice / "Rotta.jpg", Bytes(3000, 3));
         auto r = Richiesta(radice / "Rotta.jpg");
         r.modo = mq::ModoImmagine::Adattata;
         return r;
       },
       "Impossibile usare l'immagine ", "Mosaiquarium", true},
      {"picture whose region reads but whose whole does not, to be fitted",
       [&] {
         auto v = Foto(3000, 3);
         v[18] = 0xF0, v[19] = 0x01;  // 496 pixels wide: its rows run past the file's end
         Scrivi(radice / "Larga.bmp", v);
         auto r = Richiesta(radice / "Larga.bmp");
         r.modo = mq::ModoImmagine::SeServe;
         return r;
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
      {"a message the rules refuse",
       [&] {
         auto r = Richiesta(radice / "Mare.jpg");
         // The tab inside the message text is what gets this message refused.
         r.dedica = {"a\tb", ""};
         return r;
       },
       "Impossibile usare la dedica", "Mosaiquarium", false},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    // The old puzzle is rewritten before every case so that the survival check below proves each
    // failure left it alone.
    Scrivi(uscita / "Mare", vecchio);
    const mq::Richiesta r = c.prepara();
    // The flag starts opposite to the expected value, so the check proves CreaPuzzle set it.
    bool preparato = !c.preparato;
    const mq::Esito e = mq::CreaPuzzle(r, {}, preparato);
    ASSERT_FALSE(e);
    EXPECT_EQ(e.testo().rfind(c.inizio, 0), 0u) << e.testo();
    EXPECT_EQ(e.origine(), c.titolo);
    EXPECT_EQ(preparato, c.preparato);
    EXPECT_EQ(Leggi(uscita / "Mare"), vecchio);  // the earlier puzzle survives
    EXPECT_EQ(Voci(temp), 0u);
    // This removes the folder made by the "Cartella.exe" case, so that "Mare" is the only entry
    // left to count.
    fs::remove_all(uscita / "Cartella.exe");
    EXPECT_EQ(Voci(uscita), 1u);
  }
}

TEST_F(Scrittore, AppendFailureNamesThePictureUnderItsOwnTitle) {
  const int fd = open((uscita / "p").c_str(), O_RDWR | O_CREAT, 0600);
  std::uint64_t copiati = 0;
  // A folder opens but cannot be read.
  const int cartella = open(radice.c_str(), O_RDONLY);
  const mq::Esito e = mq::InserisciFile(fd, "matrix.gif", cartella, radice.string(), copiati);
  close(cartella);
  EXPECT_EQ(e.testo(), "Impossibile accodare " + radice.string() + ", " + std::strerror(EISDIR));
  // InserisciFile reports failures under its own origin title, unlike CreaPuzzle's failures above.
  EXPECT_EQ(e.origine(), "Trovalume");

  // An entry the unpacker would refuse is not written at all.
  Scrivi(radice / "foto.gif", Foto(100, 1));
  // Emptying the file first lets the size check prove that a refused entry wrote not even its
  // header.
  ASSERT_EQ(ftruncate(fd, 0), 0);
  // The first name has a blank inside its extension; the second begins with a blank.
  for (const char* nome : {"matrix.j pg", " matrix.gif"}) {
    SCOPED_TRACE(nome);
    const int in = open((radice / "foto.gif").c_str(), O_RDONLY);
    const mq::Esito r = mq::InserisciFile(fd, nome, in, (radice / "foto.gif").string(), copiati);
    close(in);
    EXPECT_EQ(r.testo().rfind("Impossibile accodare " + (radice / "foto.gif").string() + ", ", 0), 0u) << r.testo();
    EXPECT_EQ(fs::file_size(uscita / "p"), 0u);
  }
  close(fd);
}

TEST_F(Scrittore, NameAtTheFileSystemsLimitIsWritten) {
  Scrivi(radice / "Mare.jpg", Foto(500, 3));
  // 255 characters is the usual longest single name on Linux file systems. The check below also
  // requires that no helper file remains beside the puzzle.
  const std::string nome(255, 'n');
  bool preparato = false;
  const mq::Esito e = mq::CreaPuzzle(Richiesta(radice / "Mare.jpg", nome), {}, preparato);
  ASSERT_TRUE(e) << e.testo();
  EXPECT_EQ(fs::file_size(uscita / nome), programma.carico.size() + 20 + 500);
  EXPECT_EQ(Voci(uscita), 1u);
}

TEST_F(Scrittore, CopyStopsAtTheLimit) {
  // A source that never ends, under a picture's name, is refused once it passes the
  // limit; a file of exactly the limit is written, one byte more is refused beforehand.
  fs::create_symlink("/dev/zero", radice / "infinita.jpg");
  auto giusta = Foto(100000, 1);
  Scrivi(radice / "giusta.bmp", giusta);
  // This makes the picture 100001 bytes, one more than the limit set below.
  giusta.push_back(0);
  Scrivi(radice / "oltre.bmp", giusta);
  const struct {
    fs::path sorgente;
    bool riesce;
    mq::ModoImmagine modo = mq::ModoImmagine::Originale;
  } casi[] = {{radice / "infinita.jpg", false},
              {radice / "oltre.bmp", false},
              // Read whole to be fitted, under the same limit.
              {radice / "infinita.jpg", false, mq::ModoImmagine::Adattata},
              {radice / "oltre.bmp", false, mq::ModoImmagine::SeServe},
              {radice / "giusta.bmp", true}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.sorgente);
    auto r = Richiesta(c.sorgente);
    r.limite = 100000;
    r.modo = c.modo;
    std::uint64_t scritti = 0;
    bool preparato = false;
    const mq::Esito e = mq::CreaPuzzle(r, {}, preparato, [&](std::size_t n) { scritti += n; });
    EXPECT_EQ(static_cast<bool>(e), c.riesce) << e.testo();
    // Summing the piece sizes shows the copy stops without passing the limit, even for the endless
    // source.
    EXPECT_LE(scritti, 100000u);
    if (!c.riesce) {
      EXPECT_NE(e.testo().find("troppo grande"), std::string::npos) << e.testo();
    }
    EXPECT_EQ(Voci(uscita), c.riesce ? 1u : 0u);
    EXPECT_EQ(Voci(temp), 0u);
  }
}

TEST_F(Scrittore, NamedPipeWithoutWriterIsRefusedWithoutWaiting) {
  const fs::path tubo = radice / "tubo.jpg";
  // A FIFO with no writer would block a plain open or read; the test finishing at all shows that
  // the writer does not wait on it.
  ASSERT_EQ(mkfifo(tubo.c_str(), 0600), 0);
  for (auto modo : {mq::ModoImmagine::Originale, mq::ModoImmagine::Adattata}) {
    auto r = Richiesta(tubo);
    r.modo = modo;
    bool preparato = false;
    const mq::Esito e = mq::CreaPuzzle(r, {}, preparato);
    EXPECT_FALSE(e);
    EXPECT_EQ(Voci(uscita), 0u);
    EXPECT_EQ(Voci(temp), 0u);
  }
}

// Fitted, the puzzle holds the fitted picture as matrix.jpg; otherwise the picture's own bytes
// under the name its extension gives. A picture that is the board already is kept as it is
// unless fitting is asked for.
TEST_F(Scrittore, StoresTheFittedPictureOrThePicturesOwnBytes) {
  auto sfumato = [](int x, int y) {
    return mq::Colore{static_cast<unsigned char>(x / 3), static_cast<unsigned char>(y / 3), 128};
  };
  // The 640 by 480 photo must be fitted. The 360 by 360 picture is kept under SeServe in the cases
  // below, so it already counts as the board.
  prova::ScriviJpeg(radice / "Foto.JPG", 640, 480, sfumato);
  prova::ScriviJpeg(radice / "Tavola.JPG", 360, 360, sfumato);
  prova::ScriviGif(radice / "Disegno.gif", 400, 300, sfumato);
  using M = mq::ModoImmagine;
  const struct {
    const char* immagine;
    M modo;
    bool adattata;
  } casi[] = {
      {"Foto.JPG", M::Adattata, true},   {"Foto.JPG", M::SeServe, true},    {"Foto.JPG", M::Originale, false},
      {"Tavola.JPG", M::Adattata, true}, {"Tavola.JPG", M::SeServe, false}, {"Disegno.gif", M::SeServe, true},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(std::string(c.immagine) + " " + std::to_string(static_cast<int>(c.modo)));
    auto r = Richiesta(radice / c.immagine);
    r.modo = c.modo;
    bool preparato = false;
    const mq::Esito e = mq::CreaPuzzle(r, {}, preparato);
    ASSERT_TRUE(e) << e.testo();
    const auto propri = Leggi(radice / c.immagine);
    mq::Adattata a;
    mq::Esito errore;
    // Fitting the picture's own bytes again gives the expected JPEG, so this comparison needs the
    // fitting to give the same output for the same input.
    ASSERT_TRUE((errore = mq::AdattaImmagine(propri, a))) << errore.testo();
    const auto scritto = Leggi(uscita / "Mare");
    if (c.adattata)
      EXPECT_TRUE(scritto == Atteso("matrix.jpg", a.jpeg));
    else
      EXPECT_TRUE(scritto == Atteso("matrix" + mq::EstraiEstensione(c.immagine), propri));
    EXPECT_EQ(Voci(uscita), 1u);
    EXPECT_EQ(Voci(temp), 0u);
  }
}

TEST_F(Scrittore, WritesTheBytesItReadsWhenThePictureChangesMeanwhile) {
  constexpr std::size_t M = mq::kPezzoCopia;
  const auto foto = radice / "Mare.bmp";
  const auto originale = Foto(3 * M, 3);
  // Its pixel rows lie past the first piece, so cutting the file after that piece leaves
  // a picture the player cannot show.
  auto righeLontane = originale;
  righeLontane[10] = 0, righeLontane[11] = 0, righeLontane[12] = 0x20;  // rows start at 2 MiB

  struct Caso {
    const char* nome;
    std::vector<unsigned char> prima;
    std::function<void()> cambia;  // run once the first piece is written
    bool riesce;
    std::size_t lunghezza;  // of the entry written
  };
  const Caso casi[] = {
      {"grows", originale, [&] { std::ofstream(foto, std::ios::app) << std::string(M / 2, 'x'); }, true, 3 * M + M / 2},
      {"replaced by another file", originale,
       [&] {
         Scrivi(radice / "altra.bmp", Foto(5000, 9));
         fs::rename(radice / "altra.bmp", foto);
       },
       true, 3 * M},
      {"rewritten shorter in place", originale, [&] { Scrivi(foto, Foto(5000, 9)); }, true, M},
      {"rows far off, left alone", righeLontane, [] {}, true, 3 * M},
      {"rows far off, cut short", righeLontane, [&] { fs::resize_file(foto, M); }, false, 0},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    Scrivi(foto, c.prima);
    Scrivi(uscita / "Mare", Bytes(10, 9));
    int pezzi = 0;
    bool preparato = false;
    const mq::Esito e = mq::CreaPuzzle(Richiesta(foto), {}, preparato, [&](std::size_t) {
      // Only the first piece triggers the change, so each file change happens once, mid-copy.
      if (++pezzi != 1) return;
      // Mid-copy: the new puzzle stands hidden beside the old one, and nothing elsewhere.
      EXPECT_EQ(Voci(uscita), 2u);
      EXPECT_EQ(Voci(temp), 0u);
      c.cambia();
    });
    EXPECT_EQ(static_cast<bool>(e), c.riesce) << e.testo();
    EXPECT_EQ(Voci(uscita), 1u);
    EXPECT_EQ(Voci(temp), 0u);
    const auto scritto = Leggi(uscita / "Mare");
    if (!c.riesce) {
      EXPECT_EQ(e.testo().rfind("Impossibile usare l'immagine ", 0), 0u) << e.testo();
      EXPECT_EQ(scritto, Bytes(10, 9));
      continue;
    }
    // The entry holds exactly what was read, and its length says so.
    const mq::Elenco elenco = Elenco(scritto);
    ASSERT_TRUE(elenco.esito) << elenco.esito.testo();
    ASSERT_EQ(elenco.voci.size(), 2u);
    EXPECT_EQ(elenco.voci[1].nome, "matrix.bmp");
    EXPECT_EQ(elenco.voci[1].lunghezza, c.lunghezza);
    EXPECT_EQ(elenco.voci[1].inizio + c.lunghezza, scritto.size());
    // Only the bytes that both the original and the entry hold are compared; past the original's
    // end, the grown file holds the appended 'x' bytes.
    const std::size_t n = std::min(c.lunghezza, c.prima.size());
    EXPECT_TRUE(std::equal(c.prima.begin(), c.prima.begin() + static_cast<long>(n),
                           scritto.begin() + static_cast<long>(elenco.voci[1].inizio)));
  }
}

TEST_F(Scrittore, InterruptedRunRemovesItsFilesAndEnds) {
  Scrivi(radice / "Mare.jpg", Foto(3 * mq::kPezzoCopia, 3));
  for (int segnale :
       {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU, SIGVTALRM, SIGPROF}) {
    for (bool aMeta : {false, true}) {
      SCOPED_TRACE(std::to_string(segnale) + (aMeta ? " in the middle of the copy" : " after the payload"));
      EXPECT_EXIT(
          {
            signal(segnale, SIG_DFL);  // as a program started from a terminal has it
            const rlimit senzaCore = {};
            setrlimit(RLIMIT_CORE, &senzaCore);
            bool preparato = false;
            [[maybe_unused]] const mq::Esito e = mq::CreaPuzzle(
                Richiesta(radice / "Mare.jpg"),
                [&](mq::Fase f) {
                  // Without aMeta, the signal arrives at the Carico phase; with it, the signal
                  // arrives on the first copied piece.
                  if (!aMeta && f == mq::Fase::Carico) raise(segnale);
                },
                preparato,
                [&](std::size_t) {
                  if (aMeta) raise(segnale);
                });
            std::exit(0);
          },
          ::testing::KilledBySignal(segnale), "");
      // These checks run in the parent after the child is killed, so they see whatever the killed
      // run left on disk.
      EXPECT_EQ(Voci(uscita), 0u);
      EXPECT_EQ(Voci(temp), 0u);
    }
  }
}

TEST_F(Scrittore, RefusesAPictureTooLongForTheLengthField) {
  const auto grande = radice / "grande.bmp";
  Scrivi(grande, Foto(70, 1));
  fs::resize_file(grande, 100'000'000);  // sparse: costs no disk
  bool preparato = true;
  const mq::Esito e = mq::CreaPuzzle(Richiesta(grande), {}, preparato);
  ASSERT_FALSE(e);
  // 100,000,000 has nine digits, more than the header's 8-character size field can hold.
  EXPECT_NE(e.testo().find("troppo grande"), std::string::npos) << e.testo();
  // The flag was set to true beforehand, so false here shows that the refusal came before
  // preparation.
  EXPECT_FALSE(preparato);
  EXPECT_EQ(Voci(uscita), 0u);
  EXPECT_EQ(Voci(temp), 0u);

  // 99,999,999 has eight digits, exactly the width of the size field.
  fs::resize_file(grande, 99'999'999);  // the largest that fits
  const mq::Esito ok = mq::CreaPuzzle(Richiesta(grande), {}, preparato);
  ASSERT_TRUE(ok) << ok.testo();
  EXPECT_EQ(fs::file_size(uscita / "Mare"), programma.carico.size() + 20 + 99'999'999);
}

TEST_F(Scrittore, ReadOnlyFolderStopsBeforeAnythingIsDone) {
  // The permission bits decide, also for root, who could write anyway.
  Scrivi(radice / "Mare.jpg", Foto(100, 3));
  Scrivi(uscita / "Mare", Bytes(10, 9));
  // With owner write removed, a new file in the folder cannot be created, unless the writer runs
  // as root.
  fs::permissions(uscita, fs::perms::owner_write, fs::perm_options::remove);
  bool preparato = true;
  const mq::Esito e = mq::CreaPuzzle(Richiesta(radice / "Mare.jpg"), {}, preparato);
  EXPECT_EQ(e.testo(), "Impossibile creare " + (uscita / "Mare").string() + ", " + std::strerror(EACCES));
  EXPECT_FALSE(preparato);
  EXPECT_EQ(Voci(temp), 0u);

  // A read-only puzzle in a folder that can be written is kept too.
  fs::permissions(uscita, fs::perms::owner_write, fs::perm_options::add);
  // Only owner read is left, so the existing puzzle cannot be replaced in place.
  fs::permissions(uscita / "Mare", fs::perms::owner_read);
  const mq::Esito e2 = mq::CreaPuzzle(Richiesta(radice / "Mare.jpg"), {}, preparato);
  EXPECT_EQ(e2.testo(), "Impossibile creare " + (uscita / "Mare").string() + ", " + std::strerror(EACCES));
  EXPECT_FALSE(preparato);
  // The earlier puzzle keeps its 10 bytes after the refusal.
  EXPECT_EQ(Leggi(uscita / "Mare"), Bytes(10, 9));
}

}  // namespace

// What the build joins: the stub with its own length written in, the payload, and the
// wizard with the payload appended and its place written in.
#include <gtest/gtest.h>
#define ZSTD_STATIC_LINKING_ONLY  // ZSTD_getFrameHeader
#include <zstd.h>

#include <sstream>

#include "CostanteBuild.h"
#include "Processo.h"

namespace {

using namespace prova;

// The S field read back from the stub holds the stub's own byte length. No ".symtab" string
// anywhere in the file means its symbol table was stripped.
TEST(Stub, SScrittoNelloStubEUgualeAllaSuaLunghezza) {
  const auto stub = Leggi<Byte>(MQ_STUB);
  ASSERT_FALSE(stub.empty());
  EXPECT_EQ(mq::TrovaCostante(stub, MQ_MARCATORE_S), stub.size());
  EXPECT_EQ(Leggi(MQ_STUB).find(".symtab"), std::string::npos) << "not stripped";
}

// The stub heads every gift, so it may need nothing but the C library (it is normally
// linked statically, which ldd reports as not dynamic).
TEST(Stub, DipendeSoloDallaLibreriaC) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "a sanitizer build links its run-time libraries";
#endif
  Casa c;
  // The shell redirect sends ldd's report to stderr, so one captured stream holds both the library
  // list and the message ldd prints for a static binary.
  const auto e = Esegui({"/bin/sh", "-c", std::string("ldd ") + MQ_STUB + " >&2"}, {}, c.path);
  // Either wording for a static stub passes at once, before the exit status or any line is
  // checked.
  if (e.errore.find("not a dynamic executable") != std::string::npos ||
      e.errore.find("statically linked") != std::string::npos)
    return;
  ASSERT_EQ(e.stato, 0) << e.errore;
  std::istringstream righe(e.errore);
  // For a dynamic stub, each line must name the vDSO, the C library or the dynamic loader; any
  // other library fails on its own line.
  for (std::string riga; std::getline(righe, riga);) {
    const bool ammessa = riga.find("linux-vdso") != std::string::npos || riga.find("libc.so") != std::string::npos ||
                         riga.find("ld-linux") != std::string::npos;
    EXPECT_TRUE(ammessa) << riga;
  }
}

#ifdef MQ_MOSAIQUARIUM
TEST(Mosaiquarium, IlCaricoDaPAllaFineEUnPacchettoConIlSoloGiocatore) {
  const auto file = Leggi<Byte>(MQ_MOSAIQUARIUM);
  const auto stub = Leggi<Byte>(MQ_STUB);
  const auto giocatore = Leggi<Byte>(MQ_GIOCATORE);
  const auto programma = Leggi<Byte>(MQ_PROGRAMMA);
  ASSERT_FALSE(giocatore.empty());
  // The fields are sought only in the first programma.size() bytes, so a marker's bytes occurring
  // by chance in the appended payload are never taken for a field.
  const auto p = mq::TrovaCostante(std::span(file).first(programma.size()), MQ_MARCATORE_P);
  const auto l = mq::TrovaCostante(std::span(file).first(programma.size()), MQ_MARCATORE_L);
  ASSERT_TRUE(p && l);
  // P equals the linked program's length, so the payload starts exactly where the program ends.
  EXPECT_EQ(*p, programma.size());
  // The Windows payload, when the wizard carries one, follows its own to the file's end.
  const auto wp = mq::TrovaCostante(std::span(file).first(programma.size()), MQ_MARCATORE_WP);
  const auto wl = mq::TrovaCostante(std::span(file).first(programma.size()), MQ_MARCATORE_WL);
  // With no WP field, this payload runs to the file's end; otherwise it must stop exactly where
  // the second payload begins.
  const std::uint64_t fine = wp.value_or(file.size());
  EXPECT_EQ(*p + *l, fine);
#ifdef MQ_CARICO_WINDOWS
  ASSERT_TRUE(wp && wl);
  EXPECT_EQ(*wp + *wl, file.size());
  const auto windows = Leggi<Byte>(MQ_CARICO_WINDOWS);
  EXPECT_TRUE(std::equal(windows.begin(), windows.end(), file.begin() + static_cast<std::ptrdiff_t>(*wp)));
  EXPECT_TRUE(mq::VerificaCarico(std::span<const unsigned char>(file).subspan(*wp), file.size(), *wp, *wl));
#else
  // When no second payload is built, neither of its fields may be present.
  EXPECT_FALSE(wp || wl);
#endif

  // The player travels compressed, and expands to the stripped player byte for byte.
  const std::span<const unsigned char> carico(file.data() + *p, *l);
  EXPECT_TRUE(std::equal(stub.begin(), stub.end(), carico.begin()));
  // The entry list is read from just past the copied stub.
  const auto e = mq::LeggiElenco(carico, stub.size());
  ASSERT_TRUE(e.esito) << e.esito.testo();
  ASSERT_EQ(e.voci.size(), 1u);
  EXPECT_EQ(e.voci[0].nome, "Puzzle.exe");
  // L covers the stub, a 20-byte entry header and the single entry's data, so nothing follows the
  // entry. For example, a 1000-byte stub and a 5000-byte compressed player give an L of 6020.
  EXPECT_EQ(*l, stub.size() + 20 + e.voci[0].lunghezza);
  const auto dati = carico.subspan(e.voci[0].inizio, e.voci[0].lunghezza);
  EXPECT_TRUE(mq::InizioZstd(dati.data(), dati.size()));
  EXPECT_LT(dati.size(), giocatore.size() / 2);
  // One frame declaring the player's size and checksum, with a 128 KiB window.
  ZSTD_frameHeader h;
  // ZSTD_getFrameHeader returns 0 only when it has parsed a whole header. A positive value would
  // mean it needed more bytes.
  ASSERT_EQ(ZSTD_getFrameHeader(&h, dati.data(), dati.size()), 0u);
  EXPECT_EQ(h.frameContentSize, giocatore.size());
  EXPECT_EQ(h.windowSize, 128u * 1024);
  EXPECT_TRUE(h.checksumFlag);
  std::uint64_t n = 0;
  std::vector<unsigned char> espanso;
  ASSERT_TRUE(mq::ContenutoVoce(dati, n, &espanso));
  EXPECT_TRUE(espanso == giocatore);
  std::uint64_t verificato = 0;
  // The whole check the wizard performs must pass as well, and it must report the expanded
  // player's length rather than the compressed length.
  EXPECT_TRUE(mq::VerificaCarico(carico, fine, *p, *l, &verificato));
  EXPECT_EQ(verificato, giocatore.size());

  // Only the fields differ from the linked program: nothing else was rewritten.
  std::size_t diversi = 0;
  // The loop counts bytes that differ across the program's region. The bound allows four value
  // fields' worth of changed bytes.
  for (std::size_t i = 0; i < programma.size(); ++i) diversi += programma[i] != file[i];
  EXPECT_LE(diversi, 4 * mq::kLunghezzaValore);
  // The packaged file must keep its owner's execute permission.
  EXPECT_TRUE(fs::status(MQ_MOSAIQUARIUM).permissions() != fs::perms::none &&
              (fs::status(MQ_MOSAIQUARIUM).permissions() & fs::perms::owner_exec) != fs::perms::none);
}
#endif

// Each test gets a fresh home directory and a payload built by the "carico" command from the stub
// and the fake player. If SetUp's ASSERT fails, the test body does not run.
class Impacchetta : public ::testing::Test {
 protected:
  Casa c;
  fs::path carico = c / "payload.bin";
  void SetUp() override {
    const auto e = Esegui({MQ_IMPACCHETTA, "carico", MQ_STUB, MQ_FINTO_GIOCATORE, carico.string()}, {}, c.path);
    ASSERT_EQ(e.stato, 0) << e.errore;
  }
};

TEST_F(Impacchetta, IlSoloCaricoAvviaIlGiocatore) {
  const fs::path pacchetto = c / "solo.exe";
  fs::copy_file(carico, pacchetto);
  // owner_all sets the execute bit, so the payload can run as a program without the wizard.
  fs::permissions(pacchetto, fs::perms::owner_all);
  const fs::path rapporto = c / "rapporto.txt";
  // TMPDIR points inside the home so leftovers can be checked afterwards, and "esci 5" makes the
  // player exit with status 5.
  const auto e =
      Esegui({pacchetto.string()},
             {"TMPDIR=" + (c / "tmp").string(), "MQ_RAPPORTO=" + rapporto.string(), "MQ_AZIONE=esci 5"}, c.path);
  ASSERT_TRUE(WIFEXITED(e.stato)) << e.stato;
  EXPECT_EQ(WEXITSTATUS(e.stato), 5) << e.errore;
  // Compressed in the payload, unpacked whole.
  const auto byte = Leggi<Byte>(carico);
  // The entry's data begins after the stub and the 20-byte entry header; the four bytes after that
  // must be the zstd magic number.
  const std::size_t dati = fs::file_size(MQ_STUB) + 20;
  ASSERT_GT(byte.size(), dati + 4);
  EXPECT_TRUE(mq::InizioZstd(byte.data() + dati, 4));
  // The report line carries the hash of the fake player, so the unpacked file matches its source
  // byte for byte.
  EXPECT_NE(Leggi(rapporto).find("file Puzzle.exe " + Hash(Leggi(MQ_FINTO_GIOCATORE)) + "\n"), std::string::npos);
  // Once the player has exited, nothing unpacked is left in the temporary directory.
  EXPECT_TRUE(Voci(c / "tmp").empty());
}

TEST_F(Impacchetta, IlProgrammaTrovaIlSuoCaricoSoloSeCorrisponde) {
  const fs::path out = c / "programma";
  auto e = Esegui({MQ_IMPACCHETTA, "programma", MQ_PROGRAMMA_PROVA, carico.string(), out.string()}, {}, c.path);
  ASSERT_EQ(e.stato, 0) << e.errore;
  // The "programma" command appends the payload to the program unchanged.
  EXPECT_EQ(fs::file_size(out), fs::file_size(MQ_PROGRAMMA_PROVA) + fs::file_size(carico));

  const auto esegui = [&](const fs::path& p) {
    const fs::path uscita = c / "uscita.txt";
    // std::system runs the command through the shell, and the shell's redirect captures the
    // program's standard output in a file.
    const std::string cmd = p.string() + " > " + uscita.string();
    const int stato = std::system(cmd.c_str());
    return std::make_pair(stato, Leggi(uscita));
  };
  // On success the program prints the temporary copy's size, which equals the payload's size.
  EXPECT_EQ(esegui(out), std::make_pair(0, "ok " + std::to_string(fs::file_size(carico)) + "\n"));

  // Unset fields, a cut payload and a payload with something after it are not trusted.
  const std::string nonCorrisponde =
      "Impossibile creare prova, il file /proc/self/exe non contiene i dati del puzzle\n";
  // The bare test program has unset fields, so it finds no payload.
  EXPECT_EQ(esegui(MQ_PROGRAMMA_PROVA).second, nonCorrisponde);
  const std::string tutto = Leggi(out);
  const fs::path corto = c / "corto", lungo = c / "lungo";
  // The short file lacks the payload's last byte, and the long file has one byte after it.
  Scrivi(corto, tutto.substr(0, tutto.size() - 1), true);
  Scrivi(lungo, tutto + "x", true);
  for (const auto& p : {corto, lungo}) {
    const auto [stato, testo] = esegui(p);
    EXPECT_NE(stato, 0);
    EXPECT_EQ(testo, nonCorrisponde) << p;
  }
}

TEST_F(Impacchetta, RifiutaIngressiSenzaCampiENonLasciaFileAMeta) {
  const fs::path out = c / "out";
  struct Caso {
    std::vector<std::string> argv;
  } casi[] = {
      {{MQ_IMPACCHETTA, "programma", MQ_FINTO_GIOCATORE, carico.string(), out.string()}},  // no P, L
      {{MQ_IMPACCHETTA, "carico", MQ_FINTO_GIOCATORE, MQ_FINTO_GIOCATORE, out.string()}},  // no S
      {{MQ_IMPACCHETTA, "stub", (c / "assente").string(), out.string()}},
      {{MQ_IMPACCHETTA, "sconosciuto"}},
  };
  // Each bad input must fail with the tool's prefix and leave neither the output nor its ".tmp"
  // file behind.
  for (const auto& k : casi) {
    const auto e = Esegui(k.argv, {}, c.path);
    EXPECT_TRUE(WIFEXITED(e.stato) && WEXITSTATUS(e.stato) != 0) << k.argv[1];
    EXPECT_NE(e.errore.find("mq_impacchetta: "), std::string::npos) << k.argv[1];
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(out.string() + ".tmp"));
  }
}

}  // namespace

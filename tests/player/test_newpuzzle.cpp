/*
 * Checks the helpers behind a new puzzle: the time as text and as minutes:seconds, the minimum
 * screen size and its message, and the search for the puzzle's picture. BaseImmagine joins a
 * folder with the base name Matrix. TrovaImmagine takes that base and looks for matching files on
 * disk. Each picture test builds its files in a fresh prova::Cartella, so every case starts from
 * an empty folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "Cartella.h"
#include "NewPuzzle.h"

using namespace mq;

TEST(TestoTempo, Tabella) {
  // One minute takes the singular with one blank before "e"; from two minutes on, the plural is
  // followed by two blanks.
  const std::pair<int, const char*> casi[] = {
      {0, "00 secondi"},
      {59, "59 secondi"},
      {60, "1 minuto e 00 secondi"},
      {67, "1 minuto e 07 secondi"},
      {125, "2 minuti  e 05 secondi"},
      {300, "5 minuti  e 00 secondi"},
      {600, "10 minuti  e 00 secondi"},
      {671, "11 minuti  e 11 secondi"},
      {3725, "2 minuti  e 05 secondi"},  // the hours are not shown
  };
  for (auto [s, testo] : casi) EXPECT_EQ(TestoTempo(s), testo) << s;
  // The short form drops the hour the same way and pads both fields to two digits: 3725 seconds
  // are 1 hour, 2 minutes and 5 seconds, giving 02:05.
  EXPECT_EQ(MinutiSecondi(3725), "02:05");
  EXPECT_EQ(MinutiSecondi(300), "05:00");
}

TEST(Schermo, Limiti) {
  // Both sizes are inclusive minimums: one pixel short in either direction fails.
  EXPECT_TRUE(SchermoSufficiente(800, 600));
  EXPECT_FALSE(SchermoSufficiente(799, 600));
  EXPECT_FALSE(SchermoSufficiente(800, 599));
  EXPECT_EQ(std::string(kMessaggioRisoluzione),
            "Per visualizzare correttamente il gioco\r\noccorre impostare una risoluzione video\r\n"
            "non inferirore a 800x600.\r\nModificare la risoluzione video e, quindi, riprovare.");
}

TEST(TrovaImmagine, OrdineEMaiuscole) {
  struct Caso {
    std::vector<std::string> file;
    std::string atteso;
  };
  // Extensions match in any case, and the bitmap wins over jpg when both exist. Only bmp, jpg and
  // gif count, so jpeg and png are ignored.
  const Caso casi[] = {
      {{"matrix.jpg", "Matrix.bmp"}, "Matrix.bmp"},  // the bitmap comes first
      {{"matrix.JPG"}, "matrix.JPG"},
      {{"MATRIX.GIF", "matrix.jpeg"}, "MATRIX.GIF"},
      {{"matrix.jpeg", "matrix.png"}, ""},  // not one of the three extensions
      {{"altro.jpg"}, ""},
      {{}, ""},
  };
  for (const auto& c : casi) {
    prova::Cartella d;
    for (const auto& f : c.file) prova::Scrivi(d / f, "x");
    const std::string trovato = TrovaImmagine(BaseImmagine(d.path));
    // The result is the file's full path with the case it has on disk, or empty when nothing
    // matches.
    EXPECT_EQ(trovato, c.atteso.empty() ? "" : d / c.atteso) << (c.file.empty() ? "none" : c.file[0]);
  }
}

TEST(TrovaImmagine, CartellaEFileIlleggibiliContanoComeAssenti) {
  prova::Cartella d;
  // A folder that bears the bitmap's name is skipped, so the gif behind it is found.
  std::filesystem::create_directory(d / "Matrix.bmp");
  prova::Scrivi(d / "matrix.gif", "x");
  EXPECT_EQ(TrovaImmagine(BaseImmagine(d.path)), d / "matrix.gif");
  EXPECT_FALSE(EsisteFile(d / "Matrix.bmp"));
  EXPECT_FALSE(EsisteFile(d / "nessuno"));
  if (::geteuid() != 0) {  // root reads anything
    ::chmod((d / "matrix.gif").c_str(), 0);
    EXPECT_FALSE(EsisteFile(d / "matrix.gif"));
  }
}

TEST(TrovaImmagine, NessunFileRestaAperto) {
  prova::Cartella d;
  prova::Scrivi(d / "matrix.jpg", "x");
  // Counts the descriptors open in this process through the Linux /proc/self/fd listing; the
  // listing's own descriptor appears in both counts.
  const auto aperti = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator{});
  };
  const auto prima = aperti();
  // Twenty calls, so a descriptor leaked on each call would show as twenty more.
  for (int i = 0; i < 20; ++i) TrovaImmagine(BaseImmagine(d.path));
  EXPECT_EQ(aperti(), prima);
}

TEST(BaseImmagine, UnaSolaBarra) {
  // The root gives a single slash, and a trailing slash is not doubled.
  EXPECT_EQ(BaseImmagine("/"), "/Matrix");
  EXPECT_EQ(BaseImmagine("/opt/gioco"), "/opt/gioco/Matrix");
  EXPECT_EQ(BaseImmagine("/opt/gioco/"), "/opt/gioco/Matrix");
}

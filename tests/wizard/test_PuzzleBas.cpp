#include <FL/filename.H>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Cartella.h"
#include "PuzzleBas.h"

namespace {

struct CasoPercorso {
  const char* percorso;
  const char* nome;
  const char* estensione;
  const char* senzaBarra;
};

TEST(PuzzleBas, PathRoutinesTable) {
  const CasoPercorso casi[] = {
      {"/dir/pic.bmp", "pic.bmp", ".bmp", "/dir/pic.bmp"},
      {"nodir", "nodir", "nodir", "nodir"},  // no separator, no dot
      {"/", "", "/", ""},                    // the root
      {"/my.pics/photo", "photo", ".pics/photo", "/my.pics/photo"},
      {"/dir/", "", "/dir/", "/dir"},
      {"/dir//", "", "/dir//", "/dir/"},  // only one trailing separator goes
      {"/home/a/Mare.JPG", "Mare.JPG", ".JPG", "/home/a/Mare.JPG"},
      {"", "", "", ""},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.percorso);
    EXPECT_EQ(mq::EstraiNomeFile(c.percorso), c.nome);
    EXPECT_EQ(mq::EstraiEstensione(c.percorso), c.estensione);
    EXPECT_EQ(mq::TogliBarra(c.percorso), c.senzaBarra);
  }
}

// The names of the puzzles for the two systems: ".exe" added or taken away once, in any case.
TEST(PuzzleBas, ExtensionAddedOrTakenAwayOnce) {
  const struct {
    const char* nome;
    const char* con;
    const char* senza;
  } casi[] = {
      {"Mare", "Mare.exe", "Mare"},
      {"Mare.exe", "Mare.exe", "Mare"},
      {"Mare.EXE", "Mare.EXE", "Mare"},
      {"Mare.exe.exe", "Mare.exe.exe", "Mare.exe"},
      {"exe", "exe.exe", "exe"},
      {".exe", ".exe", ""},
      {"/a.exe/Mare", "/a.exe/Mare.exe", "/a.exe/Mare"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(mq::ConEstensione(c.nome, ".exe"), c.con);
    EXPECT_EQ(mq::SenzaEstensione(c.nome, ".exe"), c.senza);
  }
}

TEST(PuzzleBas, UpperCaseCoversEveryLetterWhateverTheLocale) {
  // The tests run in the C locale.
  const struct {
    const char* da;
    const char* a;
  } casi[] = {
      {"mare", "MARE"},
      {"città", "CITTÀ"},
      {"Però Ècco ÿ", "PERÒ ÈCCO Ÿ"},
      {"łódź", "ŁÓDŹ"},
      {"12_x-y.z", "12_X-Y.Z"},
      {"\xff\xc3 à", "\xff\xc3 À"},  // bytes that are not UTF-8 stay as they are
      {"", ""},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.da);
    EXPECT_EQ(mq::Maiuscolo(c.da), c.a);
  }
}

TEST(PuzzleBas, TemporaryFolderEndsInSeparator) {
  const prova::Variabile tmpdir("TMPDIR", "/var/tmp");  // back as it was at the end
  EXPECT_EQ(mq::CartellaTemp(), "/var/tmp/");
  setenv("TMPDIR", "/var/tmp/", 1);
  EXPECT_EQ(mq::CartellaTemp(), "/var/tmp/");
  unsetenv("TMPDIR");
  EXPECT_EQ(mq::CartellaTemp(), "/tmp/");
  setenv("TMPDIR", ("/" + std::string(300, 'x')).c_str(), 1);
  EXPECT_EQ(mq::CartellaTemp(), "");
}

TEST(PuzzleBas, PictureFilterMatchesAnyLetterCase) {
  const std::string f = mq::FiltroSceltaFile("File Immagine (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif");
  const auto tab = f.find('\t');
  ASSERT_NE(tab, std::string::npos);
  EXPECT_EQ(f.substr(0, tab), "File Immagine");
  const std::string modello = f.substr(tab + 1);
  for (const char* si : {"a.bmp", "a.JPG", "Mare.Bmp", "x.gIf", "my.pics.jpg"})
    EXPECT_TRUE(fl_filename_match(si, modello.c_str())) << si;
  for (const char* no : {"a.png", "a.jpeg", "bmp", "a.bmpx", "a.jp"})
    EXPECT_FALSE(fl_filename_match(no, modello.c_str())) << no;
  // A dialog that matches any case by itself (Windows') gets the patterns as written.
  EXPECT_EQ(mq::FiltroSceltaFile("File Immagine (*.bmp;*.jpg)|*.bmp;*.jpg", false), "File Immagine\t*.{bmp,jpg}");
}

TEST(PuzzleBas, UsableWidthIs97PercentRoundedToEven) {
  EXPECT_EQ(mq::LarghezzaUtile(273), 265);  // 264.81
  EXPECT_EQ(mq::LarghezzaUtile(50), 48);    // 48.5 goes to the even 48
  EXPECT_EQ(mq::LarghezzaUtile(150), 146);  // 145.5 goes to the even 146
  EXPECT_EQ(mq::LarghezzaUtile(0), 0);
}

// One unit per byte: the shortening rule without a display.
double Lunghezza(std::string_view s) { return static_cast<double>(s.size()); }

TEST(PuzzleBas, PathEllipsisKeepsTheFileName) {
  EXPECT_EQ(mq::AccorciaPercorso("/a/b/c.jpg", 10, Lunghezza), "/a/b/c.jpg");
  EXPECT_EQ(mq::AccorciaPercorso("/home/someone/pictures/sea.jpg", 20, Lunghezza), "/home/som.../sea.jpg");
  // The file name alone is too wide: as much of its end as fits.
  EXPECT_EQ(mq::AccorciaPercorso("/d/averyveryverylongname.jpg", 12, Lunghezza), "...gname.jpg");
  // No separator at all.
  EXPECT_EQ(mq::AccorciaPercorso("abcdefghijkl", 8, Lunghezza), "...hijkl");
  EXPECT_EQ(mq::AccorciaPercorso("/x/abc", 2, Lunghezza), "...");
  // A two-byte character is kept whole or dropped whole.
  EXPECT_EQ(mq::AccorciaPercorso("/perché/foto/mare.jpg", 19, Lunghezza), "/perch.../mare.jpg");
}

}  // namespace

// The resource-picture loader: its temporary "LRP" file never outlives a call, and its errors
// carry number, description and source.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Cartella.h"
#include "cLoadResPicture.h"

namespace {

using prova::Casa;
using prova::Voci;

// True when s ends with coda; the size check runs first so that s.size() - coda.size() cannot wrap
// around as an unsigned value when the tail is longer than the string.
bool FinisceCon(const std::string& s, const std::string& coda) {
  return s.size() >= coda.size() && s.compare(s.size() - coda.size(), coda.size(), coda) == 0;
}

// The loader with the private members open to the test and resource data of the test's choice.
struct Caricatore : mq::cLoadResPicture {
  using cLoadResPicture::DeleteTempFile;
  using cLoadResPicture::SystemErrorText;
  using cLoadResPicture::TempFileName;
  using cLoadResPicture::TempFolder;
  // The bytes handed out as resource data when propri is set; the returned span points into this
  // string, so it must stay unchanged while a load is reading it.
  std::string dati;
  bool propri = false;
  // With propri false, the call goes to the loader's own lookup, so id and type reach the real
  // resources; with propri true, id and type are ignored and dati is returned, even when it is
  // empty.
  std::span<const unsigned char> DatiRisorsa(int id, std::string_view type) override {
    if (!propri) return cLoadResPicture::DatiRisorsa(id, type);
    return {reinterpret_cast<const unsigned char*>(dati.data()), dati.size()};
  }
};

// Resource 310 of type CUSTOM is the picture the screenshot tests tile as the background texture;
// after a successful load, no file starting with LRP is left in the temporary folder.
TEST(Risorse, LaTramaSiCaricaENonLasciaFile) {
  Casa c;
  Caricatore l;
  mq::Immagine im;
  ASSERT_TRUE(l.LoadResPicture(310, "CUSTOM", im));
  // Three bytes per pixel are expected: 143 * 118 * 3 = 50622.
  EXPECT_EQ(im.w, 143);
  EXPECT_EQ(im.h, 118);
  EXPECT_EQ(im.rgb.size(), 143u * 118u * 3u);
  EXPECT_TRUE(Voci(c / "tmp", "LRP").empty());
}

TEST(Risorse, GuastiDiventanoErroriConOrigineDellaClasseESenzaFile) {
  Casa c;
  struct Caso {
    const char* nome;
    int id;
    const char* tipo;
    bool propri;
    std::string dati;
    int numero;
  } casi[] = {
      {"non e un'immagine", 310, "CUSTOM", true, "soltanto testo, niente pixel", 481},
      {"jpeg rotto", 310, "CUSTOM", true, std::string("\xFF\xD8\xFF\xE0rotto", 9), 481},
      {"risorsa vuota", 310, "CUSTOM", true, "", 326},
      {"id sconosciuto", 999, "CUSTOM", false, "", 326},
      {"tipo sconosciuto", 310, "SOUND", false, "", 326},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    Caricatore l;
    l.propri = k.propri;
    l.dati = k.dati;
    // The target starts at 2x3, so the check on im.w below shows that a failed load leaves it as
    // it was.
    mq::Immagine im(2, 3);
    const mq::Esito e = l.LoadResPicture(k.id, k.tipo, im);
    EXPECT_FALSE(e);
    EXPECT_EQ(e.codice(), k.numero);
    EXPECT_FALSE(e.testo().empty());
    // The source is the program name, which the last line shows is the test binary's name, with
    // ".cLoadResPicture" after it.
    EXPECT_EQ(e.origine(), mq::NomeProgramma() + ".cLoadResPicture");
    EXPECT_EQ(im.w, 2) << "no picture on failure";
    EXPECT_TRUE(Voci(c / "tmp", "LRP").empty());
  }
  EXPECT_EQ(mq::NomeProgramma(), "test_risorse");
}

TEST(Risorse, CartellaTemporaneaEFileTemporaneo) {
  Casa c;
  EXPECT_EQ(Caricatore::TempFolder(), c / "tmp/");
  // An empty TMPDIR counts as unset and gives /tmp/; it is put back at once so that the files made
  // below land in the test's folder.
  setenv("TMPDIR", "", 1);
  EXPECT_EQ(Caricatore::TempFolder(), "/tmp/");
  setenv("TMPDIR", (c / "tmp").c_str(), 1);

  std::string nome;
  // An empty folder means the default temporary folder; the file is created at once and is empty,
  // and its name starts with the folder and the prefix.
  ASSERT_TRUE(Caricatore::TempFileName("LRP", "", nome));
  EXPECT_EQ(nome.rfind(c / "tmp/LRP", 0), 0u) << nome;
  struct stat st {};
  ASSERT_EQ(stat(nome.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 0);
  Caricatore::DeleteTempFile(nome);
  EXPECT_NE(stat(nome.c_str(), &st), 0);
  // DeleteTempFile is expected to ignore both a file that is already gone and an empty name.
  Caricatore::DeleteTempFile(nome);  // already gone: ignored
  Caricatore::DeleteTempFile("");

  EXPECT_EQ(Caricatore::SystemErrorText(ENOENT), std::strerror(ENOENT));
}

TEST(Risorse, CartellaTemporaneaInaccessibile) {
  Casa c;
  std::string nome;
  mq::Esito e = Caricatore::TempFileName("LRP", c / "manca", nome);
  EXPECT_FALSE(e);
  // The code is the errno value ORed with 10000, and the text is strerror's text for that value.
  EXPECT_EQ(e.codice(), ENOENT | 10000);
  EXPECT_EQ(e.testo(), std::strerror(ENOENT));
  EXPECT_TRUE(FinisceCon(e.origine(), ".cAniCursor")) << e.origine();
  EXPECT_EQ(nome, "");
  // Inside the loader the same error comes out under the class's own source.
  setenv("TMPDIR", (c / "manca").c_str(), 1);
  mq::Immagine im;
  e = Caricatore().LoadResPicture(310, "CUSTOM", im);
  EXPECT_FALSE(e);
  EXPECT_EQ(e.codice(), ENOENT | 10000);
  EXPECT_EQ(e.testo(), std::strerror(ENOENT));
  EXPECT_TRUE(FinisceCon(e.origine(), ".cLoadResPicture")) << e.origine();
  // Root is not held back by permission bits, so the read-only folder below would not make the
  // call fail.
  if (geteuid() == 0) return;  // root writes anywhere
  // Mode 0500 allows only reading and searching, so creating the temporary file is expected to
  // fail with EACCES.
  chmod((c / "tmp").c_str(), 0500);
  setenv("TMPDIR", (c / "tmp").c_str(), 1);
  e = Caricatore::TempFileName("LRP", "", nome);
  EXPECT_FALSE(e);
  EXPECT_EQ(e.codice(), EACCES | 10000);
  EXPECT_TRUE(FinisceCon(e.origine(), ".cAniCursor"));
}

}  // namespace

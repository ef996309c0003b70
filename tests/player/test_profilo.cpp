// The private-profile file: reading with defaults, and writes that change one line only.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ProfiloPrivato.h"
#include "test_record_cartella.h"

namespace {

using prova_record::Cartella;
using prova_record::Leggi;
using prova_record::Scrivi;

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
  Cartella c;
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
  for (const Caso& k : casi)
    EXPECT_EQ(mq::LeggiProfilo(f, k.sezione, k.chiave, "0"), k.atteso) << k.sezione << "/" << k.chiave;
  EXPECT_EQ(mq::LeggiProfilo(c / "manca.sco", "Immagine", "0", "0"), "0");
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
      {"sezione in fondo senza a capo finale", "[Immagine]\n0=x", "1",
       "[Immagine]\n0=x\n1=Bea       7"},
  };
  for (const Caso& k : casi)
    EXPECT_EQ(mq::ProfiloConChiave(k.prima, "Immagine", k.chiave, "Bea       7"), k.dopo) << k.nome;
}

TEST(Profilo, ScritturaSuDiscoCreaSostituisceEConservaIlResto) {
  Cartella c;
  const std::string f = c / "r.sco";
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
  EXPECT_EQ(prova_record::FileCon(c.path, "r.sco.").size(), 0u) << "no temporary left beside it";
}

TEST(Profilo, ScritturaFallitaLasciaIlVecchioFileERiportaLErrore) {
  Cartella c;
  const mq::EsitoProfilo manca = mq::ScriviProfilo(c / "manca/r.sco", "Immagine", "0", "A 1");
  EXPECT_EQ(manca.codice, ENOENT);
  EXPECT_FALSE(manca.descrizione.empty());

  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  const std::string cartella = c / "chiusa";
  mkdir(cartella.c_str(), 0700);
  const std::string f = cartella + "/r.sco";
  Scrivi(f, kFileMisto);
  chmod(cartella.c_str(), 0500);
  const mq::EsitoProfilo esito = mq::ScriviProfilo(f, "Immagine", "0", "Bea       7");
  chmod(cartella.c_str(), 0700);
  EXPECT_EQ(esito.codice, EACCES);
  EXPECT_EQ(Leggi(f), kFileMisto);

  chmod(f.c_str(), 0);  // a file that cannot be read is not replaced by a one-key file
  EXPECT_EQ(mq::ScriviProfilo(f, "Immagine", "0", "Bea       7").codice, EACCES);
  chmod(f.c_str(), 0600);
  EXPECT_EQ(Leggi(f), kFileMisto);
}

}  // namespace

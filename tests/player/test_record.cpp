// The records: what the label shows, what beats a record, what is stored and where.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "Cartella.h"
#include "FileRecord.h"

namespace {

using prova::Casa;
using prova::Leggi;
using prova::Scrivi;

TEST(Record, DecisioniSullaVoceLetta) {
  struct Caso {
    const char* nome;
    std::string voce;
    int tempo;
    const char* etichetta;
    bool battuto;
  } casi[] = {
      {"nessun record", "0", 300, "-------", true},
      {"tempo piu breve", "Anna      95", 94, "Anna\n01:35", true},
      {"tempo uguale non e record", "Anna      95", 95, "Anna\n01:35", false},
      {"tempo piu lungo", "Anna      95", 96, "Anna\n01:35", false},
      {"tempo non numerico", "Bob       xx", 30000, "Bob\n00:00", true},
      {"tempo mancante", "Bob", 30000, "Bob\n00:00", true},
      {"nome pieno", "Abcdefghij12", 12, "Abcdefghij\n00:12", false},
      {"oltre l'ora", "Ugo       3725", 4000, "Ugo\n02:05", false},
      // Names with accented letters: ten characters, not ten bytes.
      {"accento in fondo",
       "Pierluigi\xC3\xB2"
       "95",
       94, "Pierluigi\xC3\xB2\n01:35", true},
      {"accento e spazi", "Niccol\xC3\xB2   95", 95, "Niccol\xC3\xB2\n01:35", false},
      // Entries written when the name was cut at ten bytes still load.
      {"vecchio, mezzo carattere",
       "Pierluigi\xC3"
       "95",
       96, "Pierluigi\n01:35", false},
      {"vecchio, accento e spazi", "Niccol\xC3\xB2  95", 94, "Niccol\xC3\xB2\n01:35", true},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    EXPECT_EQ(mq::EtichettaRecord(k.voce), k.etichetta);
    EXPECT_EQ(mq::BatteRecord(k.voce, k.tempo), k.battuto);
  }
}

TEST(Record, NomeVuotoNonScriveNomeCortoPaddatoADieci) {
  EXPECT_FALSE(mq::NuovaVoce("", 50));
  EXPECT_FALSE(mq::NuovaVoce("          ", 50));
  EXPECT_EQ(mq::NuovaVoce("Anna", 95), "Anna      95");
  EXPECT_EQ(mq::NuovaVoce("Annamaria Rossi", 95), "Annamaria 95");
  EXPECT_EQ(mq::NuovaVoce(" Li", 7), " Li       7");
  // Cut and padded by characters: an accented letter is never split.
  EXPECT_EQ(mq::NuovaVoce("Pierluigi\xC3\xB2x", 95),
            "Pierluigi\xC3\xB2"
            "95");
  EXPECT_EQ(mq::NuovaVoce("Jos\xC3\xA9", 8), "Jos\xC3\xA9      8");
  EXPECT_EQ(mq::NuovaVoce("\xE5\xA4\xA7\xF0\x9F\x98\x80", 3), "\xE5\xA4\xA7\xF0\x9F\x98\x80        3");
  // Control characters (a pasted line break, a tab, DEL, C1) are left out.
  EXPECT_EQ(mq::NuovaVoce("A\n[B]", 5), "A[B]      5");
  EXPECT_EQ(mq::NuovaVoce("\r\nAn\tna\x7F\xC2\x85", 5), "Anna      5");
  EXPECT_FALSE(mq::NuovaVoce("\n\r\n", 5));
}

TEST(Record, UnNomeConUnACapoNonRompeIlFile) {
  Casa c;
  const std::string percorso = c / "r.sco";
  Scrivi(percorso, "[Immagine]\n0=Anna      95\n2=Zeno      12\n");
  ASSERT_TRUE(mq::ScriviRecord(percorso, 1, *mq::NuovaVoce("A\n[B]", 7)));
  EXPECT_EQ(mq::EtichettaRecord(mq::VoceRecord(percorso, 0)), "Anna\n01:35");
  EXPECT_EQ(mq::EtichettaRecord(mq::VoceRecord(percorso, 1)), "A[B]\n00:07");
  EXPECT_EQ(mq::EtichettaRecord(mq::VoceRecord(percorso, 2)), "Zeno\n00:12");
}

TEST(Record, FileNellaCartellaDatiConChiaviPerLivelloCondiviseDaOgniPuzzle) {
  Casa c;
  setenv("XDG_DATA_HOME", (c / "dati/annidata/giu").c_str(), 1);
  const std::string percorso = mq::PercorsoFileRecord();
  EXPECT_EQ(percorso, c / "dati/annidata/giu/Mosaiquarium.sco");
  struct stat st {};
  EXPECT_EQ(stat((c / "dati/annidata/giu").c_str(), &st), 0) << "folder created";

  // Without a file every level reads as no record, and the first timed solve is a record.
  for (int livello : {0, 1, 2}) {
    EXPECT_EQ(mq::VoceRecord(percorso, livello), "0");
    EXPECT_TRUE(mq::BatteRecord(mq::VoceRecord(percorso, livello), 300));
  }
  ASSERT_TRUE(mq::ScriviRecord(percorso, 1, *mq::NuovaVoce("Anna", 95)));
  EXPECT_EQ(Leggi(percorso), "[Immagine]\n1=Anna      95\n");
  // Another puzzle (another picture) finds the same entry under the same key.
  EXPECT_EQ(mq::EtichettaRecord(mq::VoceRecord(mq::PercorsoFileRecord(), 1)), "Anna\n01:35");
  EXPECT_EQ(mq::VoceRecord(percorso, 0), "0");
  ASSERT_TRUE(mq::ScriviRecord(percorso, 1, *mq::NuovaVoce("Bea", 80)));
  EXPECT_EQ(Leggi(percorso), "[Immagine]\n1=Bea       80\n");

  setenv("XDG_DATA_HOME", "relativa", 1);  // not absolute: ignored, as for any XDG folder
  const prova::Variabile home("HOME", (c / "casa").c_str());
  EXPECT_EQ(mq::PercorsoFileRecord(), c / "casa/.local/share/Mosaiquarium.sco");
}

}  // namespace

// The game window driven as a person plays it, with synthesised mouse events and a driven clock.
#include <FL/Fl.H>
#include <FL/Fl_Input.H>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>

#include "Agganci.h"
#include "Cartella.h"
#include "Controlli.h"
#include "Costanti.h"
#include "Cursori.h"
#include "Disposizione.h"
#include "Eventi.h"
#include "FigureDiProva.h"
#include "Modali.h"
#include "OrologioFinto.h"
#include "Tessere.h"
#include "frmMessaggi.h"
#include "frmPuzzle.h"

using namespace mq;
using namespace mq::giocatore;

namespace {

Colore Motivo(int x, int y) {
  return {static_cast<unsigned char>(x * 255 / 400), static_cast<unsigned char>(y * 255 / 400), 128};
}

class Gioco : public testing::Test {
 protected:
  void SetUp() override {
    prova::ScriviBmp(cartella / "matrix.bmp", 400, 380, Motivo);
    finestra = std::make_unique<frmPuzzle>(1024, 768, 768, orologio);
    ASSERT_TRUE(finestra->Form_Load(cartella.path));
    // Closes every modal box (end-of-game messages, alerts) as soon as it shows, and counts them.
    modali.emplace();
  }
  void TearDown() override {
    modali.reset();
    finestra.reset();
  }
  int modaliChiuse() const { return modali ? modali->chiuse() : 0; }

  void Evento(int e, int x, int y, int stato, int tasto = 0) { prova::Evento(finestra.get(), e, x, y, stato, tasto); }
  // Drags a tile by a point inside its body to put its window's corner at dest.
  void Trascina(int i, Punto dest, int tasto = FL_LEFT_MOUSE) {
    Tessera* t = finestra->picTessera[i - 1];
    const Sagoma& s = SagomaDi(i);
    const int gx = s.dx + 30, gy = s.dy + 30;  // always inside the body
    const int stato = tasto == FL_LEFT_MOUSE ? FL_BUTTON1 : FL_BUTTON3;
    Evento(FL_PUSH, t->x() + gx, t->y() + gy, stato, tasto);
    Evento(FL_DRAG, (t->x() + dest.x + 2 * gx) / 2, (t->y() + dest.y + 2 * gy) / 2, stato);
    Evento(FL_DRAG, dest.x + gx, dest.y + gy, stato);
    Evento(FL_RELEASE, dest.x + gx, dest.y + gy, 0, tasto);
  }
  Punto Tavola() const { return {finestra->picPuzzle->x(), finestra->picPuzzle->y()}; }
  void Avvia(int livello, bool aTempo = true) {
    if (finestra->partita().senzaTempo() == aTempo) finestra->chkTimer_Click();
    finestra->optLevel_Click(livello);
    finestra->cmdStart_Click();
  }
  void Attendi(int secondi) {
    orologio.ms += secondi * 1000LL;
    finestra->Timer1_Timer();
  }

  prova::Casa casa;
  prova::Cartella cartella;
  prova::OrologioFinto orologio;
  std::unique_ptr<frmPuzzle> finestra;
  std::optional<prova::Sorvegliante> modali;
};

TEST_F(Gioco, SchermataIniziale) {
  auto& f = *finestra;
  EXPECT_FALSE(f.cmdStart->active());
  f.cmdStart_Click();  // no level yet: no game, whatever calls it
  EXPECT_FALSE(f.partita().inGioco());
  EXPECT_FALSE(f.timerAttivo());
  EXPECT_TRUE(f.picStart->visible());
  EXPECT_FALSE(f.picDisplay->visible());
  EXPECT_FALSE(f.picProgress->visible());
  EXPECT_TRUE(f.lblTitolo[0]->visible() && f.imgchiodo->visible());
  EXPECT_EQ(f.picPuzzle->x(), 330);
  EXPECT_EQ(f.picPuzzle->y(), 204);
  // The board shows the picture's top-left 360 by 360.
  EXPECT_EQ(f.picPuzzle->immagine.At(0, 0), Motivo(0, 0));
  EXPECT_EQ(f.picPuzzle->immagine.At(359, 359), Motivo(359, 359));
  // Every tile hidden, each in its own slot.
  const auto slot = PosizioniSlot(1024, 768, 768);
  std::set<std::pair<int, int>> posti, occupati;
  for (auto p : slot) posti.insert({p.x, p.y});
  for (auto* t : f.picTessera) {
    EXPECT_FALSE(t->visible());
    EXPECT_TRUE(posti.count({t->x(), t->y()}));
    occupati.insert({t->x(), t->y()});
  }
  EXPECT_EQ(occupati.size(), 36u);
}

// The controls stand where the stage's table (which the web page is served too) puts them.
TEST_F(Gioco, ControlliDoveLiMetteLaTabella) {
  auto& f = *finestra;
  const std::pair<std::string_view, Fl_Widget*> controlli[] = {
      {"optLevel(0)", f.optLevel[0]}, {"optLevel(1)", f.optLevel[1]}, {"optLevel(2)", f.optLevel[2]},
      {"cmdStart", f.cmdStart},       {"chkTimer", f.chkTimer},       {"cmdInfo", f.cmdInfo},
      {"cmdEsci", f.cmdEsci},         {"Image2", f.Image2},           {"Label2", f.Label2},
      {"lblWinner", f.lblWinner},     {"cmdBack", f.cmdBack}};
  ASSERT_EQ(std::size(controlli), std::size(kComandi));
  for (const auto& [nome, w] : controlli) {
    SCOPED_TRACE(nome);
    const Comando& c = ComandoDi(nome);
    const Fl_Widget* p = c.sede == Sede::Start ? static_cast<Fl_Widget*>(f.picStart) : f.picDisplay;
    EXPECT_EQ(w->parent(), p);
    EXPECT_EQ((Rettangolo{w->x() - p->x(), w->y() - p->y(), w->w(), w->h()}), c.r);
    EXPECT_EQ(w->image() != nullptr, !c.figura.empty());
  }
}

TEST_F(Gioco, FiguraPiccolaLasciaIlGrigio) {
  prova::Cartella c;
  prova::ScriviBmp(c / "Matrix.bmp", 200, 150, Motivo);
  frmPuzzle f(1024, 768, 768, orologio);
  ASSERT_TRUE(f.Form_Load(c.path));
  EXPECT_EQ(f.picPuzzle->immagine.At(199, 149), Motivo(199, 149));
  EXPECT_EQ(f.picPuzzle->immagine.At(200, 10), kGrigioTavola);
  EXPECT_EQ(f.picPuzzle->immagine.At(10, 150), kGrigioTavola);
  f.optLevel_Click(2);
  f.cmdStart_Click();
  // Tile 36 is cut from the grey, tile 1 from the picture.
  EXPECT_EQ(f.picTessera[35]->Quadrato().At(35, 35), kGrigioTavola);
  EXPECT_EQ(f.picTessera[0]->Quadrato().At(5, 15), Motivo(5, 5));
  f.cmdBack_Click();
}

TEST_F(Gioco, ImmagineMancanteOIllegibileFermaIlProgramma) {
  // Missing, then present but not a picture: each time a message, and Form_Load says to stop.
  prova::Cartella c;
  for (const char* contenuto : {"", "non una figura"}) {
    if (*contenuto) prova::Scrivi(c / "MATRIX.JPG", contenuto);
    frmPuzzle f(1024, 768, 768, orologio);
    const int prima = modaliChiuse();
    EXPECT_FALSE(f.Form_Load(c.path)) << contenuto;
    EXPECT_EQ(modaliChiuse(), prima + 1) << contenuto;
  }
}

TEST_F(Gioco, PartitaCompletaFinisceUnaVolta) {
  Avvia(0);
  auto& f = *finestra;
  EXPECT_TRUE(f.partita().inGioco());
  EXPECT_TRUE(f.timerAttivo());
  for (int i = 1; i <= kTessere; ++i) {
    Trascina(i, PosizioneCasa(i, Tavola()));
    if (i < kTessere) {
      EXPECT_EQ(f.partita().TessereInserite(), i);
      EXPECT_EQ(f.picTessera[i - 1]->x(), PosizioneCasa(i, Tavola()).x);
      EXPECT_FALSE(f.picTessera[i - 1]->active());
    }
    if (i == 20) Attendi(7);
  }
  EXPECT_EQ(f.partita().partiteConcluse(), 1);
  EXPECT_FALSE(f.partita().inGioco());
  EXPECT_FALSE(f.timerAttivo());
  EXPECT_EQ(f.partita().TempoGioco(), 7);
  EXPECT_TRUE(f.picStart->visible());
  for (auto* t : f.picTessera) EXPECT_TRUE(!t->visible() && t->active());
  Attendi(1);  // a late tick ends nothing more
  EXPECT_EQ(f.partita().partiteConcluse(), 1);
  EXPECT_TRUE(f.cmdStart->active());
}

// The records through the window: a new record asks for the name, which the records file keeps
// and the next game shows; the same time again is no record and leaves the file alone.
TEST_F(Gioco, IlRecordVaDallaFinestraAlFile) {
  modali.reset();
  auto& f = *finestra;
  const std::string file = casa / "dati/Mosaiquarium.sco";
  struct Caso {
    int secondi;
    const char* nome;
    bool chiede;
    const char* etichettaAllInizio;
    const char* contenuto;
  } casi[] = {
      {95, "Anna", true, "-------", "[Immagine]\n1=Anna      95\n"},
      {95, "Bo", false, "Anna\n01:35", "[Immagine]\n1=Anna      95\n"},
      {60, "", true, "Anna\n01:35", "[Immagine]\n1=Anna      95\n"},  // no name: nothing written
      {60, "Bea", true, "Anna\n01:35", "[Immagine]\n1=Bea       60\n"},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    Avvia(1);
    EXPECT_STREQ(f.lblWinner->label(), k.etichettaAllInizio);
    for (int i = 1; i < kTessere; ++i) Trascina(i, PosizioneCasa(i, Tavola()));
    Attendi(k.secondi);
    bool chiesto = false;
    prova::Quando([] { return prova::Modale<frmMessaggi>() != nullptr; },
                  [&] {
                    auto* m = prova::Modale<frmMessaggi>();
                    chiesto = m->txtRecord->visible();
                    prova::Digita(m, k.nome);
                    prova::Tasto(m, FL_Enter);
                  });
    Trascina(kTessere, PosizioneCasa(kTessere, Tavola()));
    EXPECT_EQ(chiesto, k.chiede);
    EXPECT_EQ(prova::Leggi(file), k.contenuto);
  }
}

// A named pipe in the records file's place: no record is read and none is written, and
// nothing waits on it (the alarm ends a test that hangs).
TEST_F(Gioco, UnTuboAlPostoDeiRecordNonFermaIlGioco) {
  modali.reset();
  auto& f = *finestra;
  const std::string file = casa / "dati/Mosaiquarium.sco";
  std::filesystem::create_directories(casa / "dati");
  ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
  alarm(30);
  Avvia(0);
  EXPECT_STREQ(f.lblWinner->label(), "-------");
  for (int i = 1; i < kTessere; ++i) Trascina(i, PosizioneCasa(i, Tavola()));
  Attendi(50);
  // The new record's name is typed; the box that says it could not be kept is closed.
  int avvisi = 0;
  prova::Sorvegliante risposte([&](Fl_Window& w) {
    if (auto* m = dynamic_cast<frmMessaggi*>(&w)) {
      prova::Digita(m, "Anna");
      prova::Tasto(m, FL_Enter);
      return false;
    }
    ++avvisi;
    return true;
  });
  Trascina(kTessere, PosizioneCasa(kTessere, Tavola()));
  alarm(0);
  EXPECT_EQ(f.partita().partiteConcluse(), 1);
  EXPECT_EQ(avvisi, 1) << "the failed write is told";
  EXPECT_EQ(std::filesystem::status(file).type(), std::filesystem::file_type::fifo);
}

// Esc is the cancel key of "&Esci", which a game hides: during a game it does nothing; on the
// start screen it still closes the program.
TEST_F(Gioco, EscChiudeSoloDallaSchermataIniziale) {
  auto& f = *finestra;
  f.show();
  Avvia(0);
  ASSERT_FALSE(f.cmdEsci->visible_r());
  prova::Tasto(&f, FL_Escape);
  EXPECT_TRUE(f.shown()) << "Esc during a game closed the program";
  EXPECT_TRUE(f.timerAttivo()) << "the game goes on";
  f.cmdBack_Click();
  ASSERT_TRUE(f.cmdEsci->visible_r());
  prova::Tasto(&f, FL_Escape);
  EXPECT_FALSE(f.shown());
}

TEST_F(Gioco, RilasciSbagliatiTornanoAlPosto) {
  Avvia(1);
  auto& f = *finestra;
  Tessera* t17 = f.picTessera[16];
  const Punto slot{t17->x(), t17->y()}, casa = PosizioneCasa(17, Tavola());
  Trascina(17, {casa.x + 30, casa.y});  // one pixel too far
  EXPECT_EQ((Punto{t17->x(), t17->y()}), slot);
  Trascina(17, PosizioneCasa(18, Tavola()));  // another tile's cell
  EXPECT_EQ((Punto{t17->x(), t17->y()}), slot);
  Trascina(17, {5, 5});  // off the board
  EXPECT_EQ((Punto{t17->x(), t17->y()}), slot);
  Trascina(17, {casa.x + 29, casa.y}, FL_RIGHT_MOUSE);  // the right button does nothing
  EXPECT_EQ((Punto{t17->x(), t17->y()}), slot);
  EXPECT_EQ(f.partita().TessereInserite(), 0);
  Trascina(17, {casa.x + 29, casa.y});
  EXPECT_EQ((Punto{t17->x(), t17->y()}), casa);
  // A fixed tile ignores presses.
  Trascina(17, {5, 5});
  EXPECT_EQ((Punto{t17->x(), t17->y()}), casa);
  EXPECT_EQ(f.partita().TessereInserite(), 1);
  f.cmdBack_Click();
}

TEST_F(Gioco, PressioneFuoriDallaSagomaPassaSotto) {
  Avvia(0);
  auto& f = *finestra;
  // Tile 8 has a socket on its left; put tile 13 under it so that the socket shows tile 13.
  Tessera* sopra = f.picTessera[7];
  Tessera* sotto = f.picTessera[12];
  sotto->position(500, 300);
  sopra->position(500, 300);
  f.insert(*sotto, f.children());
  f.insert(*sopra, f.children());
  const int px = 500 + 3, py = 300 + 10 + 30;  // inside tile 8's left socket, inside tile 13's body
  ASSERT_FALSE(sopra->sagoma().Contiene(3, 40));
  ASSERT_TRUE(sotto->sagoma().Contiene(3, 40));
  Evento(FL_PUSH, px, py, FL_BUTTON1, FL_LEFT_MOUSE);
  EXPECT_EQ(f.child(f.children() - 1), sotto);  // the tile beneath was picked up
  Evento(FL_RELEASE, px, py, 0, FL_LEFT_MOUSE);
  // A press in an empty margin of a tile reaches the window, not the tile.
  const int prima = f.partita().TessereInserite();
  Tessera* t3 = f.picTessera[2];  // body at (0, 0): the right margin beside the socket is empty
  t3->position(600, 600);
  f.insert(*t3, f.children());
  ASSERT_FALSE(t3->sagoma().Contiene(65, 5));
  Evento(FL_PUSH, 665, 605, FL_BUTTON1, FL_LEFT_MOUSE);
  Evento(FL_DRAG, 700, 650, FL_BUTTON1);
  Evento(FL_RELEASE, 700, 650, 0, FL_LEFT_MOUSE);
  EXPECT_EQ((Punto{t3->x(), t3->y()}), (Punto{600, 600}));
  EXPECT_EQ(f.partita().TessereInserite(), prima);
  f.cmdBack_Click();
}

TEST_F(Gioco, PartitaATempoPersa) {
  Avvia(2);
  auto& f = *finestra;
  EXPECT_EQ(f.partita().TempoLimite(), 180);
  Attendi(0);
  EXPECT_STREQ(f.lblTimer->label(), "03:00");
  const std::pair<int, Colore> colori[] = {
      {149, {0, 255, 0}}, {1, {255, 255, 0}}, {14, {255, 255, 0}}, {1, {255, 0, 0}}};  // 31, 30, 16, 15 left
  for (auto [passo, colore] : colori) {
    Attendi(passo);
    EXPECT_EQ(f.picProgress->colore, colore) << f.partita().TempoGioco();
  }
  // A tile held when the time runs out: the release that follows does nothing.
  Tessera* t = f.picTessera[0];
  Evento(FL_PUSH, t->x() + 30, t->y() + 40, FL_BUTTON1, FL_LEFT_MOUSE);
  Attendi(15);
  EXPECT_STREQ(f.lblTimer->label(), "00:00");
  EXPECT_EQ(f.picProgress->riempimento, f.picProgress->w());
  EXPECT_EQ(f.partita().TipoMessaggio(), kMessaggioTempoScaduto);
  EXPECT_EQ(f.partita().partiteConcluse(), 1);
  EXPECT_FALSE(f.timerAttivo());
  Evento(FL_RELEASE, t->x() + 30, t->y() + 40, 0, FL_LEFT_MOUSE);
  EXPECT_EQ(f.partita().TessereInserite(), 0);
  EXPECT_EQ(f.partita().partiteConcluse(), 1);
  EXPECT_TRUE(f.picStart->visible());
}

TEST_F(Gioco, PartitaSenzaTempo) {
  Avvia(0, false);
  auto& f = *finestra;
  Attendi(0);
  EXPECT_STREQ(f.lblTimer->label(), "00:00");
  Attendi(3725);
  EXPECT_STREQ(f.lblTimer->label(), "02:05");
  EXPECT_EQ(f.picProgress->riempimento, 0);
  EXPECT_TRUE(f.partita().inGioco());
  Attendi(40000);  // past what the 16-bit count holds
  EXPECT_EQ(f.partita().TempoGioco(), 32767);
  EXPECT_TRUE(f.partita().inGioco());
  f.cmdBack_Click();
}

TEST_F(Gioco, GuidaPerLivelloETornaIndietro) {
  auto& f = *finestra;
  const Immagine figura = f.picPuzzle->immagine;
  struct Caso {
    int livello;
    Colore riga0, riga1;
  };
  const Caso casi[] = {
      {0, Motivo(10, 0), {255, 255, 255}},
      {1,
       {static_cast<unsigned char>(255 - Motivo(10, 0).r), static_cast<unsigned char>(255 - Motivo(10, 0).g), 127},
       {static_cast<unsigned char>(255 - Motivo(10, 1).r), static_cast<unsigned char>(255 - Motivo(10, 1).g), 127}},
      {2, kGrigioTavola, kGrigioTavola},
  };
  // What the board shows: level 1 keeps the picture and lays the inverting shpMask over it.
  auto mostrato = [&](int x, int y) {
    const int X = f.picPuzzle->x() + x, Y = f.picPuzzle->y() + y;
    return f.shpMask->visible() ? f.shpMask->At(X, Y) : f.picPuzzle->immagine.At(x, y);
  };
  EXPECT_FALSE(f.shpMask->visible());
  for (const auto& c : casi) {
    Avvia(c.livello);
    EXPECT_EQ(mostrato(10, 0), c.riga0) << c.livello;
    EXPECT_EQ(mostrato(10, 1), c.riga1) << c.livello;
    EXPECT_EQ(f.shpMask->visible(), c.livello == 1);
    if (c.livello == 1) {
      EXPECT_EQ(f.shpMask->x(), f.picPuzzle->x());
      EXPECT_EQ(f.shpMask->y(), f.picPuzzle->y());
      EXPECT_EQ(f.shpMask->w(), 360);
      EXPECT_EQ(f.shpMask->h(), 360);
    }
    // The tiles always carry the picture itself.
    EXPECT_EQ(f.picTessera[35]->Quadrato().At(10, 11), figura.At(300, 301));
    EXPECT_TRUE(f.picDisplay->visible());
    f.cmdBack_Click();
    EXPECT_FALSE(f.partita().inGioco());
    EXPECT_FALSE(f.shpMask->visible());
    EXPECT_TRUE(f.picPuzzle->immagine.rgb == figura.rgb) << c.livello;
    EXPECT_TRUE(f.picStart->visible());
    EXPECT_FALSE(f.picDisplay->visible());
  }
  EXPECT_EQ(f.partita().partiteConcluse(), 3);
  EXPECT_EQ(modaliChiuse(), 0);  // abandoning shows no message
}

TEST_F(Gioco, IlTimerNonCambiaLivello) {
  auto& f = *finestra;
  f.chkTimer->value(1);
  f.chkTimer_Click();
  EXPECT_FALSE(f.cmdStart->active());
  f.optLevel_Click(1);
  EXPECT_TRUE(f.cmdStart->active());
  EXPECT_EQ(f.optLevel[1]->labelfont(), FL_HELVETICA_BOLD);
  EXPECT_EQ(f.optLevel[0]->labelfont(), FL_HELVETICA);
  EXPECT_EQ(f.partita().Livello(), 1);
}

// A second button pressed during a drag: while both are held the tile stays still; the release of
// the left button drops it where it stands.
TEST_F(Gioco, TrascinamentoConDueTasti) {
  Avvia(0);
  auto& f = *finestra;
  struct Caso {
    const char* nome;
    bool aCasa;   // the left button alone takes the tile home, else off the board
    int secondo;  // the other button, pressed after the left and released after it
  } casi[] = {
      {"a casa, destro", true, FL_RIGHT_MOUSE},
      {"fuori, destro", false, FL_RIGHT_MOUSE},
      {"fuori, centrale", false, FL_MIDDLE_MOUSE},
  };
  int fissate = 0;
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    const int i = 17 + fissate;
    Tessera* t = f.picTessera[i - 1];
    const Punto slot{t->x(), t->y()}, casa = PosizioneCasa(i, Tavola());
    // Where the left button alone leaves the tile, and where the pointer goes with both held.
    const Punto dest = k.aCasa ? casa : Punto{5, 5}, altrove = k.aCasa ? Punto{5, 5} : casa;
    const int gx = SagomaDi(i).dx + 30, gy = SagomaDi(i).dy + 30;
    const int altro = k.secondo == FL_RIGHT_MOUSE ? FL_BUTTON3 : FL_BUTTON2;
    Evento(FL_PUSH, t->x() + gx, t->y() + gy, FL_BUTTON1, FL_LEFT_MOUSE);
    Evento(FL_DRAG, dest.x + gx, dest.y + gy, FL_BUTTON1);
    Evento(FL_PUSH, dest.x + gx, dest.y + gy, FL_BUTTON1 | altro, k.secondo);
    Evento(FL_DRAG, altrove.x + gx, altrove.y + gy, FL_BUTTON1 | altro);
    EXPECT_EQ((Punto{t->x(), t->y()}), dest) << "the tile followed the pointer with two buttons held";
    Evento(FL_RELEASE, altrove.x + gx, altrove.y + gy, altro, FL_LEFT_MOUSE);
    Evento(FL_RELEASE, altrove.x + gx, altrove.y + gy, 0, k.secondo);
    if (k.aCasa) {
      ++fissate;
      EXPECT_EQ((Punto{t->x(), t->y()}), casa);
      EXPECT_FALSE(t->active());
    } else {
      EXPECT_EQ((Punto{t->x(), t->y()}), slot);
      EXPECT_TRUE(t->active());
    }
    EXPECT_EQ(f.partita().TessereInserite(), fissate);
  }
  f.cmdBack_Click();
}

// The board's frame when the end-of-game message shows: a lost game tells its loss over the
// sunken frame, which rises once the message is closed; a solved game's frame rises first.
TEST_F(Gioco, LaCorniceSiRialzaQuandoDiceLaFine) {
  auto& f = *finestra;
  const auto cornice = [&](bool incavata) {
    return TrattiCornice(f.picPuzzle->x(), f.picPuzzle->y(), f.picPuzzle->w(), f.picPuzzle->h(), incavata);
  };
  struct Caso {
    const char* nome;
    bool risolta;
    bool incavataAlMessaggio;
  } casi[] = {{"lost", false, true}, {"solved", true, false}};
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    modali.reset();
    std::optional<bool> incavata;
    prova::Sorvegliante guarda([&](Fl_Window& w) {
      if (dynamic_cast<frmMessaggi*>(&w)) incavata = f.corniceDipinta() == cornice(true);
      return true;
    });
    Avvia(2, !k.risolta);
    ASSERT_EQ(f.corniceDipinta(), cornice(true));
    if (k.risolta)
      for (int i = 1; i <= kTessere; ++i) Trascina(i, PosizioneCasa(i, Tavola()));
    else
      Attendi(180);
    ASSERT_TRUE(incavata.has_value()) << "no message";
    EXPECT_EQ(*incavata, k.incavataAlMessaggio);
    EXPECT_EQ(f.corniceDipinta(), cornice(false));
    EXPECT_FALSE(f.partita().inGioco());
  }
}

TEST_F(Gioco, OgniClicSulLivelloContaAncheSeGiaScelto) {
  auto& f = *finestra;
  for (int volta = 0; volta < 2; ++volta) {
    SCOPED_TRACE(volta);
    f.cmdEsci->take_focus();
    Bottone* b = f.optLevel[1];
    Evento(FL_PUSH, b->x() + 5, b->y() + 5, FL_BUTTON1, FL_LEFT_MOUSE);
    Evento(FL_RELEASE, b->x() + 5, b->y() + 5, 0, FL_LEFT_MOUSE);
    EXPECT_EQ(f.partita().Livello(), 1);
    EXPECT_TRUE(f.optLevel[1]->value());
    EXPECT_EQ(Fl::focus(), f.picPuzzle) << "the click ran the level's handler";
  }
}

TEST_F(Gioco, IlPuntatoreNonCambiaSuControlliDisattivi) {
  auto& f = *finestra;
  auto Sopra = [&](Fl_Widget* w, int dx, int dy) {
    Evento(FL_MOVE, 2, 2, 0);  // first over the background, where the pointer is the desktop's
    ImpostaCursore(&f, 0);
    Evento(FL_MOVE, w->x() + dx, w->y() + dy, 0);
    return CursoreImpostato();
  };
  EXPECT_EQ(Sopra(f.cmdStart, 40, 26), 0) << "\"&Gioca!\" is disabled";
  EXPECT_EQ(Sopra(f.cmdEsci, 27, 26), kIndice);
  Avvia(0);
  Trascina(17, PosizioneCasa(17, Tavola()));
  ASSERT_FALSE(f.picTessera[16]->active());
  EXPECT_EQ(CursoreImpostato(), 0) << "dropped home, the tile shows no hand";
  EXPECT_EQ(Sopra(f.picTessera[16], 30, 30), 0) << "a fixed tile";
  EXPECT_EQ(Sopra(f.picTessera[17], SagomaDi(18).dx + 30, SagomaDi(18).dy + 30), kManoAperta);
  f.cmdBack_Click();
}

TEST_F(Gioco, EtichetteDallAlto) {
  auto& f = *finestra;
  for (Fl_Widget* w : {static_cast<Fl_Widget*>(f.lblTitolo[0]), static_cast<Fl_Widget*>(f.lblTitolo[1]),
                       static_cast<Fl_Widget*>(f.lblWinner), static_cast<Fl_Widget*>(f.lblTimer)}) {
    EXPECT_TRUE(w->align() & FL_ALIGN_TOP);
    EXPECT_TRUE(w->align() & FL_ALIGN_INSIDE);
    EXPECT_FALSE(w->align() & (FL_ALIGN_LEFT | FL_ALIGN_RIGHT | FL_ALIGN_BOTTOM)) << "centred across";
  }
}

}  // namespace

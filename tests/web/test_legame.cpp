// The rules as the web page calls them: the C interface of Legame.h answers what the session and
// the layout functions of player/core answer. Built natively and to WebAssembly (run in Node).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Costanti.h"
#include "Dedica.h"
#include "Disposizione.h"
#include "Gioco.h"
#include "Legame.h"
#include "Palco.h"
#include "Taglio.h"
#include "Tessere.h"

using namespace mq;

namespace {

// The value after "chiave": in a flat JSON answer, up to the next ',' or '}' outside brackets.
std::string Campo(const std::string& json, const std::string& chiave) {
  const auto i = json.find("\"" + chiave + "\":");
  if (i == std::string::npos) return "?";
  std::size_t j = i + chiave.size() + 3, k = j;
  int profondita = 0;
  for (; k < json.size(); ++k) {
    const char c = json[k];
    if (c == '[' || c == '{') ++profondita;
    if ((c == ']' || c == '}') && profondita-- == 0) break;
    if (c == ',' && profondita == 0) break;
  }
  return json.substr(j, k - j);
}

// Every whole number in a text, in order.
std::vector<int> Numeri(const std::string& s) {
  std::vector<int> n;
  for (std::size_t i = 0; i < s.size();) {
    if (std::isdigit(static_cast<unsigned char>(s[i])) ||
        (s[i] == '-' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
      std::size_t fine = 0;
      n.push_back(std::stoi(s.substr(i), &fine));
      i += fine;
    } else {
      ++i;
    }
  }
  return n;
}

const Punto kTavola = DisponiControlli(800, 600).tavola;

TEST(Legame, UnaPartitaIntera) {
  mq_avvia(7);
  mq_voce_record(2, "Bea       170");
  struct Passo {
    const char* nome;
    std::string risposta;
    const char* suoni;
    std::string attesi;  // other fields, "campo=valore;..."
  };
  const Punto casa17 = PosizioneCasa(17, kTavola);
  const std::string a17 = "posto=[" + std::to_string(casa17.x) + "," + std::to_string(casa17.y) + "]";
  std::vector<Passo> passi = {
      {"start without a level", mq_inizia(10'000), "[]", "accolto=false;scelto=false"},
      {"level", mq_scegli_livello(2), "[203]", "accolto=true;livello=2;scelto=true;finita=false"},
      {"toggle", mq_commuta_timer(), "[203]", "senzaTempo=true"},
      {"toggle back", mq_commuta_timer(), "[203]", "senzaTempo=false"},
      {"about", mq_info(), "[207]", ""},
      {"start", mq_inizia(10'000), "[204]", "accolto=true;tick=null"},
      {"toggle in a game", mq_commuta_timer(), "[]", "accolto=false;senzaTempo=false"},
      {"first tick", mq_timer(10'000), "[]",
       "tick={\"etichetta\":\"03:00\",\"barra\":0,\"colore\":[0,255,0],\"persa\":false}"},
      {"pick up", mq_presa(17, 40, 50), "[201]", "accolto=true"},
      {"off the board", mq_rilascio(17, 5, 5), "[202]", "rimessa=true;fissata=false;posto=[40,50]"},
      {"dropped again", mq_rilascio(17, casa17.x, casa17.y), "[]", "accolto=false;fissata=false"},
      {"pick up again", mq_presa(17, 40, 50), "[201]", ""},
      {"another cell", mq_rilascio(17, casa17.x + 60, casa17.y), "[202]", "rimessa=true"},
      {"and again", mq_presa(17, 40, 50), "[201]", ""},
      {"home, 29 right", mq_rilascio(17, casa17.x + 29, casa17.y), "[201]", "fissata=true;" + a17},
      {"fixed, picked up", mq_presa(17, casa17.x, casa17.y), "[]", "accolto=false"},
      {"fixed, dropped twice", mq_rilascio(17, casa17.x, casa17.y), "[]", "accolto=false;fissata=false"},
      {"no tile 0", mq_presa(0, 41, 51), "[]", "accolto=false"},
      {"no tile 37", mq_presa(37, 41, 51), "[]", "accolto=false"},
      {"another picked up", mq_presa(18, 41, 51), "[201]", ""},
      {"its drag cut short", mq_annulla(18), "[202]", "rimessa=true;posto=[41,51]"},
      {"cut short again", mq_annulla(18), "[]", "accolto=false"},
      {"a tick, 160 s", mq_timer(170'000), "[]",
       "tick={\"etichetta\":\"00:20\",\"barra\":336,\"colore\":[255,255,0],\"persa\":false};tempo=160"},
  };
  for (const Passo& p : passi) {
    SCOPED_TRACE(p.nome + std::string(": ") + p.risposta);
    EXPECT_EQ(Campo(p.risposta, "suoni"), p.suoni);
    std::string attesi = p.attesi;
    for (std::size_t i = 0; i < attesi.size();) {
      const std::size_t fine = std::min(attesi.find(';', i), attesi.size());
      const std::string coppia = attesi.substr(i, fine - i);
      const std::size_t uguale = coppia.find('=');
      EXPECT_EQ(Campo(p.risposta, coppia.substr(0, uguale)), coppia.substr(uguale + 1));
      i = fine + 1;
    }
  }
  EXPECT_EQ(mq_fissata(17), 1);
  EXPECT_EQ(mq_fissata(18), 0);
  // The other 35 tiles home: the last one solves the puzzle in 160 s, a record against 170 s.
  std::string ultima;
  for (int i = 1; i <= kTessere; ++i) {
    if (i == 17) continue;
    mq_presa(i, 0, 0);
    ultima = mq_rilascio(i, PosizioneCasa(i, kTavola).x, PosizioneCasa(i, kTavola).y);
  }
  EXPECT_EQ(Campo(ultima, "suoni"), "[201,210]");
  EXPECT_EQ(Campo(ultima, "finita"), "true");
  EXPECT_EQ(Campo(ultima, "messaggio"), "4");
  EXPECT_EQ(Campo(ultima, "passi"), "[\"cornice\",\"messaggio\",\"inizio\"]");
  // A tile dropped after the end is nothing.
  EXPECT_EQ(Campo(mq_presa(1, 0, 0), "accolto"), "false");
  EXPECT_EQ(Campo(mq_rilascio(1, PosizioneCasa(1, kTavola).x, PosizioneCasa(1, kTavola).y), "accolto"), "false");
  EXPECT_EQ(mq_fissata(17), 0) << "no tile is fixed outside a game";
  EXPECT_EQ(Campo(mq_messaggio(4), "richiesta"), "true");
  EXPECT_NE(std::string(mq_messaggio(4)).find("Gioco Difficile."), std::string::npos);
  // A name with the JSON text's own marks survives the trip; the old record's holder is shown.
  EXPECT_EQ(std::string(mq_mostra_record()), "\"Bea\\u000a02:50\"");
  EXPECT_EQ(std::string(mq_registra_record("A\"b\\c")), "{\"voce\":\"A\\\"b\\\\c     160\"}");
  EXPECT_EQ(std::string(mq_registra_record("   ")), "{\"voce\":null}");
  // Nothing ends the game again.
  EXPECT_EQ(Campo(mq_abbandona(), "finita"), "false");
}

// The browser's storage is shared by every page and anyone can write it: only an entry as the rules
// store it is a record, anything else (however long) counts as none, and any time beats it.
TEST(Legame, UnaVoceCheNonERecordNonConta) {
  mq_avvia(5);
  mq_scegli_livello(1);
  const std::string nessuno = "\"-------\"";
  const struct {
    const char* nome;
    std::string voce, etichetta;
  } casi[] = {
      {"a record", "Zoe       95", "\"Zoe\\u000a01:35\""},
      {"accented name", "Zo\u00eb       95", "\"Zo\u00eb\\u000a01:35\""},
      {"none", "0", nessuno},
      {"empty", "", nessuno},
      {"name alone", "Zoe", nessuno},
      {"time not a number", "Zoe       9x", nessuno},
      {"blank before the time", "Zoe        95", nessuno},
      {"blank name", "          95", nessuno},
      {"line break in the name", "Zoe\n      95", nessuno},
      {"JSON", "{\"nome\":\"Zoe\",\"tempo\":95}", nessuno},
      {"markup", "<img src=x onerror=alert(1)>95", nessuno},
      {"two million digits", std::string(2'000'000, '9'), nessuno},
      {"a record and a long tail", "Zoe       95" + std::string(1'000'000, '5'), nessuno},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    mq_voce_record(1, c.voce.c_str());
    EXPECT_EQ(std::string(mq_mostra_record()), c.etichetta);
  }
}

TEST(Legame, TempoScadutoEAbbandono) {
  mq_avvia(1);
  mq_scegli_livello(0);
  mq_inizia(0);
  mq_presa(1, 0, 0);
  const std::string persa = mq_timer(300'000);
  EXPECT_EQ(Campo(persa, "suoni"), "[206]");
  EXPECT_EQ(Campo(persa, "messaggio"), "1");
  EXPECT_EQ(Campo(persa, "finita"), "true");
  EXPECT_EQ(Campo(persa, "passi"), "[\"messaggio\",\"cornice\",\"inizio\"]") << "the frame rises after the message";
  // The tile held when the time ran out is dropped home: nothing.
  EXPECT_EQ(Campo(mq_rilascio(1, PosizioneCasa(1, kTavola).x, PosizioneCasa(1, kTavola).y), "accolto"), "false");
  mq_commuta_timer();
  mq_inizia(0);
  EXPECT_EQ(Campo(mq_timer(3'725'000), "tick"),
            "{\"etichetta\":\"02:05\",\"barra\":0,\"colore\":[0,255,0],\"persa\":false}");
  const std::string abbandono = mq_abbandona();
  EXPECT_EQ(Campo(abbandono, "suoni"), "[208]");
  EXPECT_EQ(Campo(abbandono, "messaggio"), "0");
  EXPECT_EQ(Campo(abbandono, "finita"), "true");
  EXPECT_EQ(Campo(abbandono, "passi"), "[\"cornice\",\"inizio\"]");
}

TEST(Legame, DisposizioneEMescolaDelPalco) {
  for (const Orientamento o : {Orientamento::Orizzontale, Orientamento::Verticale}) {
    const bool verticale = o == Orientamento::Verticale;
    SCOPED_TRACE(verticale ? "upright" : "landscape");
    mq_avvia(3);
    const Palco p = PalcoDi(o);
    // Before the first scatter, the tiles stand in their slots in order.
    std::array<int, 36> inOrdine;
    for (std::size_t e = 0; e < inOrdine.size(); ++e) inOrdine[e] = static_cast<int>(e) + 1;
    std::vector<int> attesi;
    for (const Punto& q : PostiNelPalco(p, inOrdine)) attesi.insert(attesi.end(), {q.x, q.y});
    EXPECT_EQ(Numeri(mq_orienta(verticale)), attesi);
    const Disposizione& d = p.d;
    const std::string disp = mq_disposizione(verticale);
    EXPECT_EQ(Numeri(Campo(disp, "palco")), (std::vector<int>{p.w, p.h}));
    EXPECT_EQ(Numeri(Campo(disp, "tavola")), (std::vector<int>{d.tavola.x, d.tavola.y}));
    EXPECT_EQ(Numeri(Campo(disp, "start")), (std::vector<int>{d.start.x, d.start.y}));
    EXPECT_EQ(Numeri(Campo(disp, "progress")), (std::vector<int>{d.progress.x, d.progress.y}));
    EXPECT_EQ(Numeri(Campo(disp, "startWH")), (std::vector<int>{p.startWH.x, p.startWH.y}));
    EXPECT_EQ(Numeri(Campo(disp, "testo")), (std::vector<int>{p.testo}));
    EXPECT_EQ(Numeri(Campo(disp, "dedica")), (std::vector<int>{d.dedica.x, d.dedica.y}));
    EXPECT_EQ(Numeri(Campo(disp, "dedicaWH")), (std::vector<int>{p.dedicaWH.x, p.dedicaWH.y}));
    // The stage's table, whole: every control, every pointer's hot spot, every face.
    const std::string comandi = Campo(disp, "comandi");
    for (const Comando& c : kComandi) {
      SCOPED_TRACE(c.nome);
      const std::string k = Campo(comandi, std::string(c.nome));
      const Rettangolo r = RettangoloDi(c, o);
      EXPECT_EQ(Campo(k, "sede"), c.sede == Sede::Start ? "\"start\"" : "\"display\"");
      EXPECT_EQ(Numeri(Campo(k, "r")), (std::vector<int>{r.x, r.y, r.w, r.h}));
      EXPECT_EQ(Campo(k, "figura"), "\"" + std::string(c.figura) + "\"");
      EXPECT_EQ(Campo(k, "premuta"), "\"" + std::string(c.premuta) + "\"");
    }
    for (const PuntoCaldo& c : kPuntiCaldi)
      EXPECT_EQ(Numeri(Campo(Campo(disp, "cursori"), std::to_string(c.cursore))), (std::vector<int>{c.hx, c.hy}));
    EXPECT_EQ(Campo(disp, "facce"), "[\"smile-lingua\",\"smile-ride\",\"smile-sorride\"]");
    // Each tile in a slot (its body's corner there on the upright stage), every slot taken.
    std::set<std::pair<int, int>> slot;
    for (const Punto& q : p.slot) slot.insert({q.x, q.y});
    const std::vector<int> prima = Numeri(mq_mescola()), seconda = Numeri(mq_mescola());
    ASSERT_EQ(prima.size(), 72u);
    std::set<std::pair<int, int>> presi;
    for (std::size_t i = 0; i < prima.size(); i += 2) {
      const Sagoma& s = SagomaDi(static_cast<int>(i / 2) + 1);
      presi.insert({prima[i] + (verticale ? s.dx : 0), prima[i + 1] + (verticale ? s.dy : 0)});
    }
    EXPECT_EQ(presi, slot);
    EXPECT_NE(prima, seconda);
    // The frame as the player paints it, around this stage's board.
    const std::vector<int> cornice = Numeri(mq_cornice(1));
    const auto tratti = TrattiCornice(d.tavola.x, d.tavola.y, kLatoTavola, kLatoTavola, true);
    ASSERT_EQ(cornice.size(), tratti.size() * 7);
    for (std::size_t i = 0; i < tratti.size(); ++i)
      EXPECT_EQ(std::vector<int>(cornice.begin() + 7 * i, cornice.begin() + 7 * i + 7),
                (std::vector<int>{tratti[i].x, tratti[i].y, tratti[i].w, tratti[i].h, tratti[i].c.r, tratti[i].c.g,
                                  tratti[i].c.b}));
  }
  mq_orienta(0);
}

// The phone turns during a game: fixed tiles stay home on the new stage, loose ones go to their own
// slot of the new stage's tray (the scatter keeps its order), and drops are judged on the new board.
TEST(Legame, IlTelefonoGiraDuranteUnaPartita) {
  mq_avvia(11);
  const std::vector<int> orizzontale = Numeri(mq_mescola());
  const Palco o = PalcoDi(Orientamento::Orizzontale), v = PalcoDi(Orientamento::Verticale);
  mq_scegli_livello(0);
  mq_inizia(0);
  const Punto casa1 = PosizioneCasa(1, o.d.tavola);
  mq_presa(1, orizzontale[0], orizzontale[1]);
  ASSERT_EQ(Campo(mq_rilascio(1, casa1.x, casa1.y), "fissata"), "true");
  // The slot a tile's window stands in.
  const auto SlotDi = [](const Palco& p, int i, int x, int y) {
    const Sagoma& s = SagomaDi(i);
    const Punto q = p.slotDeiCorpi ? Punto{x + s.dx, y + s.dy} : Punto{x, y};
    for (std::size_t e = 0; e < p.slot.size(); ++e)
      if (p.slot[e] == q) return static_cast<int>(e);
    return -1;
  };
  const std::vector<int> verticale = Numeri(mq_orienta(1));
  ASSERT_EQ(verticale.size(), 72u);
  const Punto casaV = PosizioneCasa(1, v.d.tavola);
  EXPECT_EQ((std::vector<int>{verticale[0], verticale[1]}), (std::vector<int>{casaV.x, casaV.y}));
  for (std::size_t i = 1; i < 36; ++i) {
    SCOPED_TRACE(i + 1);
    const int t = static_cast<int>(i) + 1;
    const int e = SlotDi(o, t, orizzontale[2 * i], orizzontale[2 * i + 1]);
    ASSERT_GE(e, 0);
    EXPECT_EQ(SlotDi(v, t, verticale[2 * i], verticale[2 * i + 1]), e);
  }
  // Tile 2 dropped where its home is on the landscape stage is sent back; on the upright board it
  // is fixed.
  const Punto casa2o = PosizioneCasa(2, o.d.tavola), casa2v = PosizioneCasa(2, v.d.tavola);
  mq_presa(2, verticale[2], verticale[3]);
  const std::string sbagliato = mq_rilascio(2, casa2o.x, casa2o.y);
  EXPECT_EQ(Campo(sbagliato, "fissata"), "false");
  EXPECT_EQ(Numeri(Campo(sbagliato, "posto")), (std::vector<int>{verticale[2], verticale[3]}));
  mq_presa(2, verticale[2], verticale[3]);
  EXPECT_EQ(Campo(mq_rilascio(2, casa2v.x, casa2v.y), "fissata"), "true");
  // Back to landscape: both fixed tiles at home there, the rest in their first slots.
  const std::vector<int> ancora = Numeri(mq_orienta(0));
  EXPECT_EQ((std::vector<int>{ancora[2], ancora[3]}), (std::vector<int>{casa2o.x, casa2o.y}));
  EXPECT_EQ(std::vector<int>(ancora.begin() + 4, ancora.end()),
            std::vector<int>(orizzontale.begin() + 4, orizzontale.end()));
  EXPECT_EQ(Numeri(mq_posti()), ancora);
  // The game is lost: under its message the fixed tiles stay home whichever way the phone turns,
  // until the next scatter puts them back in the tray.
  EXPECT_EQ(Campo(mq_timer(1e9), "finita"), "true");
  const std::vector<int> dopo = Numeri(mq_orienta(1));
  EXPECT_EQ((std::vector<int>{dopo[0], dopo[1]}), (std::vector<int>{casaV.x, casaV.y}));
  const std::vector<int> nuovi = Numeri(mq_mescola());
  EXPECT_EQ(SlotDi(v, 1, nuovi[0], nuovi[1]) >= 0, true);
  mq_orienta(0);
}

TEST(Legame, SagomeTaglioEGuida) {
  const auto sagome = SagomaTessere(kLatoTessera);
  // Worked out at their first use, or ahead of it: the same outlines.
  for (const bool prima : {false, true}) {
    mq_avvia(0);
    if (prima) mq_prepara();
    for (int i = 1; i <= kTessere; ++i)
      for (int y = -2; y < kLatoTessera + 2; ++y)
        for (int x = -2; x < kLatoTessera + 2; ++x)
          ASSERT_EQ(mq_contiene(i, x, y) != 0, sagome[i - 1].Contiene(x, y))
              << prima << " " << i << " " << x << "," << y;
  }
  EXPECT_EQ(mq_contiene(0, 30, 30), 0);
  EXPECT_EQ(mq_contiene(37, 30, 30), 0);

  // A patterned board in the binding's memory, cut as the player cuts it.
  Immagine tavola(kLatoTavola, kLatoTavola);
  std::uint8_t* rgba = mq_memoria(kLatoTavola * kLatoTavola * 4);
  for (int y = 0; y < kLatoTavola; ++y)
    for (int x = 0; x < kLatoTavola; ++x) {
      const Colore c{static_cast<unsigned char>(x * 7), static_cast<unsigned char>(y * 5),
                     static_cast<unsigned char>(x ^ y)};
      tavola.Imposta(x, y, c);
      std::uint8_t* p = rgba + (y * kLatoTavola + x) * 4;
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
    }
  std::array<const Maschera*, 36> puntatori;
  for (int i = 0; i < kTessere; ++i) puntatori[i] = &sagome[i];
  const auto figure = TagliaImmagine(tavola, puntatori);
  const std::uint8_t* tagliate = mq_taglia();
  for (int i = 0; i < kTessere; ++i)
    ASSERT_EQ(std::memcmp(tagliate + i * kCornice * kCornice * 4, figure[i].rgba.data(), figure[i].rgba.size()), 0)
        << i + 1;

  for (int livello : {0, 1, 2}) {
    std::vector<std::uint8_t> prima(rgba, rgba + kLatoTavola * kLatoTavola * 4);
    mq_guida(livello);
    Immagine attesa = tavola;
    ApplicaGuida(attesa, livello);
    for (int y = 0; y < kLatoTavola; y += 7)
      for (int x = 0; x < kLatoTavola; x += 3) {
        const std::uint8_t* p = mq_memoria(0) + (y * kLatoTavola + x) * 4;
        ASSERT_EQ((Colore{p[0], p[1], p[2]}), attesa.At(x, y)) << livello << " " << x << "," << y;
      }
    std::copy(prima.begin(), prima.end(), mq_memoria(0));
  }
}

// A board of three pixels per stage pixel (each a 3 by 3 block here) is cut into tiles three times
// larger that show the same picture through the same outline, drawn round at that size: each tile
// pixel is the stage tile's under it wherever that pixel and its neighbours agree, and the level's
// guide looks the same as on the stage's board.
TEST(Legame, TaglioEGuidaATreVolteLaTavola) {
  constexpr int d = 3, lato = kLatoTavola * d, cornice = kCornice * d;
  mq_avvia(0);
  const auto Colora = [](int x, int y) {
    return Colore{static_cast<unsigned char>(x * 7), static_cast<unsigned char>(y * 5),
                  static_cast<unsigned char>(x ^ y)};
  };
  const auto Riempi = [&](int densita) {
    const int n = kLatoTavola * densita;
    std::uint8_t* rgba = mq_memoria(n * n * 4);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const Colore c = Colora(x / densita, y / densita);
        std::uint8_t* p = rgba + (y * n + x) * 4;
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
      }
  };
  Riempi(1);
  const std::uint8_t* t1 = mq_taglia();
  const std::vector<std::uint8_t> uno(t1, t1 + kTessere * kCornice * kCornice * 4);
  Riempi(d);
  const std::uint8_t* t3 = mq_taglia(d);
  const std::vector<std::uint8_t> tre(t3, t3 + kTessere * cornice * cornice * 4);
  const auto Uno = [&](int i, int x, int y) { return &uno[((i * kCornice + y) * kCornice + x) * 4]; };
  for (int i = 0; i < kTessere; ++i) {
    int interni = 0;
    for (int y = 0; y < cornice; ++y)
      for (int x = 0; x < cornice; ++x) {
        const int sx = x / d, sy = y / d;
        const std::uint8_t* p = &tre[((i * cornice + y) * cornice + x) * 4];
        const std::uint8_t a = Uno(i, sx, sy)[3];
        // Away from the outline and from the frame's edge, where the outline may run just outside.
        bool concordi = sx > 0 && sy > 0 && sx < kCornice - 1 && sy < kCornice - 1;
        for (int j = sy - 1; concordi && j <= sy + 1; ++j) {
          for (int k = sx - 1; k <= sx + 1; ++k) concordi &= Uno(i, k, j)[3] == a;
        }
        if (!concordi) continue;
        ++interni;
        ASSERT_EQ(p[3], a) << i + 1 << " " << x << "," << y;
        if (a) {
          ASSERT_EQ(std::memcmp(p, Uno(i, sx, sy), 3), 0) << i + 1 << " " << x << "," << y;
        }
      }
    EXPECT_GT(interni, cornice * cornice * 8 / 10) << i + 1;
  }

  for (int livello : {0, 1, 2}) {
    Riempi(d);
    mq_guida(livello, d);
    Immagine attesa(kLatoTavola, kLatoTavola);
    for (int y = 0; y < kLatoTavola; ++y)
      for (int x = 0; x < kLatoTavola; ++x) attesa.Imposta(x, y, Colora(x, y));
    ApplicaGuida(attesa, livello);
    for (int y = 0; y < lato; y += 2)
      for (int x = 0; x < lato; x += 5) {
        const std::uint8_t* p = mq_memoria(0) + (y * lato + x) * 4;
        ASSERT_EQ((Colore{p[0], p[1], p[2]}), attesa.At(x / d, y / d)) << livello << " " << x << "," << y;
      }
  }
}

// The page's texts: English for an English browser, as written for Italian and for a language
// without a catalogue.
TEST(Legame, TestiNellaLinguaDelBrowser) {
  for (const auto& [lingua, gioca, chiusura] :
       {std::tuple{"en", "&Play!", "The game is closed: reload the page to play again."},
        std::tuple{"it", "&Gioca!", "Il gioco \u00e8 chiuso: ricarica la pagina per giocare ancora."},
        std::tuple{"de", "&Gioca!", "Il gioco \u00e8 chiuso: ricarica la pagina per giocare ancora."}}) {
    mq_lingua(lingua);
    EXPECT_STREQ(mq_testo("&Gioca!"), gioca) << lingua;
    EXPECT_STREQ(mq_testo("Il gioco \u00e8 chiuso: ricarica la pagina per giocare ancora."), chiusura) << lingua;
  }
  mq_lingua("it");
}

// A tile placed on a cell by keys is judged by the rules from the corner mq_angolo_cella gives: its
// own cell keeps it (at its home place), any other cell sends it back, as a drag there would.
TEST(Legame, AngoloDiUnaCellaPerLaTastiera) {
  for (const Orientamento o : {Orientamento::Orizzontale, Orientamento::Verticale}) {
    mq_avvia(1);
    mq_orienta(o == Orientamento::Verticale);
    const Punto tavola = PalcoDi(o).d.tavola;
    for (int i = 1; i <= kTessere; ++i)
      for (int riga = 1; riga <= kLatoGriglia; ++riga)
        for (int colonna = 1; colonna <= kLatoGriglia; ++colonna) {
          SCOPED_TRACE(std::to_string(i) + " on " + std::to_string(riga) + "," + std::to_string(colonna) +
                       (o == Orientamento::Verticale ? ", upright" : ""));
          const std::vector<int> a = Numeri(mq_angolo_cella(i, riga, colonna));
          ASSERT_EQ(a.size(), 2u);
          const Cella c = CellaDiRilascio({a[0], a[1]}, tavola);
          EXPECT_EQ(c.riga, riga);
          EXPECT_EQ(c.colonna, colonna);
          if ((riga - 1) * kLatoGriglia + colonna == i) {
            EXPECT_EQ((Punto{a[0], a[1]}), PosizioneCasa(i, tavola));
          }
        }
  }
  // Through a game: tile 8 dropped on tile 9's cell goes back, on its own it stays.
  mq_avvia(2);
  mq_orienta(0);
  mq_scegli_livello(0);
  mq_inizia(0);
  const std::vector<int> altrove = Numeri(mq_angolo_cella(8, 2, 3)), casa = Numeri(mq_angolo_cella(8, 2, 2));
  mq_presa(8, 10, 20);
  EXPECT_EQ(Campo(mq_rilascio(8, altrove[0], altrove[1]), "posto"), "[10,20]");
  mq_presa(8, 10, 20);
  EXPECT_EQ(Campo(mq_rilascio(8, casa[0], casa[1]), "fissata"), "true");
  for (const auto& [i, riga, colonna] : {std::tuple{0, 1, 1}, std::tuple{37, 1, 1}, std::tuple{1, 0, 1},
                                         std::tuple{1, 7, 1}, std::tuple{1, 1, 0}, std::tuple{1, 1, 7}})
    EXPECT_STREQ(mq_angolo_cella(i, riga, colonna), "null") << i << " " << riga << "," << colonna;
}

}  // namespace

namespace {

const char* LeggiDedica(std::string_view voce) {
  std::copy(voce.begin(), voce.end(), mq_memoria(static_cast<int>(voce.size())));
  return mq_dedica(static_cast<int>(voce.size()));
}

}  // namespace

// The page reads the giver's message as the player does: what LeggiVoceDedica reads, as JSON
// strings (quotes, backslashes and line breaks escaped), and null for whatever it refuses; the
// length given is the entry's, whatever the bytes after it or a zero byte inside it.
TEST(Legame, DedicaComeLaLeggeIlGiocatore) {
  struct Caso {
    std::string voce;
    const char* atteso;
  } casi[] = {
      {VoceDedica({"Ciao \"Anna\" \\ <b>&amp;</b> @ %s\nfine", "Marco"}),
       "{\"testo\":\"Ciao \\\"Anna\\\" \\\\ <b>&amp;</b> @ %s\\u000afine\",\"firma\":\"Marco\"}"},
      {VoceDedica({"Solo testo", ""}), "{\"testo\":\"Solo testo\",\"firma\":\"\"}"},
      {"\x1E"
       "firma",
       "null"},
      {"rotto \xFF", "null"},
      {std::string("zero\0dopo", 10), "null"},
      {std::string(kMassimoDedica + 1, 'x'), "null"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.voce);
    EXPECT_STREQ(LeggiDedica(c.voce), c.atteso);
  }
  // Only the entry's own bytes count: what follows them in memory is not read.
  const std::string lunga = "buono" + std::string(20, '\x07');
  std::copy(lunga.begin(), lunga.end(), mq_memoria(static_cast<int>(lunga.size())));
  EXPECT_STREQ(mq_dedica(5), "{\"testo\":\"buono\",\"firma\":\"\"}");
  EXPECT_STREQ(mq_dedica(0), "null");
}

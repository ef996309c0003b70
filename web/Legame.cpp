#include "Legame.h"

#include <array>
#include <cstring>
#include <memory>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Costanti.h"
#include "Dedica.h"
#include "Disposizione.h"
#include "Gioco.h"
#include "Lingua.h"
#include "Maschera.h"
#include "Messaggi.h"
#include "Palco.h"
#include "Partita.h"
#include "Record.h"
#include "Taglio.h"
#include "Tessere.h"

namespace {

using namespace mq;

// An entry is a 10-character name and a time: whatever is longer than this is no entry.
constexpr std::size_t kMassimaVoce = 64;
// A name or a language code from the page: the rules keep 10 characters or 2 letters of it.
constexpr std::size_t kMassimoTesto = 256;

// At most the first `n` bytes of a text from the page, read no further: the page's strings come
// from its storage and its fields, which are not ours.
std::string_view Limitato(const char* s, std::size_t n) { return s ? std::string_view(s, strnlen(s, n)) : ""; }

// A stored entry as the rules keep it: exactly what they would store for its name and time. Any
// other value (written by hand, by another program, or cut short) counts as no record.
std::string VoceRecord(const char* voce) {
  const std::string_view v = Limitato(voce, kMassimaVoce + 1);
  if (v.size() > kMassimaVoce) return "0";
  const Record r = LeggiVoce(v);
  if (!r.presente || !r.tempo || *r.tempo < 0 || NuovaVoce(r.nome, *r.tempo) != v) return "0";
  return std::string(v);
}

// The page's clock as of its last call.
struct OrologioPagina : Orologio {
  std::int64_t ms = 0;
  std::int64_t Millisecondi() const override { return ms; }
};

struct Sessione {
  OrologioPagina orologio;
  std::array<std::string, 3> voci{"0", "0", "0"};
  Partita partita{orologio, [this](int livello) { return voci[static_cast<std::size_t>(livello)]; }};
  std::mt19937 caso;
  Palco palco = PalcoDi(Orientamento::Orizzontale);
  std::array<int, 36> ordine{};  // the scatter's order: the tile of each slot
  // The tiles fixed at home since the last scatter: they stay there after the game ends, under its
  // message, until the start screen scatters them again.
  std::array<bool, 36> inCasa{};
  // Until the first scatter, the tiles in slot order.
  explicit Sessione(std::uint32_t seme) : caso(seme) { std::iota(ordine.begin(), ordine.end(), 1); }
  // The tiles' outlines, worked out at their first use (the start screen does not need them), or
  // before, while the page waits for the player (mq_prepara).
  const std::array<Maschera, 36>& Sagome() {
    if (!sagome) sagome = SagomaTessere(kLatoTessera);
    return *sagome;
  }
  // The same at the density the page cuts its tiles at (the page keeps one density).
  const std::array<Maschera, 36>& Sagome(int densita) {
    if (densita == 1) return Sagome();
    if (!dense || densitaDense != densita) dense = SagomaTessere(kLatoTessera, densita), densitaDense = densita;
    return *dense;
  }

 private:
  std::optional<std::array<Maschera, 36>> sagome, dense;
  int densitaDense = 0;
};

std::unique_ptr<Sessione> gSessione;
std::string gRisposta;
std::vector<std::uint8_t> gMemoria, gUscita;

Sessione& S() {
  if (!gSessione) gSessione = std::make_unique<Sessione>(0);
  return *gSessione;
}

// A JSON string of UTF-8 text.
std::string Testo(std::string_view s) {
  std::string r = "\"";
  for (const char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      r += '\\';
      r += c;
    } else if (u < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      r += "\\u00";
      r += kHex[u >> 4];
      r += kHex[u & 15];
    } else {
      r += c;
    }
  }
  return r + "\"";
}

std::string Numero(long long n) { return std::to_string(n); }
std::string Vero(bool b) { return b ? "true" : "false"; }
std::string Coppia(Punto p) { return "[" + Numero(p.x) + "," + Numero(p.y) + "]"; }
std::string Colori(Colore c) { return "[" + Numero(c.r) + "," + Numero(c.g) + "," + Numero(c.b) + "]"; }

const char* Rispondi(std::string s) {
  gRisposta = std::move(s);
  return gRisposta.c_str();
}

// The steps that close a game, by the names the page knows them.
std::string Passi(const std::vector<Passo>& passi) {
  std::string r = "[";
  for (std::size_t i = 0; i < passi.size(); ++i) {
    const Passo p = passi[i];
    r += std::string(i ? "," : "") + "\"" +
         (p == Passo::RialzaCornice ? "cornice"
          : p == Passo::Messaggio   ? "messaggio"
                                    : "inizio") +
         "\"";
  }
  return r + "]";
}

const char* Rispondi(const Evento& e) {
  std::string r = "{\"accolto\":" + Vero(e.accolto) + ",\"suoni\":[";
  for (std::size_t i = 0; i < e.suoni.size(); ++i) r += (i ? "," : "") + Numero(e.suoni[i]);
  r += "],\"fissata\":" + Vero(e.fissata) + ",\"rimessa\":" + Vero(e.rimessa) + ",\"tick\":";
  if (e.tick)
    r += "{\"etichetta\":" + Testo(e.tick->etichetta) + ",\"barra\":" + Numero(e.tick->barra) +
         ",\"colore\":" + Colori(e.tick->colore) + ",\"persa\":" + Vero(e.tick->persa) + "}";
  else
    r += "null";
  const Partita& p = S().partita;
  r += ",\"finita\":" + Vero(e.finita) + ",\"messaggio\":" + Numero(e.TipoMessaggio) + ",\"passi\":" + Passi(e.passi) +
       ",\"tempo\":" + Numero(p.TempoGioco()) + ",\"livello\":" + Numero(p.Livello()) +
       ",\"scelto\":" + Vero(p.livelloScelto()) + ",\"senzaTempo\":" + Vero(p.senzaTempo());
  if (e.posto) r += ",\"posto\":" + Coppia(*e.posto);
  return Rispondi(r + "}");
}

// The stage's table: each control's panel, rectangle inside it and artwork, by its name.
std::string Comandi(Orientamento o) {
  std::string r = "{";
  for (const Comando& c : kComandi) {
    const Rettangolo q = RettangoloDi(c, o);
    r += (r.size() > 1 ? "," : "") + Testo(c.nome) +
         ":{\"sede\":" + Testo(c.sede == Sede::Start ? "start" : "display") + ",\"r\":[" + Numero(q.x) + "," +
         Numero(q.y) + "," + Numero(q.w) + "," + Numero(q.h) + "],\"figura\":" + Testo(c.figura) +
         ",\"premuta\":" + Testo(c.premuta) + "}";
  }
  return r + "}";
}

// The pointers' hot spots, by the pointer's number.
std::string Cursori() {
  std::string r = "{";
  for (const PuntoCaldo& c : kPuntiCaldi)
    r += (r.size() > 1 ? ",\"" : "\"") + Numero(c.cursore) + "\":" + Coppia({c.hx, c.hy});
  return r + "}";
}

std::string Facce() {
  std::string r = "[";
  for (const std::string_view f : kFacceMessaggio) r += (r.size() > 1 ? "," : "") + Testo(f);
  return r + "]";
}

// The page's boards hold 1 to 3 pixels per stage pixel; anything else counts as the nearest.
int DensitaAmmessa(int densita) { return densita < 1 ? 1 : densita > 3 ? 3 : densita; }

// The RGBA pixels of mq_memoria as a picture of w by h, and back.
Immagine DaRgba(const std::uint8_t* rgba, int w, int h) {
  Immagine im(w, h);
  for (std::size_t i = 0, n = static_cast<std::size_t>(w) * h; i < n; ++i)
    for (int k = 0; k < 3; ++k) im.rgb[i * 3 + k] = rgba[i * 4 + k];
  return im;
}

void InRgba(const Immagine& im, std::uint8_t* rgba) {
  for (std::size_t i = 0, n = static_cast<std::size_t>(im.w) * im.h; i < n; ++i) {
    for (int k = 0; k < 3; ++k) rgba[i * 4 + k] = im.rgb[i * 3 + k];
    rgba[i * 4 + 3] = 255;
  }
}

}  // namespace

extern "C" {

void mq_avvia(std::uint32_t seme) { gSessione = std::make_unique<Sessione>(seme); }

void mq_voce_record(int livello, const char* voce) {
  if (livello < 0 || livello > 2) return;
  S().voci[static_cast<std::size_t>(livello)] = VoceRecord(voce);
}

const char* mq_scegli_livello(int livello) { return Rispondi(S().partita.ScegliLivello(livello)); }

const char* mq_commuta_timer() { return Rispondi(S().partita.CommutaTimer()); }

const char* mq_info() { return Rispondi(S().partita.Info()); }

const char* mq_inizia(double ora) {
  S().orologio.ms = static_cast<std::int64_t>(ora);
  return Rispondi(S().partita.Inizia());
}

const char* mq_timer(double ora) {
  S().orologio.ms = static_cast<std::int64_t>(ora);
  return Rispondi(S().partita.Timer1_Timer(kProgressW));
}

const char* mq_presa(int indice, int x, int y) { return Rispondi(S().partita.Presa(indice, {x, y})); }

const char* mq_rilascio(int indice, int x, int y) {
  const Evento e = S().partita.Rilascio(indice, {x, y}, S().palco.d.tavola);
  if (e.fissata) S().inCasa[static_cast<std::size_t>(indice - 1)] = true;
  return Rispondi(e);
}

const char* mq_annulla(int indice) { return Rispondi(S().partita.Annulla(indice)); }

int mq_fissata(int indice) { return S().partita.Stato(indice) == StatoTessera::Fissata ? 1 : 0; }

const char* mq_abbandona() { return Rispondi(S().partita.Abbandona()); }

const char* mq_registra_record(const char* nome) {
  const auto voce = S().partita.RegistraRecord(Limitato(nome, kMassimoTesto));
  return Rispondi("{\"voce\":" + (voce ? Testo(*voce) : std::string("null")) + "}");
}

const char* mq_mostra_record() { return Rispondi(Testo(S().partita.MostraRecord())); }

const char* mq_messaggio(int tipo) {
  const Partita& p = S().partita;
  const Messaggio m = ComponiMessaggio(tipo, p.Livello(), p.TempoGioco());
  return Rispondi("{\"testo\":" + Testo(m.testo) + ",\"dimensione\":" + Numero(m.dimensione) +
                  ",\"faccia\":" + Numero(m.faccia) + ",\"richiesta\":" + Vero(m.richiesta) + "}");
}

const char* mq_disposizione(int verticale) {
  const Orientamento o = verticale ? Orientamento::Verticale : Orientamento::Orizzontale;
  const Palco p = PalcoDi(o);
  const Disposizione& d = p.d;
  return Rispondi(
      "{\"palco\":" + Coppia({p.w, p.h}) + ",\"tavola\":" + Coppia(d.tavola) + ",\"titolo\":" + Coppia(d.titolo) +
      ",\"ombra\":" + Coppia(d.ombra) + ",\"chiodo\":" + Coppia(d.chiodo) + ",\"display\":" + Coppia(d.display) +
      ",\"start\":" + Coppia(d.start) + ",\"progress\":" + Coppia(d.progress) + ",\"timerX\":" + Numero(d.timerX) +
      ",\"dedica\":" + Coppia(d.dedica) + ",\"dedicaWH\":" + Coppia(p.dedicaWH) +
      ",\"latoTavola\":" + Numero(kLatoTavola) + ",\"latoTessera\":" + Numero(kLatoTessera) +
      ",\"cornice\":" + Numero(kCornice) + ",\"tessere\":" + Numero(kTessere) +
      ",\"intervallo\":" + Numero(kIntervalloTimer) + ",\"startWH\":" + Coppia(p.startWH) +
      ",\"displayWH\":" + Coppia(p.displayWH) + ",\"progressWH\":" + Coppia(p.progressWH) +
      ",\"timerWH\":" + Coppia({kTimerW, kTimerH}) + ",\"chiodoWH\":" + Coppia({kChiodoW, kChiodoH}) +
      ",\"titoloWH\":" + Coppia({kTitoloW, kTitoloH}) + ",\"testo\":" + Numero(p.testo) +
      ",\"grigioTavola\":" + Colori(kGrigioTavola) + ",\"grigioFinestra\":" + Colori(kGrigioFinestra) +
      ",\"comandi\":" + Comandi(o) + ",\"cursori\":" + Cursori() + ",\"facce\":" + Facce() + "}");
}

// Every tile's place on the session's stage: a fixed tile at home, any other in its slot.
const char* mq_posti() {
  Sessione& s = S();
  std::array<Punto, 36> posti = PostiNelPalco(s.palco, s.ordine);
  for (int i = 1; i <= kTessere; ++i)
    if (s.inCasa[static_cast<std::size_t>(i - 1)])
      posti[static_cast<std::size_t>(i - 1)] = PosizioneCasa(i, s.palco.d.tavola);
  std::string r = "[";
  for (std::size_t i = 0; i < posti.size(); ++i) r += (i ? "," : "") + Coppia(posti[i]);
  return Rispondi(r + "]");
}

const char* mq_orienta(int verticale) {
  S().palco = PalcoDi(verticale ? Orientamento::Verticale : Orientamento::Orizzontale);
  return mq_posti();
}

const char* mq_mescola() {
  S().ordine = OrdineMescolato(S().caso);
  S().inCasa.fill(false);
  return mq_posti();
}

const char* mq_cornice(int incavata) {
  const Punto t = S().palco.d.tavola;
  std::string r = "[";
  bool primo = true;
  for (const Tratto& k : TrattiCornice(t.x, t.y, kLatoTavola, kLatoTavola, incavata != 0)) {
    r += (primo ? "[" : ",[") + Numero(k.x) + "," + Numero(k.y) + "," + Numero(k.w) + "," + Numero(k.h) + "," +
         Numero(k.c.r) + "," + Numero(k.c.g) + "," + Numero(k.c.b) + "]";
    primo = false;
  }
  return Rispondi(r + "]");
}

void mq_prepara() { S().Sagome(); }

int mq_contiene(int indice, int x, int y) {
  if (indice < 1 || indice > kTessere) return 0;
  return S().Sagome()[static_cast<std::size_t>(indice - 1)].Contiene(x, y) ? 1 : 0;
}

std::uint8_t* mq_memoria(int n) {
  if (n > 0 && gMemoria.size() < static_cast<std::size_t>(n)) gMemoria.resize(static_cast<std::size_t>(n));
  return gMemoria.data();
}

void mq_guida(int livello, int densita) {
  const int lato = kLatoTavola * DensitaAmmessa(densita);
  std::uint8_t* rgba = mq_memoria(lato * lato * 4);
  Immagine tavola = DaRgba(rgba, lato, lato);
  ApplicaGuida(tavola, livello, DensitaAmmessa(densita));
  InRgba(tavola, rgba);
}

const std::uint8_t* mq_taglia(int densita) {
  const int d = DensitaAmmessa(densita), lato = kLatoTavola * d;
  const Immagine tavola = DaRgba(mq_memoria(lato * lato * 4), lato, lato);
  std::array<const Maschera*, 36> sagome;
  for (std::size_t i = 0; i < sagome.size(); ++i) sagome[i] = &S().Sagome(d)[i];
  const auto figure = TagliaImmagine(tavola, sagome, d);
  gUscita.clear();
  for (const auto& f : figure) gUscita.insert(gUscita.end(), f.rgba.begin(), f.rgba.end());
  return gUscita.data();
}

const std::uint8_t* mq_pannello(int w, int h, int grigio, int n) {
  const auto g = static_cast<unsigned char>(grigio);
  Immagine p(w, h, {g, g, g});
  Rilievo(p, n);
  gUscita.assign(static_cast<std::size_t>(w) * h * 4, 0);
  InRgba(p, gUscita.data());
  return gUscita.data();
}

// The giver's message from the package entry's `n` bytes, put in mq_memoria: {"testo", "firma"},
// or null when they are not what the wizard writes (the player's own reading, LeggiVoceDedica).
const char* mq_dedica(int n) {
  Dedica d;
  if (n <= 0 ||
      !LeggiVoceDedica(std::string_view(reinterpret_cast<const char*>(mq_memoria(n)), static_cast<std::size_t>(n)), d))
    return Rispondi("null");
  return Rispondi("{\"testo\":" + Testo(d.testo) + ",\"firma\":" + Testo(d.firma) + "}");
}

void mq_lingua(const char* codice) { ScegliLingua(Limitato(codice, kMassimoTesto)); }

const char* mq_testo(const char* testo) { return Tr(testo); }

}  // extern "C"

extern "C" {

const char* mq_angolo_cella(int indice, int riga, int colonna) {
  if (indice < 1 || indice > kTessere || riga < 1 || riga > kLatoGriglia || colonna < 1 || colonna > kLatoGriglia)
    return Rispondi(std::string("null"));
  // The tile's home place, moved by whole cells: its body stands on the cell as it does at home.
  const Punto casa = PosizioneCasa(indice, S().palco.d.tavola);
  return Rispondi(Coppia({casa.x + kCella * (colonna - ColonnaDi(indice)), casa.y + kCella * (riga - RigaDi(indice))}));
}

}  // extern "C"

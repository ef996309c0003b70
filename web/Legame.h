#pragma once
// The game's rules as the web page's script calls them: a C interface over one game session
// (Partita) and the layout, outlines, cutting and decorations of player/core, compiled to
// WebAssembly with the page. The page only draws, routes input and keeps the records; whatever
// a rule decides is answered here.
//
// The page plays on a stage of 800 by 600 pixels (the smallest screen the program accepts), or
// on an upright one on a screen higher than wide, scaled to the browser's window. Answers that are more than a number
// are JSON texts in a buffer of the binding, valid until the next call. Pixels cross as RGBA rows (the canvas's own
// form) in memory the binding hands out.
#include <cstdint>

extern "C" {

// A new session (the level, the records and the random scatter start afresh), the scatter's
// random order seeded with `seme`.
void mq_avvia(std::uint32_t seme);
// The stored entry of a level's record as the page's storage keeps it ("0", or missing, for none).
// Anything but an entry as the rules store it (a name of 10 characters and a whole time, at most
// 64 bytes in all; no more of `voce` is read) counts as none.
void mq_voce_record(int livello, const char* voce);

// The game's events, each answered with what the session decides (an Evento as JSON:
// {"accolto":b,"suoni":[...],"fissata":b,"rimessa":b,"tick":{...}|null,"finita":b,"messaggio":n,
// "passi":["cornice"|"messaggio"|"inizio",...],"tempo":n,"livello":n,"scelto":b,"senzaTempo":b},
// and "posto":[x,y] where a dropped tile goes). An event the rules refuse answers "accolto":false
// and asks nothing. `ora` is the page's millisecond clock, which only has to increase steadily.
// Tiles are numbered 1 to 36; x, y is the corner of the tile's window on the stage.
const char* mq_scegli_livello(int livello);
const char* mq_commuta_timer();
const char* mq_info();
const char* mq_inizia(double ora);
const char* mq_timer(double ora);
const char* mq_presa(int indice, int x, int y);
const char* mq_rilascio(int indice, int x, int y);
// The drag of the held tile was cut short (the browser took the pointer away).
const char* mq_annulla(int indice);
const char* mq_abbandona();
// Whether tile `indice` is fixed at its home place in the game under way.
int mq_fissata(int indice);
// After message 4 closed with `nome` typed: {"voce":"..."} to store under the level, or
// {"voce":null}.
const char* mq_registra_record(const char* nome);
// The record label's caption for the chosen level, as a JSON string.
const char* mq_mostra_record();
// The end-of-game message `tipo` of the last game: {"testo":..., "dimensione":px, "faccia":n,
// "richiesta":b}.
const char* mq_messaggio(int tipo);

// A stage (`verticale`: the upright one, else the game window's 800 by 600): its size, the places
// of the board and panels, the sizes of the game's pieces, the texts' size in percent ("testo"); the
// controls ("comandi": {"cmdStart":{"sede":"start","r":[x,y,w,h],"figura":...,"premuta":...}, ...},
// rectangles inside their panel), the pointers' hot spots ("cursori": {"100":[x,y], ...}) and the
// message window's faces ("facce": [...], by face number).
const char* mq_disposizione(int verticale);
// The session plays on stage `verticale` from now on (the landscape one until told); answers every
// tile's place on it, as mq_posti. A held tile's drag is to be cancelled first.
const char* mq_orienta(int verticale);
// A new scatter, in a random order kept for the session: the 36 tiles' places, [[x,y], ...], tile
// 1 first.
const char* mq_mescola();
// Every tile's place on the session's stage: the tiles fixed since the last scatter at home (also
// once their game has ended), the others in their slots.
const char* mq_posti();
// The board's frame, raised or sunken: [[x,y,w,h,r,g,b], ...] in painting order.
const char* mq_cornice(int incavata);
// Whether the point (x, y) of tile `indice`'s window lies inside its outline.
int mq_contiene(int indice, int x, int y);
// Works out the tiles' outlines ahead of their first use, while the page has nothing else to do.
void mq_prepara();

// Memory of at least n bytes for pixels, the same block on every call while it is large enough.
std::uint8_t* mq_memoria(int n);
// The board's RGBA pixels in mq_memoria, 360 * densita on a side (densita 1 to 3: the page draws
// its board with that many pixels per stage pixel): the level's guide applied in place.
void mq_guida(int livello, int densita = 1);
// The board's RGBA pixels in mq_memoria (360 * densita on a side) cut into the 36 tiles' pictures:
// 70 * densita on a side, RGBA, tile 1 first, transparent outside each outline (built at that
// size, so that it stays smooth). The pointer stays valid until the next cut.
const std::uint8_t* mq_taglia(int densita = 1);
// A panel's picture, w by h RGBA of one grey with a raised bevel of depth n; valid until the next call.
const std::uint8_t* mq_pannello(int w, int h, int grigio, int n);

// The giver's message from the package entry's `n` bytes in mq_memoria, read as the player reads
// it (LeggiVoceDedica): {"testo":..., "firma":...}, or null when they are not what the wizard writes.
const char* mq_dedica(int n);

// The language of the page's texts: `codice` is the browser's, its first two letters ("en").
void mq_lingua(const char* codice);
// `testo`, one of the page's texts as written in Italian, in the language chosen.
const char* mq_testo(const char* testo);

}  // extern "C"

extern "C" {

// Where tile `indice`'s window stands (its corner, [x,y]) when its body covers the board's cell at
// `riga`, `colonna` (1 to 6): the corner a drop there hands mq_rilascio, so that a tile placed by
// keys is judged exactly as one dragged there. null for a tile or cell that does not exist.
const char* mq_angolo_cella(int indice, int riga, int colonna);

}  // extern "C"

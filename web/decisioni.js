// What the page still decides for itself rather than asking the rules, kept together here: the
// controls' places, that a game needs a level, which tiles can be picked up, what a cancelled drag
// leaves, the pointers' hot spots and the faces' pictures.

// The start panel's and the game panel's buttons: the player's places, captions, pictures and tips.
function CreaBottoni() {
  const s = D.start, d = D.display;
  const b = (id, x, y, w, h, testo, figura, suggerimento, extra) =>
    Object.assign({ id, x, y, w, h, testo, figura, suggerimento, pannello: "start", colore: "#000",
      grassetto: false, dimensione: 12 }, extra || {});
  const livelli = [[T("&Facile"), "faccia-facile", "rgb(0,128,0)"], [T("&Medio"), "faccia-medio", "rgb(255,255,0)"],
    [T("&Difficile"), "faccia-difficile", "rgb(255,0,0)"]];
  const xs = [7, 71, 134];
  bottoni = livelli.map(([t, f, c], i) =>
    b("livello" + i, s[0] + xs[i], s[1] + 7, 54, 53, t, f, T("Livello di difficolt\u00e0"), { colore: c, livello: i }));
  bottoni.push(
    b("gioca", s[0] + 195, s[1] + 7, 80, 53, T("&Gioca!"), "tessere", T("Visualizza il puzzle"), { grassetto: true, dimensione: 13 }),
    b("timer", s[0] + 282, s[1] + 8, 54, 53, T("&Timer"), "cronometro", T("Abilita o disabilita la temporizzazione")),
    b("info", s[0] + 345, s[1] + 8, 54, 53, "&?", "info", T("Informazioni")),
    b("esci", s[0] + 408, s[1] + 8, 54, 53, T("&Esci"), "esci", T("Chiude il programma")),
    b("nuovo", d[0] + 220, d[1] + 6, 42, 42, "", "nuovo", T("Nuovo gioco"), { pannello: "display" }));
}

// "Gioca!" starts nothing until a level is chosen.
const LivelloScelto = () => G.livello >= 0;

// A tile at home stays there.
const Prendibile = (t) => t.visibile && !t.fissata;

// A drag cancelled by the system (or outlived by its game) leaves the tile where it was dragged.
function AnnullaPresa() {
  G.presa = null;
}

// The pointers over a tile, over a held tile and over a control: their hot spots and the cursor
// used where a picture cannot be.
const kCursori = { 100: [16, 15, "grab"], 101: [15, 17, "grabbing"], 102: [12, 1, "pointer"] };

// The end-of-game message's faces, by the rules' number for them.
const kFacce = ["smile-lingua", "smile-ride", "smile-sorride"];

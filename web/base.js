// The web page's own script. It draws the game on one canvas, routes pointer and key input to
// the rules, plays the sounds and keeps the records in the browser's storage; it decides nothing
// about the game. The rules are player/core's, compiled to WebAssembly and called through the C
// interface of Legame.h (CreaRegole is emscripten's loader, MQ the page's data: the stored picture,
// the stage's layout as the rules gave it when the page was built, the title's size and baseline as
// the first frame draws it, the artwork, the texture, the version, and compressed, the compiled
// rules and the sounds).
//
// The game is laid out on a stage, shown whole in the window and scaled to fill it, up or down:
// where the window is wider than high, the player window's 800 by 600 pixels, so that every place
// and size is the player's; where it is higher than wide (a phone held upright), the rules' upright
// stage, with the board on top and the tiles in a tray below it. The canvas has the device's pixels.
//
// The script is written as several files, one concern each, that assembla.js joins in a fixed
// order (CMakeLists.txt's MQ_PAGINA_MODULI) into one function, so that they share one scope: this
// one first, with the page's elements, its state and the helpers every other file uses; the
// start-up (pagina.js) last.

const kFont = 'Arial, Helvetica, "Liberation Sans", "DejaVu Sans", sans-serif';
const palco = document.getElementById("palco");
const ctx = palco.getContext("2d");
const campoNome = document.getElementById("nome");
let anteprima = [...document.querySelectorAll(".anteprima")]; // the first frame, in the page's markup

let R = null; // the compiled rules
// The stage for the window's shape: the upright one where it is at least as high as wide, as CSS's
// portrait orientation (which chooses the first frame) is.
const Stadio = () => (window.innerHeight >= window.innerWidth ? "verticale" : "orizzontale");
let D = MQ.disposizione[Stadio()]; // the stage's layout, from the rules (read it where it is used: it changes with the screen)
const figure = {}; // artwork by name
let trama = null; // the background texture as a pattern
// A picture the wizard fitted for the page says its side in its data: URL (";lato=N"): it holds up
// to three times the board's pixels, for large and dense screens. The board and the tiles are then
// drawn from canvases `densita` times the stage's size (the whole number of pixels per stage pixel
// that keeps all of the picture's; at most 3, whatever the data say), into their places on the
// stage. A picture stored as it is shows its own pixels one for one.
const latoFigura = Number((/^data:[^,]*;lato=(\d+)[;,]/.exec(MQ.figura) || [])[1]) || 0;
const densita = Math.min(3, Math.max(1, Math.ceil(latoFigura / D.latoTavola)));
const tavolaFoto = Tela(D.latoTavola * densita, D.latoTavola * densita); // the board with the stored picture
const tavolaGioco = Tela(D.latoTavola * densita, D.latoTavola * densita); // the board with the level's guide, during a game

// The board, or a tile's picture, on the stage at its stage size: smoothed as the rest of the
// stage is, unless its own pixels fall one for one on the screen's (then drawn exactly).
function DisegnaDenso(tela, x, y) {
  const liscia = ctx.imageSmoothingEnabled;
  ctx.imageSmoothingEnabled = G.scala * (window.devicePixelRatio || 1) !== densita;
  ctx.drawImage(tela, x, y, tela.width / densita, tela.height / densita);
  ctx.imageSmoothingEnabled = liscia;
}
let pannelloStart = null, pannelloDisplay = null;

// The game window's state as shown.
const G = {
  stato: "carica", // "carica": the rules are loading; "avvio": the start screen; "gioco": a game; "chiuso": after "Esci"
  modale: null, // the message window, the about box or a warning, over everything
  livello: 0, // the rules' level, shown pressed once one is chosen (scelto)
  scelto: false,
  senzaTempo: false, // the rules' timer switch: chkTimer pressed
  tessere: [], // index i - 1: {x, y, visibile, figura}
  ordine: [], // tile indices from the bottom to the top
  presa: null, // the held tile: {i, presaX, presaY, id}
  cornice: [],
  tick: { etichetta: "00:00", barra: 0, colore: [0, 255, 0] },
  record: "",
  timer: 0,
  premuto: null, // the control under a press that has not been released
  dedica: null, // the giver's message, {testo, firma}, or null for a puzzle without one
  incavata: false, // the board's frame is sunken (during a game)
  scala: 1, ox: 0, oy: 0, // where the stage stands in the window, in CSS pixels
};

// ---- Small helpers.

// Says a text to screen readers through the page's live region (and shows it nowhere else).
const annunci = document.getElementById("annunci");
function Annuncia(testo) {
  annunci.textContent = "";
  // Emptied first, then filled a moment later, so that the same text said twice is said again.
  setTimeout(() => { annunci.textContent = testo; }, 50);
}

function Tela(w, h) {
  const c = document.createElement("canvas");
  c.width = w;
  c.height = h;
  return c;
}

// The bytes of a part of the page's data carried as base64, decoded by the browser itself.
async function Binari(b64) {
  return Uint8Array.fromBase64 ? new Blob([Uint8Array.fromBase64(b64)])
    : (await fetch("data:application/octet-stream;base64," + b64)).blob();
}

// The bytes of a compressed part of the page's data (base64 of gzip), decoded and inflated by the
// browser itself.
async function Gonfia(b64) {
  return new Response((await Binari(b64)).stream().pipeThrough(new DecompressionStream("gzip"))).arrayBuffer();
}

function Figura(src) {
  return new Promise((ok, ko) => {
    const im = new Image();
    im.onload = () => ok(im);
    im.onerror = () => ko(new Error("figura"));
    im.src = src;
  });
}

// A picture of the artwork, decoded away from the page's thread where the browser can.
function Disegno(tipo, b64) {
  if (!window.createImageBitmap || !Uint8Array.fromBase64) return Figura("data:" + tipo + ";base64," + b64);
  return createImageBitmap(new Blob([Uint8Array.fromBase64(b64)], { type: tipo }));
}

const Rgb = (c) => "rgb(" + c[0] + "," + c[1] + "," + c[2] + ")";
const Grigio = (v) => Rgb([v, v, v]);

// The rules' answers: a JSON text, or a number.
const J = (f, tipi, argomenti) => JSON.parse(R.ccall(f, "string", tipi || [], argomenti || []));
const N = (f, tipi, argomenti) => R.ccall(f, "number", tipi || [], argomenti || []);
// The browser's language, as the catalogues name it.
const Lingua = () => (navigator.language || "").slice(0, 2);
// One of the page's texts, written in Italian, in the language chosen (as written until the
// rules are loaded).
const T = (testo) => (R ? R.ccall("mq_testo", "string", ["string"], [testo]) : testo);

// Pixels into and out of the rules' memory.
function InMemoria(tela) {
  const dati = tela.getContext("2d").getImageData(0, 0, tela.width, tela.height).data;
  const p = N("mq_memoria", ["number"], [dati.length]);
  R.HEAPU8.set(dati, p);
  return p;
}
function DaMemoria(p, w, h, tela) {
  const im = new ImageData(new Uint8ClampedArray(R.HEAPU8.buffer, p, w * h * 4).slice(), w, h);
  tela.getContext("2d").putImageData(im, 0, 0);
  return tela;
}

// A raised panel as the rules draw it, on a canvas of its own.
const Pannello = ([w, h], grigio, anelli) =>
  DaMemoria(N("mq_pannello", ["number", "number", "number", "number"], [w, h, grigio, anelli]), w, h, Tela(w, h));

// Input: pointers (mouse, pen and touch alike) and keys, and the pointer's shape and tip.

function SulPalco(e) {
  return [Math.round((e.clientX - G.ox) / G.scala), Math.round((e.clientY - G.oy) / G.scala)];
}

function BottoneSotto(x, y) {
  for (const b of bottoni)
    if (Visibile(b) && Attivo(b) && x >= b.x && y >= b.y && x < b.x + b.w && y < b.y + b.h) return b;
  return null;
}

// The browser's own pointer where a picture cannot be one.
const kRiserva = { 100: "grab", 101: "grabbing", 102: "pointer" };
let cursore = "";
function Cursore(id, suggerimento) {
  const c = id ? "url(data:image/png;base64," + MQ.figure["cursore" + id] + ") " + D.cursori[id][0] + " " +
    D.cursori[id][1] + ", " + kRiserva[id] : "default";
  if (c !== cursore) palco.style.cursor = cursore = c;
  const t = suggerimento || "";
  if (palco.title !== t) palco.title = t;
}

function AggiornaCursore(x, y) {
  if (G.presa) return Cursore(101);
  if (G.modale || G.stato === "chiuso") return Cursore(0);
  const b = BottoneSotto(x, y);
  if (b) return Cursore(102, b.suggerimento);
  Cursore(G.stato === "gioco" && TesseraSotto(x, y) ? 100 : 0);
}

palco.addEventListener("pointerdown", (e) => {
  PrimoGesto();
  if (G.stato === "carica" || G.presa || G.premuto) return;
  // Only the left button alone (or a finger, or a pen's tip) does anything.
  if (e.button !== 0 || (e.buttons & ~1) !== 0) return;
  e.preventDefault();
  const [x, y] = SulPalco(e);
  if (G.modale) return; // an open window's own elements take the pointers
  if (G.stato !== "chiuso") {
    const b = BottoneSotto(x, y);
    const i = b ? 0 : G.stato === "gioco" ? TesseraSotto(x, y) : 0;
    if (b) G.premuto = { bottone: b, dentro: true, id: e.pointerId };
    else if (i) picTessera_MouseDown(i, x, y, e.pointerId, e.pointerType === "touch");
    else return;
  } else {
    return;
  }
  palco.setPointerCapture(e.pointerId);
  AggiornaCursore(x, y);
  if (!G.presa) Ridisegna(); // a tile picked up has asked for its own rectangle
});

palco.addEventListener("pointermove", (e) => {
  if (G.stato === "carica") return;
  const [x, y] = SulPalco(e);
  if (G.presa && e.pointerId === G.presa.id) {
    if (e.buttons === 1) picTessera_MouseMove(x, y);
  } else if (G.premuto && e.pointerId === G.premuto.id) {
    const dentro = BottoneSotto(x, y) === G.premuto.bottone;
    if (dentro !== G.premuto.dentro) {
      G.premuto.dentro = dentro;
      Ridisegna();
    }
  }
  AggiornaCursore(x, y);
});

function Rilascio(e, annullato) {
  PrimoGesto();
  if (G.stato === "carica") return;
  const [x, y] = SulPalco(e);
  if (G.presa && e.pointerId === G.presa.id) {
    if (annullato) AnnullaPresa();
    else picTessera_MouseUp();
  } else if (G.premuto && e.pointerId === G.premuto.id) {
    const p = G.premuto;
    G.premuto = null;
    if (p.dentro && !annullato) Clic(p.bottone);
    Ridisegna();
  }
  AggiornaCursore(x, y);
}
palco.addEventListener("pointerup", (e) => { if (e.button === 0) Rilascio(e, false); });
palco.addEventListener("pointercancel", (e) => Rilascio(e, true));
palco.addEventListener("contextmenu", (e) => e.preventDefault());

// The letter a key stands for in a shortcut: what it types, or where Alt/Option makes it type
// something else (Option+G types "©" on a Mac), the letter of the key itself.
function LetteraDelTasto(e) {
  if (/^[a-z]$/i.test(e.key)) return e.key.toLowerCase();
  const tasto = /^Key([A-Z])$/.exec(e.code || "");
  return tasto ? tasto[1].toLowerCase() : e.key.toLowerCase();
}

// Alt and the underlined letter presses a control; Esc is "Esci"'s key, taken only where "Esci"
// is shown (not during a game, which hides the start panel); Enter and Esc close a modal window.
window.addEventListener("keydown", (e) => {
  PrimoGesto();
  if (G.stato === "carica") return;
  if (G.modale) {
    // Enter on a link of the about box follows it (which closes the box too).
    if (e.key === "Enter" && e.target instanceof Element && e.target.closest("a")) return;
    if (e.key === "Enter" || e.key === "Escape" || (e.altKey && LetteraDelTasto(e) === "c")) {
      e.preventDefault();
      ChiudiModale();
    }
    return;
  }
  if (G.stato === "chiuso") return;
  if (TastoSulPalco(e)) return e.preventDefault();
  if (e.key === "Escape") {
    const esci = bottoni.find((b) => b.id === "esci");
    if (!Visibile(esci)) return;
    e.preventDefault();
    return Clic(esci);
  }
  if (!e.altKey) return;
  const lettera = LetteraDelTasto(e);
  for (const b of bottoni) {
    const k = b.testo.indexOf("&");
    if (k >= 0 && b.testo[k + 1].toLowerCase() === lettera && Visibile(b) && Attivo(b)) {
      e.preventDefault();
      return Clic(b);
    }
  }
});

window.addEventListener("resize", Dimensiona);
window.addEventListener("storage", () => { if (R) LeggiRecord(); });

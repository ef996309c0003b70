// Keys and screen readers. Every control of the stage is also a real button, transparent and laid
// over its picture on the canvas (the canvas keeps the pointer: the buttons let it through), so
// that Tab reaches it and a screen reader names it. During a game the canvas itself takes the
// keys: the arrows choose a loose tile, Enter picks it up, the arrows then choose a cell of the
// board, Enter drops the tile there (the rules judge the drop as they judge a pointer's) and Esc
// puts it back. What happens is said through the live region (Annuncia).

const comandi = document.getElementById("comandi");
const pulsanti = {}; // the buttons by their control's id (bottoni is made again when the stage changes)
const kTastiera = "tastiera"; // G.presa.id of a tile held by the keys rather than by a pointer
const LatoGriglia = () => Math.round(Math.sqrt(D.tessere)); // the board's side in cells

// The keys' own state: the tile chosen, the cell chosen for a held tile (row, column from 1), the
// warnings of the time left already given in this game, and the screen last shown.
const K = { scelta: 0, cella: [1, 1], avvisati: new Set(), stato: null, inFuoco: null };

// A text with its blanks ({n}) filled.
const Testo = (testo, valori) => Object.entries(valori).reduce((t, [k, v]) => t.replace("{" + k + "}", v), testo);

// Sets or removes (null) an attribute only where it changes: this runs at every drawing.
function Attributo(el, nome, valore) {
  if (valore === null) {
    if (el.hasAttribute(nome)) el.removeAttribute(nome);
  } else if (el.getAttribute(nome) !== valore) {
    el.setAttribute(nome, valore);
  }
}

// One button for each control, in the panels' order, which is the order of bottoni.
function CreaPulsanti() {
  for (const b of bottoni) {
    const el = (pulsanti[b.id] = document.createElement("button"));
    el.type = "button";
    el.hidden = true;
    const k = b.testo.indexOf("&");
    el.textContent = b.testo ? b.testo.replace("&", "") : b.suggerimento;
    if (b.testo) el.title = b.suggerimento; // the description, as the pointer's tip
    if (k >= 0) el.setAttribute("aria-keyshortcuts", "Alt+" + b.testo[k + 1].toUpperCase());
    // Enter and Space press a focused button (the browser's own click); a modal window takes the keys first.
    el.addEventListener("click", () => {
      const c = bottoni.find((x) => x.id === b.id);
      if (!G.modale && G.stato !== "chiuso" && Visibile(c) && Attivo(c)) Clic(c);
    });
    el.addEventListener("focus", () => { K.inFuoco = el; });
    comandi.append(el);
  }
  palco.addEventListener("focus", () => {
    K.inFuoco = palco;
    if (!Sciolta(K.scelta)) K.scelta = ProssimaSciolta(K.scelta, 1);
    Ridisegna();
  });
  // Leaving the tiles with a tile held by the keys puts it back: nothing else could let it go.
  palco.addEventListener("blur", () => {
    if (G.presa && G.presa.id === kTastiera) AnnullaPresa();
    Ridisegna();
  });
}

// Each button over its control's rectangle, in CSS pixels.
function PosizionaComandi() {
  for (const b of bottoni) {
    const s = pulsanti[b.id] && pulsanti[b.id].style;
    if (!s) continue;
    s.left = G.ox + b.x * G.scala + "px";
    s.top = G.oy + b.y * G.scala + "px";
    s.width = b.w * G.scala + "px";
    s.height = b.h * G.scala + "px";
  }
}

// The buttons and the canvas as the screen now stands: which are there, which pressed; where the
// focus goes when what held it is gone.
function AggiornaComandi() {
  for (const b of bottoni) {
    const el = pulsanti[b.id];
    if (!el) continue;
    const nascosto = G.stato === "chiuso" || !Visibile(b);
    if (el.hidden !== nascosto) el.hidden = nascosto;
    Attributo(el, "aria-disabled", Attivo(b) ? null : "true");
    if (b.livello !== undefined) Attributo(el, "aria-pressed", String(G.scelto && G.livello === b.livello));
    if (b.id === "timer") Attributo(el, "aria-pressed", String(G.senzaTempo));
  }
  const gioco = G.stato === "gioco";
  // During a game the canvas is the tiles' control; otherwise a picture with the game's name, or
  // after "Esci" with what it says.
  Attributo(palco, "role", gioco ? "application" : "img");
  Attributo(palco, "aria-label", gioco ? T(
    "Tessere: le frecce scelgono una tessera, Invio la prende; poi le frecce scelgono una casella, Invio la lascia, Esc la rimette a posto.")
    : G.stato === "chiuso" ? T("Il gioco \u00e8 chiuso: ricarica la pagina per giocare ancora.") : "Mosaiquarium");
  Attributo(palco, "tabindex", gioco ? "0" : null);
  const prima = K.stato;
  K.stato = G.stato;
  if (prima !== G.stato && G.stato === "gioco") {
    K.scelta = ProssimaSciolta(0, 1);
    K.cella = [1, 1];
    Annuncia(T("Partita iniziata"));
  }
  if (prima !== G.stato && G.stato === "chiuso") Annuncia(palco.getAttribute("aria-label"));
  // Focus on something of the stage that is no longer there (or on nothing, when a game starts):
  // to the tiles in a game, else to "Gioca!" or the first level.
  const attivo = document.activeElement;
  const perso = K.inFuoco && (K.inFuoco.hidden || (K.inFuoco === palco && !gioco));
  const avvio = prima !== G.stato && gioco && (!attivo || attivo === document.body || K.inFuoco === attivo);
  if (G.modale || G.stato === "chiuso" || !(avvio || (perso && (!attivo || attivo === document.body || attivo === K.inFuoco))))
    return;
  if (gioco) return palco.focus();
  const meta = bottoni.find((b) => b.id === "gioca" && Attivo(b)) || bottoni[0];
  if (pulsanti[meta.id]) pulsanti[meta.id].focus();
}

// ---- The tiles by keys.

const Sciolta = (i) => i >= 1 && i <= G.tessere.length && G.tessere[i - 1].visibile && !N("mq_fissata", ["number"], [i]);

// The next loose tile after i (verso 1) or before it (-1), round the tiles' numbers; 0 for none.
function ProssimaSciolta(i, verso) {
  const n = G.tessere.length;
  for (let k = 1; k <= n; k++) {
    const j = ((((i - 1 + verso * k) % n) + n) % n) + 1;
    if (Sciolta(j)) return j;
  }
  return 0;
}

const DiceCella = () => Testo(T("riga {r}, colonna {c}"), { r: K.cella[0], c: K.cella[1] });

// The held tile over the chosen cell, its corner where the rules judge a drop there.
function SullaCella() {
  const t = G.tessere[G.presa.i - 1];
  [t.x, t.y] = J("mq_angolo_cella", ["number", "number", "number"], [G.presa.i, ...K.cella]);
}

// A key pressed while the tiles have the focus, during a game; false when it is not theirs.
function TastoSulPalco(e) {
  if (G.stato !== "gioco" || G.modale || document.activeElement !== palco || e.altKey || e.ctrlKey || e.metaKey)
    return false;
  const tenuta = G.presa && G.presa.id === kTastiera;
  if (G.presa && !tenuta) return false; // a pointer holds a tile
  const freccia = { ArrowUp: [-1, 0], ArrowDown: [1, 0], ArrowLeft: [0, -1], ArrowRight: [0, 1] }[e.key];
  if (freccia && tenuta) {
    K.cella = K.cella.map((v, k) => Math.min(LatoGriglia(), Math.max(1, v + freccia[k])));
    SullaCella();
    Annuncia(DiceCella());
  } else if (freccia) {
    K.scelta = ProssimaSciolta(K.scelta, freccia[0] + freccia[1]);
    if (K.scelta) Annuncia(Testo(T("Tessera {n}"), { n: K.scelta }));
  } else if ((e.key === "Enter" || e.key === " ") && tenuta) {
    picTessera_MouseUp();
  } else if (e.key === "Enter" || e.key === " ") {
    if (!Sciolta(K.scelta)) return true;
    const t = G.tessere[K.scelta - 1];
    picTessera_MouseDown(K.scelta, t.x, t.y, kTastiera);
    if (!G.presa) return true;
    SullaCella();
    Annuncia(Testo(T("Tessera {n} presa"), { n: G.presa.i }) + ": " + DiceCella());
  } else if (e.key === "Escape" && tenuta) {
    AnnullaPresa();
  } else {
    return false;
  }
  Ridisegna();
  return true;
}

// A tile let go, by a pointer or by the keys: said; the keys go on to the next loose tile.
function DopoRilascio(i, e) {
  if (!e.accolto) return;
  if (e.fissata) {
    Annuncia(Testo(T("Tessera {n} al suo posto"), { n: i }));
    if (K.scelta === i) K.scelta = ProssimaSciolta(i, 1);
  } else if (e.rimessa) {
    Annuncia(Testo(T("Tessera {n} torna da dove era venuta"), { n: i }));
  }
}

// The last 30 and the last 15 seconds of a timed game, said once each.
function OsservaTempo() {
  const m = /^(\d+):(\d\d)$/.exec(G.tick.etichetta);
  if (G.stato !== "gioco" || G.senzaTempo || !m) return;
  const resto = Number(m[1]) * 60 + Number(m[2]);
  if (resto > 30) K.avvisati.clear();
  // A clock that jumped past both (a page in the background) says the nearer only; the end says itself.
  const soglia = resto === 0 ? 0 : resto <= 15 ? 15 : resto <= 30 ? 30 : 0;
  if (!soglia || K.avvisati.has(soglia)) return;
  K.avvisati.add(soglia).add(30);
  Annuncia(soglia === 15 ? T("Restano 15 secondi") : T("Restano 30 secondi"));
}

// The chosen tile outlined, or the held one lifted over its cell, while the keys drive the tiles.
function DisegnaTastiera() {
  if (G.stato !== "gioco" || G.modale || document.activeElement !== palco || !palco.matches(":focus-visible")) return;
  const tenuta = G.presa && G.presa.id === kTastiera;
  const i = tenuta ? G.presa.i : G.presa ? 0 : K.scelta;
  if (!i) return;
  const t = G.tessere[i - 1], l = D.latoTessera;
  ctx.save();
  if (tenuta) {
    ctx.save();
    ctx.shadowColor = "rgba(0,0,0,0.6)";
    ctx.shadowBlur = 8;
    ctx.shadowOffsetX = ctx.shadowOffsetY = 4;
    DisegnaDenso(t.figura, t.x - 3, t.y - 3);
    ctx.restore();
    // The cell it would land on, over it.
    const c = D.latoTavola / LatoGriglia();
    ctx.setLineDash([6, 4]);
    Contorno(D.tavola[0] + (K.cella[1] - 1) * c, D.tavola[1] + (K.cella[0] - 1) * c, c, c);
  } else {
    Contorno(t.x, t.y, l, l);
  }
  ctx.restore();
}

// A ring seen on any picture: white inside black.
function Contorno(x, y, w, h) {
  ctx.lineWidth = 4;
  ctx.strokeStyle = "#000";
  ctx.strokeRect(x - 1, y - 1, w + 2, h + 2);
  ctx.lineWidth = 2;
  ctx.strokeStyle = "#fff";
  ctx.strokeRect(x - 1, y - 1, w + 2, h + 2);
}

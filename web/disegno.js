// Drawing: the stage's place in the window, and at the next frame everything again, or only the
// rectangle a moving tile left and entered (Ridisegna with a rectangle of the stage), clipped to it;
// and the ways of writing and boxing that every screen uses.

let richiesto = false, sporco = null; // null, true (all) or [x0, y0, x1, y1]
function Ridisegna(x, y, w, h) {
  if (x === undefined) sporco = true;
  else if (sporco === null) sporco = [x - 2, y - 2, x + w + 2, y + h + 2];
  else if (sporco !== true)
    sporco = [Math.min(sporco[0], x - 2), Math.min(sporco[1], y - 2), Math.max(sporco[2], x + w + 2), Math.max(sporco[3], y + h + 2)];
  if (richiesto) return;
  richiesto = true;
  requestAnimationFrame(Disegna);
}

// The window changed: the stage for its shape, scaled to fill it (up or down), centred.
function Dimensiona() {
  if (MQ.disposizione[Stadio()] !== D) CambiaStadio();
  const dpr = window.devicePixelRatio || 1;
  const W = window.innerWidth, H = window.innerHeight;
  palco.width = Math.round(W * dpr);
  palco.height = Math.round(H * dpr);
  G.scala = Math.min(W / D.palco[0], H / D.palco[1]);
  G.ox = Math.round((W - D.palco[0] * G.scala) / 2);
  G.oy = Math.round((H - D.palco[1] * G.scala) / 2);
  PosizionaFinestra();
  PosizionaComandi();
  Ridisegna();
}

function Disegna() {
  const zona = sporco;
  richiesto = false;
  sporco = null;
  if (G.stato === "carica") return; // the first frame stays the page's own markup
  const dpr = window.devicePixelRatio || 1, s = G.scala;
  ctx.save();
  ctx.setTransform(dpr * s, 0, 0, dpr * s, dpr * G.ox, dpr * G.oy);
  if (zona !== true) {
    ctx.beginPath();
    ctx.rect(zona[0], zona[1], zona[2] - zona[0], zona[3] - zona[1]);
    ctx.clip();
  }
  DisegnaPalco(zona);
  DisegnaTastiera();
  ctx.restore();
  AggiornaComandi();
  for (const a of anteprima) a.remove(); // the canvas now covers it
  anteprima = [];
}

// A text's size on the stage: the game window's size `d`, larger on a stage whose texts are (the
// upright one, seen from a phone's distance).
const Px = (d) => (d * D.testo) / 100;

function Scrivi(testo, x, y, colore, allinea, linea) {
  ctx.fillStyle = colore;
  ctx.textAlign = allinea || "left";
  ctx.textBaseline = linea || "top";
  ctx.fillText(testo, x, y);
}

// A caption with its mnemonic: the letter after "&" underlined.
function ScriviMnemonico(testo, cx, y, colore, dimensione) {
  const k = testo.indexOf("&");
  const pulito = testo.replace("&", "");
  const w = ctx.measureText(pulito).width;
  Scrivi(pulito, cx - w / 2, y, colore, "left");
  if (k < 0) return;
  const x0 = cx - w / 2 + ctx.measureText(pulito.slice(0, k)).width;
  const lettera = ctx.measureText(pulito[k]).width;
  ctx.fillRect(Math.round(x0), y + Math.round(dimensione * 0.95), Math.max(1, Math.round(lettera)), 1);
}

// The toolkit's raised and sunken boxes: lines of the grey ramp A (black) to X (white), four
// letters a ring (bottom, right, top, left) from the outside in.
function Cornice(x, y, w, h, anelli, riempimento) {
  if (riempimento) {
    ctx.fillStyle = riempimento;
    ctx.fillRect(x, y, w, h);
  }
  const g = (c) => Grigio(Math.round(((c.charCodeAt(0) - 65) * 255) / 23));
  for (let k = 0; k < anelli.length; k += 4, x++, y++, w -= 2, h -= 2) {
    ctx.fillStyle = g(anelli[k]);
    ctx.fillRect(x, y + h - 1, w, 1);
    ctx.fillStyle = g(anelli[k + 1]);
    ctx.fillRect(x + w - 1, y, 1, h);
    ctx.fillStyle = g(anelli[k + 2]);
    ctx.fillRect(x, y, w - 1, 1);
    ctx.fillStyle = g(anelli[k + 3]);
    ctx.fillRect(x, y, 1, h - 1);
  }
}
const kSu = "AAWWMMTT", kGiu = "WWMMPPAA";

// The lines of a text wrapped to a width, and the largest size from `dimensione` down to 8
// at which they fit the height (as the player fits its labels).
function Adatta(testo, stile, dimensione, w, h) {
  for (let d = dimensione; ; d--) {
    ctx.font = stile + d + "px " + kFont;
    const righe = [];
    for (const paragrafo of testo.split("\n")) {
      let riga = "";
      for (const parola of paragrafo.split(" ")) {
        const prova = riga ? riga + " " + parola : parola;
        if (riga && ctx.measureText(prova).width > w - 2) {
          righe.push(riga);
          riga = parola;
        } else {
          riga = prova;
        }
      }
      righe.push(riga);
    }
    const alto = Math.ceil(d * 1.15);
    if (righe.length * alto <= h || d <= 8) return { righe, alto };
  }
}

function ScriviAdattato(testo, x, y, w, h, stile, dimensione, colore, allinea) {
  const { righe, alto } = Adatta(testo, stile, dimensione, w, h);
  righe.forEach((r, k) => Scrivi(r, allinea === "left" ? x : x + w / 2, y + k * alto, colore, allinea || "center"));
}

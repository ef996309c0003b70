// Start-up: the rules, the artwork and the stored picture, then the start screen.

async function Avvia() {
  const regole = Gonfia(MQ.codice).then((b) => CreaRegole({ wasmBinary: new Uint8Array(b) }));
  const sfondo = Disegno("image/jpeg", MQ.sfondo);
  const figura = Figura(MQ.figura).catch((e) => e);
  const disegni = Promise.all(Object.entries(MQ.figure).map(([n, b]) => Disegno("image/png", b).then((im) => [n, im])));
  // The board: the picture at its natural size from its corner, the board's grey where it ends.
  const t = tavolaFoto.getContext("2d");
  t.fillStyle = Rgb(D.grigioTavola);
  t.fillRect(0, 0, tavolaFoto.width, tavolaFoto.height);
  let artwork, texture, foto;
  [artwork, texture, foto, R] = await Promise.all([disegni, sfondo, figura, regole]);
  trama = ctx.createPattern(texture, "repeat");
  // The texts in the browser's language.
  R.ccall("mq_lingua", null, ["string"], [Lingua()]);
  campoNome.setAttribute("aria-label", T("Il tuo nome"));
  for (const [n, im] of artwork) figure[n] = im;
  const seme = new Uint32Array(1);
  crypto.getRandomValues(seme);
  R.ccall("mq_avvia", null, ["number"], [seme[0]]);
  D = MQ.disposizione[Stadio()];
  R.ccall("mq_orienta", "string", ["number"], [Verticale()]);
  LeggiRecord();
  G.dedica = LeggiDedica();
  CreaBottoni();
  CreaPulsanti();
  pannelloStart = Pannello(D.startWH, 128, 4);
  for (let i = 1; i <= D.tessere; i++) {
    G.tessere.push({ x: 0, y: 0, visibile: false, figura: null });
    G.ordine.push(i);
  }
  MescolaTessere();
  Telaio(false);
  G.stato = "avvio";
  if (!(foto instanceof Error)) {
    // A fitted picture fills the board (at the board canvas's density); one as it is stands at its
    // natural size from the corner.
    t.imageSmoothingQuality = "high";
    if (latoFigura) t.drawImage(foto, 0, 0, tavolaFoto.width, tavolaFoto.height);
    else t.drawImage(foto, 0, 0);
  }
  Dimensiona();
  if (foto instanceof Error) return Avviso(T("Impossibile leggere l'immagine memorizzata"), () => cmdEsci_Click());
  // The sounds are needed from the first click on: decoded once the start screen is up. The tiles'
  // outlines, which the game's start would otherwise work out in the frame of its click, while
  // the start screen waits for the player.
  setTimeout(() => DecodificaSuoni().catch(() => {}), 0);
  const prepara = () => R.ccall("mq_prepara", null, [], []);
  if (window.requestIdleCallback) requestIdleCallback(prepara);
  else setTimeout(prepara, 0);
}

// The giver's message: MQ.dedica is the base64 of the package's entry (the wizard writes it; empty
// for a puzzle without one), read by the rules as the player reads it. Bytes that are not UTF-8,
// or not what the wizard writes, are no message (null).
function LeggiDedica() {
  if (!MQ.dedica) return null;
  try {
    const voce = Uint8Array.from(atob(MQ.dedica), (c) => c.charCodeAt(0));
    new TextDecoder("utf-8", { fatal: true }).decode(voce);
    R.HEAPU8.set(voce, N("mq_memoria", ["number"], [voce.length]));
    return J("mq_dedica", ["number"], [voce.length]);
  } catch (e) {
    return null;
  }
}

// What the page needs of the browser beyond what every current one has.
const kNecessari = ["WebAssembly", "DecompressionStream", "Promise", "TextDecoder"];

// Where the page cannot start, it says so in the browser's language, centred, with what to do, from
// the texts that came with its data: the rules, which carry the catalogues, may be what did not
// start. `manca`: the features the browser lacks, when that is the reason.
function NonParte(manca) {
  const t = MQ.nonParte[Lingua()] || MQ.nonParte.it;
  const avviso = document.createElement("div");
  avviso.className = "avviso";
  avviso.setAttribute("role", "alert");
  for (const riga of [t.titolo, manca.length ? t.manca + " " + manca.join(", ") : "", t.cosaFare]) {
    if (!riga) continue;
    const p = document.createElement("p");
    p.textContent = riga;
    avviso.append(p);
  }
  document.body.replaceChildren(avviso);
}

// The start-up waits for the first frame (the page's markup: the title) to be on screen, so that
// nothing it does delays it.
document.getElementById("senza-script").remove();
palco.setAttribute("aria-label", "Mosaiquarium");
const mancanti = kNecessari.filter((n) => !(n in window));
if (mancanti.length) NonParte(mancanti);
else
  requestAnimationFrame(() => setTimeout(() => Avvia().catch((e) => {
    console.error(e);
    NonParte([]);
  })));

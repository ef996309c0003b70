// Assembles the web page's template: the page (pagina.html) with its script, the compiled rules
// and emscripten's loader, and as data the artwork, the background texture and the sounds, and a
// Content-Security-Policy that lets the page reach nothing outside itself. Only the picture's
// place stays open, once: the wizard writes each puzzle's picture there.
// The page's script is written as several files (each FILE.js, in the order given) that share one
// scope: they are joined, as they are, into one function. Each LINGUA.po names a language of the
// catalogues the rules carry.
// The sounds come as the one MP3 stream made of them by suoni-insieme.js and lame (suoni.mp3),
// with where each lies in it (suoni.json).
//   node assembla.js OUT PAGINA.html REGOLE.js REGOLE.wasm VERSION FILE.js... LINGUA.po... RESOURCE...
"use strict";
const fs = require("fs");
const path = require("path");
const crypto = require("crypto");
const vm = require("vm");
const zlib = require("zlib");

const [out, paginaHtml, regoleJs, regoleWasm, versione, ...file] = process.argv.slice(2);
const Con = (fine) => file.filter((f) => f.endsWith(fine));
const moduli = Con(".js"), lingue = Con(".po").map((f) => path.basename(f, ".po"));
const risorse = file.filter((f) => !f.endsWith(".js") && !f.endsWith(".po"));
const kFigura = "@@MQ-FIGURA@@";

function fallisci(testo) {
  console.error("assembla.js: " + testo);
  process.exit(1);
}

const b64 = (f) => fs.readFileSync(f).toString("base64");
const figure = {};
let sfondo = "", suoniMp3 = "", suoniIndice = null;
for (const f of risorse) {
  const nome = path.basename(f);
  if (nome.endsWith(".png")) figure[nome.slice(0, -4)] = b64(f);
  else if (nome === "sfondo310.jpg") sfondo = b64(f);
  else if (nome === "suoni.mp3") suoniMp3 = b64(f);
  else if (nome === "suoni.json") suoniIndice = JSON.parse(fs.readFileSync(f, "utf8"));
}
if (!suoniMp3 || !suoniIndice || Object.keys(suoniIndice.indice).length !== 8 || !sfondo)
  fallisci("the eight sounds (suoni.mp3, suoni.json) and the texture are needed");

// The compiled rules, run here to ask them what the page needs before its own copy is ready.
async function Regole() {
  const contesto = vm.createContext({ WebAssembly, console, TextDecoder, TextEncoder, setTimeout, clearTimeout });
  vm.runInContext(fs.readFileSync(regoleJs, "utf8") + "\n;this.CreaRegole = CreaRegole;", contesto);
  return contesto.CreaRegole({ wasmBinary: new Uint8Array(fs.readFileSync(regoleWasm)) });
}

// The stages' layouts are fixed: they are asked of the compiled rules here, once, so that the page
// can draw its first frame (the title) before its rules are ready. The upright stage is for a
// window higher than wide (CSS's portrait orientation), the other for the rest.
const Disposizione = (R) => {
  const stadio = (verticale) => JSON.parse(R.ccall("mq_disposizione", "string", ["number"], [verticale]));
  return { orizzontale: stadio(0), verticale: stadio(1) };
};

// The texts shown where the page cannot start, and so without the catalogues its rules carry:
// taken from them here, in each of their languages (Italian as written). Where no script runs at
// all, nothing can tell the browser's language: that notice is written in every language.
const T = (testo) => testo; // marks a text for the catalogues; translated below
const kNonParte = {
  titolo: T("Mosaiquarium non pu\u00f2 partire in questo browser."),
  manca: T("Il browser non ha:"),
  senzaScript: T("Questo puzzle si gioca in un browser con JavaScript e WebAssembly."),
  cosaFare: T("Salva il file e aprilo in un Chrome, Firefox, Safari o Edge recente."),
};
function NonParte(R) {
  const testi = {};
  for (const lingua of ["it", ...lingue]) {
    R.ccall("mq_lingua", null, ["string"], [lingua]);
    testi[lingua] = {};
    for (const [chiave, testo] of Object.entries(kNonParte))
      testi[lingua][chiave] = R.ccall("mq_testo", "string", ["string"], [testo]);
  }
  return testi;
}
const Html = (t) => t.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
function SenzaScript(nonParte) {
  return Object.entries(nonParte).map(([lingua, t]) =>
    `<p lang="${lingua}"><strong>${Html(t.senzaScript)}</strong><br>${Html(t.cosaFare)}</p>`).join("");
}

// The compiled rules travel compressed with gzip (the page inflates them with the browser's own
// DecompressionStream): a page a quarter smaller, which the browser also parses sooner. The sounds
// travel as one MP3 (which every browser decodes), cut by the page by the index of [first sample,
// samples] by id at the stream's rate. The pictures are PNG and JPEG, already compressed, and stay
// as they are, usable as data: URLs.
const Gzip = (b) => zlib.gzipSync(b, { level: 9 }).toString("base64");
function Compressi() {
  return { codice: Gzip(fs.readFileSync(regoleWasm)), suoni: Object.assign({ dati: suoniMp3 }, suoniIndice) };
}

// The start screen's title, as the first frame and the canvas both draw it: its size, and its
// baseline below the top of its place (three quarters of its size). Both stand it on its baseline,
// the one line that every font and both ways of drawing put in the same place; its top (or its
// "hanging" line) lies elsewhere in each font, and the system chooses the font.
const kTitolo = { dimensione: 48, lineaBase: 36 };

// The first frame: the start screen's title and its shadow on the page's colour, as markup that the
// browser paints while the page is still starting (before any script has run, and well before the
// artwork is decoded: a picture in this frame would hold it back). One for each stage, shown by the
// window's orientation as the script chooses the stage; each fills the window as the stage does
// (scaled to fit, centred); the canvas covers it when the start screen is drawn. Its font is the
// page's (pagina.html's style).
function Anteprima(disposizione) {
  return Object.entries({ orizzontale: "anteprima", verticale: "anteprima-verticale" }).map(([stadio, id]) => {
    const D = disposizione[stadio], [W, H] = D.palco;
    const testo = ([x, y], colore) =>
      `<text x="${x + D.titoloWH[0] / 2}" y="${y + kTitolo.lineaBase}" fill="${colore}">Mosaiquarium</text>`;
    return `<svg id="${id}" class="anteprima" viewBox="0 0 ${W} ${H}" aria-hidden="true">` +
      `<g font-weight="bold" font-style="italic" font-size="${kTitolo.dimensione}" text-anchor="middle">` +
      testo(D.ombra, "rgb(64,64,64)") + testo(D.titolo, "rgb(255,0,0)") + "</g></svg>";
  }).join("");
}

// The page's script: its files in one function of their own, in strict mode.
function Pagina() {
  if (!moduli.length) fallisci("the page's script is missing");
  return "(function () {\n\"use strict\";\n\n" + moduli.map((f) => fs.readFileSync(f, "utf8")).join("\n") + "})();\n";
}

async function Assembla() {
  // The data go in a data block of their own, which the browser does not run: only the code is
  // parsed as a script, and only the code's hash goes into the policy.
  const R = await Regole();
  const disposizione = Disposizione(R), nonParte = NonParte(R);
  // The picture's data: URL goes where the wizard will find the place kept for it, and the giver's
  // message (the base64 of the package's entry, empty without one) where it finds "@@MQ-DEDICA@@".
  const dati = JSON.stringify(Object.assign({ versione, disposizione, nonParte, titolo: kTitolo, figure, sfondo }, Compressi(), { figura: kFigura, dedica: "@@MQ-DEDICA@@" }));
  const script = "const MQ = JSON.parse(document.getElementById(\"mq-dati\").textContent);\n" +
    fs.readFileSync(regoleJs, "utf8") + "\n" + Pagina();
  for (const t of [dati, script])
    if (/<\/script/i.test(t)) fallisci("a text would end its script element");
  if (script.includes(kFigura)) fallisci("the picture's place is in the data");

  let html = fs.readFileSync(paginaHtml, "utf8");
  const stile = /<style>([\s\S]*?)<\/style>/.exec(html);
  if (!stile) fallisci("pagina.html has no style element");
  const hash = (t) => "'sha256-" + crypto.createHash("sha256").update(t, "utf8").digest("base64") + "'";
  // Nothing from outside: no network, no other script or style than these two, no frames, no forms.
  // The compiled rules need 'wasm-unsafe-eval'; pictures and pointers are data: URLs of the page's
  // own, and so are the compressed data where the page reads them back with fetch (connect-src data:).
  const csp = "default-src 'none'; script-src " + hash(script) + " 'wasm-unsafe-eval'; style-src " + hash(stile[1]) +
    "; img-src data:; connect-src data:; base-uri 'none'; form-action 'none'";
  const parti = html.split("{{SCRIPT}}");
  const partiDati = parti[0].split("{{DATI}}");
  if (parti.length !== 2 || partiDati.length !== 2 || !html.includes("{{CSP}}") || !html.includes("{{ANTEPRIMA}}"))
    fallisci("pagina.html needs one {{DATI}}, one {{SCRIPT}}, a {{CSP}} and an {{ANTEPRIMA}}");
  if (!html.includes("{{SENZA_SCRIPT}}")) fallisci("pagina.html needs a {{SENZA_SCRIPT}}");
  html = partiDati[0].replace("{{CSP}}", () => csp).replace("{{ANTEPRIMA}}", () => Anteprima(disposizione))
    .replace("{{SENZA_SCRIPT}}", () => SenzaScript(nonParte)) +
    dati + partiDati[1] + script + parti[1];
  if (html.split(kFigura).length !== 2) fallisci("the picture's place must appear exactly once");

  const nuovo = out + ".nuovo";
  fs.writeFileSync(nuovo, html);
  fs.renameSync(nuovo, out);
}

Assembla().catch((e) => fallisci(String(e && e.stack || e)));

// Assembles the web page's template: the page (pagina.html) with its script, the compiled rules
// and emscripten's loader, and as data the artwork, the background texture and the sounds, and a
// Content-Security-Policy that lets the page reach nothing outside itself. Only the picture's
// place stays open, once: the wizard writes each puzzle's picture there.
//   node assembla.js OUT PAGINA.html PAGINA.js REGOLE.js REGOLE.wasm VERSION RESOURCE...
"use strict";
const fs = require("fs");
const path = require("path");
const crypto = require("crypto");

const [out, paginaHtml, paginaJs, regoleJs, regoleWasm, versione, ...risorse] = process.argv.slice(2);
const kFigura = "@@MQ-FIGURA@@";

function fallisci(testo) {
  console.error("assembla.js: " + testo);
  process.exit(1);
}

const b64 = (f) => fs.readFileSync(f).toString("base64");
const figure = {}, suoni = {};
let sfondo = "";
for (const f of risorse) {
  const nome = path.basename(f);
  const m = /^suono(\d+)\.wav$/.exec(nome);
  if (m) suoni[m[1]] = b64(f);
  else if (nome.endsWith(".png")) figure[nome.slice(0, -4)] = b64(f);
  else if (nome === "sfondo310.jpg") sfondo = b64(f);
}
if (Object.keys(suoni).length !== 8 || !sfondo) fallisci("the eight sounds and the texture are needed");

// The data go in a data block of their own, which the browser does not run: only the code is
// parsed as a script (a quarter of a megabyte of string literals parses slowly), and only the
// code's hash goes into the policy.
const dati = JSON.stringify({ versione, codice: b64(regoleWasm), figure, suoni, sfondo });
const script = "const MQ = JSON.parse(document.getElementById(\"mq-dati\").textContent);\n" +
  fs.readFileSync(regoleJs, "utf8") + "\n" + fs.readFileSync(paginaJs, "utf8");
for (const t of [dati, script])
  if (/<\/script/i.test(t) || t.includes(kFigura)) fallisci("a text would end its script element");

let html = fs.readFileSync(paginaHtml, "utf8");
const stile = /<style>([\s\S]*?)<\/style>/.exec(html);
if (!stile) fallisci("pagina.html has no style element");
const hash = (t) => "'sha256-" + crypto.createHash("sha256").update(t, "utf8").digest("base64") + "'";
// Nothing from outside: no network, no other script or style than these two, no frames, no forms.
// The compiled rules need 'wasm-unsafe-eval'; pictures and pointers are data: URLs of the page's own.
const csp = "default-src 'none'; script-src " + hash(script) + " 'wasm-unsafe-eval'; style-src " + hash(stile[1]) +
  "; img-src data:; base-uri 'none'; form-action 'none'";
const parti = html.split("{{SCRIPT}}");
const partiDati = parti[0].split("{{DATI}}");
if (parti.length !== 2 || partiDati.length !== 2 || !html.includes("{{CSP}}"))
  fallisci("pagina.html needs one {{DATI}}, one {{SCRIPT}} and a {{CSP}}");
html = partiDati[0].replace("{{CSP}}", () => csp) + dati + partiDati[1] + script + parti[1];
if (html.split(kFigura).length !== 2) fallisci("the picture's place must appear exactly once");

const nuovo = out + ".nuovo";
fs.writeFileSync(nuovo, html);
fs.renameSync(nuovo, out);

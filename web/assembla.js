// Assembles the web page's template: the page (pagina.html) with its script, the compiled rules
// and emscripten's loader, the artwork, the background texture and the sounds inside it, and a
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

const dati = { versione, codice: b64(regoleWasm), figure, suoni, sfondo };
const script = "const MQ = " + JSON.stringify(dati) + ";\n" + fs.readFileSync(regoleJs, "utf8") + "\n" +
  fs.readFileSync(paginaJs, "utf8");
if (/<\/script/i.test(script) || script.includes(kFigura)) fallisci("the script would end the page's script element");

let html = fs.readFileSync(paginaHtml, "utf8");
const stile = /<style>([\s\S]*?)<\/style>/.exec(html);
if (!stile) fallisci("pagina.html has no style element");
const hash = (t) => "'sha256-" + crypto.createHash("sha256").update(t, "utf8").digest("base64") + "'";
// Nothing from outside: no network, no other script or style than these two, no frames, no forms.
// The compiled rules need 'wasm-unsafe-eval'; pictures and pointers are data: URLs of the page's own.
const csp = "default-src 'none'; script-src " + hash(script) + " 'wasm-unsafe-eval'; style-src " + hash(stile[1]) +
  "; img-src data:; base-uri 'none'; form-action 'none'";
const parti = html.split("{{SCRIPT}}");
if (parti.length !== 2 || !html.includes("{{CSP}}")) fallisci("pagina.html needs one {{SCRIPT}} and a {{CSP}}");
html = parti[0].replace("{{CSP}}", csp) + script + parti[1];
if (html.split(kFigura).length !== 2) fallisci("the picture's place must appear exactly once");

const nuovo = out + ".nuovo";
fs.writeFileSync(nuovo, html);
fs.renameSync(nuovo, out);

// The web page played with the keyboard alone and read by a screen reader: the stage's controls
// are buttons that Tab reaches and that have names, the tiles are picked and dropped by keys, and
// what happens is said through the live region. Played in headless Chromium, or Firefox with
// MQ_FIREFOX, as pagina.test.js plays the page; no pointer event is sent.
//   MQ_WIZARD=<build>/mosaiquarium [MQ_FIREFOX=/usr/bin/firefox-esr] node --test tastiera.test.js
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { execFileSync } = require("node:child_process");
const { Browser, Apri: ApriIn, Bmp, Tessere } = require("./comune.js");

let lavoro, pagina, browser;
const errori = [];

// Before the page's scripts: every text the live region says, in order, goes to window.__annunci,
// and every pointer or mouse event on the page is counted in window.__puntatore; "Esci" closes no tab.
function Ascolta() {
  window.close = () => { window.__chiusa = true; };
  window.__annunci = [];
  window.__puntatore = 0;
  // (A button pressed by a key gets a click too, with no pointer's count of presses.)
  for (const tipo of ["pointerdown", "pointerup", "pointermove", "mousedown", "mouseup", "mousemove", "click"])
    window.addEventListener(tipo, (e) => { if (tipo !== "click" || e.detail > 0) window.__puntatore++; }, true);
  document.addEventListener("DOMContentLoaded", () => {
    const annunci = document.getElementById("annunci");
    new MutationObserver(() => { if (annunci.textContent) window.__annunci.push(annunci.textContent); })
      .observe(annunci, { childList: true, characterData: true, subtree: true });
  });
}
const Apri = (opzioni = {}) => ApriIn(browser, pagina, Object.assign({ errori, prima: Ascolta }, opzioni));

before(() => {
  lavoro = fs.mkdtempSync(path.join(os.tmpdir(), "mq-tastiera-"));
  fs.writeFileSync(path.join(lavoro, "Prova.bmp"), Bmp(500, 420));
  pagina = path.join(lavoro, "Prova.html");
  execFileSync(process.env.MQ_WIZARD, ["--crea", path.join(lavoro, "Prova.bmp"), pagina, "--web", "--originale"]);
  return Browser(lavoro).then((b) => { browser = b; });
});

after(async () => {
  if (browser) await browser.close();
  fs.rmSync(lavoro, { recursive: true, force: true });
});

// Tab (or Shift+Tab, `indietro`) pressed until the focus is on the control named `nome` (its
// text, else its label).
async function TabFino(p, nome, indietro = false) {
  for (let k = 0; k < 20; k++) {
    if (indietro) await p.keyboard.down("Shift");
    await p.keyboard.press("Tab");
    if (indietro) await p.keyboard.up("Shift");
    const qui = await p.evaluate(() => {
      const a = document.activeElement;
      return a ? (a.getAttribute("aria-label") || a.textContent).trim() : "";
    });
    if (qui === nome) return;
  }
  assert.fail("Tab never reaches " + nome);
}

// Waits until the live region has said a text that starts with `inizio`.
const Detto = (p, inizio) => p.waitForFunction((t) => window.__annunci.some((a) => a.startsWith(t)), {}, inizio);

async function Premi(p, tasto, volte = 1) {
  for (let k = 0; k < volte; k++) await p.keyboard.press(tasto);
}

// The page's accessibility tree as [role, name] pairs, or null where the browser's driver has
// none (Firefox through WebDriver BiDi).
async function Albero(p) {
  let radice;
  try {
    radice = await p.accessibility.snapshot({ interestingOnly: false });
  } catch (e) {
    if (process.env.MQ_FIREFOX) return console.log("# no accessibility tree: " + e.message), null;
    throw e;
  }
  const nodi = [];
  const Visita = (n) => {
    nodi.push([n.role, n.name || ""]);
    for (const f of n.children || []) Visita(f);
  };
  Visita(radice);
  return nodi;
}
const Pulsanti = (albero) => albero.filter(([ruolo]) => ruolo === "button").map(([, nome]) => nome);

test("a whole timed game by keyboard alone: Tab to the controls, every tile picked and dropped home by keys, the record's name typed", async () => {
  const p = await Apri();
  const avvio = await Albero(p);
  if (avvio) assert.deepEqual(Pulsanti(avvio), ["Facile", "Medio", "Difficile", "Gioca!", "Timer", "?", "Esci"]);
  await TabFino(p, "Facile");
  await p.keyboard.press("Enter");
  await TabFino(p, "Gioca!");
  await p.keyboard.press("Enter");
  await p.waitForFunction(() => window.__testi.includes("05:00"));
  await Detto(p, "Partita iniziata");
  // The tiles have the focus: the arrows choose, Enter picks up and drops. The first cell chosen
  // is the board's top-left one, then the one a tile was last dropped on.
  const cella = [1, 1];
  for (let i = 1; i <= 36; i++) {
    await p.keyboard.press("Enter");
    await Detto(p, "Tessera " + i + " presa: riga " + cella[0] + ", colonna " + cella[1]);
    const casa = [Math.floor((i - 1) / 6) + 1, ((i - 1) % 6) + 1];
    await Premi(p, casa[0] > cella[0] ? "ArrowDown" : "ArrowUp", Math.abs(casa[0] - cella[0]));
    await Premi(p, casa[1] > cella[1] ? "ArrowRight" : "ArrowLeft", Math.abs(casa[1] - cella[1]));
    [cella[0], cella[1]] = casa;
    if (i === 1) {
      const gioco = await Albero(p);
      if (gioco) {
        assert.deepEqual(Pulsanti(gioco), ["Nuovo gioco"]);
        assert.ok(gioco.some(([r, n]) => r === "application" && n.startsWith("Tessere: le frecce")), "the tiles' control is named");
      }
    }
    await p.keyboard.press("Enter");
    if (i < 36) await Detto(p, "Tessera " + i + " al suo posto");
  }
  // The end message is said as well as shown, and the name box takes the name.
  await Detto(p, "Eccezionale");
  const fine = await Albero(p);
  if (fine) assert.ok(fine.some(([, n]) => n.startsWith("Eccezionale")), "the live region's message is in the tree");
  await p.waitForSelector("#nome", { visible: true });
  assert.equal(await p.evaluate(() => document.activeElement.id), "nome");
  await p.keyboard.type("Zoe");
  await p.keyboard.press("Enter");
  assert.match(await p.evaluate(() => localStorage.getItem("Mosaiquarium.sco/Immagine/0")), /^Zoe {7}\d+$/);
  // Back on the start screen the focus is on "Gioca!" again.
  await p.waitForFunction(() => document.activeElement && document.activeElement.textContent === "Gioca!");
  // "Esci" by keys: the closed page says so.
  await TabFino(p, "Esci");
  await p.keyboard.press("Enter");
  await Detto(p, "Il gioco \u00e8 chiuso");
  assert.equal(await p.evaluate(() => window.__chiusa), true, "the page asks to be closed");
  assert.equal(await p.evaluate(() => window.__puntatore), 0, "no pointer event");
  assert.deepEqual(errori, []);
  await p.close();
});

test("by keys, a tile dropped on another's cell goes back, Esc puts a picked tile back, the controls' states are read", async () => {
  const p = await Apri();
  await TabFino(p, "Timer");
  await p.keyboard.press(" ");
  await p.waitForFunction(() => document.activeElement.getAttribute("aria-pressed") === "true");
  await p.keyboard.press(" ");
  await p.waitForFunction(() => document.activeElement.getAttribute("aria-pressed") === "false");
  // (Backwards: headless Firefox does not bring the focus back from its own window's controls.)
  await TabFino(p, "Gioca!", true);
  assert.equal(await p.evaluate(() => document.activeElement.getAttribute("aria-disabled")), "true");
  await p.keyboard.press("Enter");
  await p.evaluate(() => new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok))));
  assert.equal(await p.evaluate(() => window.__testi.includes("05:00")), false, "no game without a level");
  await TabFino(p, "Medio", true);
  await p.keyboard.press("Enter");
  await p.waitForFunction(() => document.activeElement.getAttribute("aria-pressed") === "true");
  await TabFino(p, "Gioca!");
  await p.keyboard.press("Enter");
  await p.waitForFunction(() => window.__testi.includes("04:00"));
  const posto = (await Tessere(p))[0];
  // Where tile 1 is seen on each cell chosen, and how far one step of the arrows moves it.
  const visto = {}, passi = [];
  const Vista = async (cella) => {
    const d = (await Tessere(p))[0];
    assert.ok(d && (visto[cella] === undefined || String(visto[cella]) === String(d)), "tile 1 on " + cella + " at " + d);
    return (visto[cella] = d);
  };
  // The cell first chosen is the one the last tile was dropped on.
  for (const [nome, da, freccia, a, tasto] of [
    ["dropped on tile 2's cell", [1, 1], "ArrowRight", [1, 2], "Enter"],
    ["cancelled", [1, 2], "ArrowDown", [2, 2], "Escape"],
  ]) {
    await p.evaluate(() => { window.__suoni = []; window.__annunci = []; });
    await p.keyboard.press("Enter");
    await Detto(p, "Tessera 1 presa: riga " + da[0] + ", colonna " + da[1]);
    const prima = await Vista(da);
    assert.notDeepEqual(prima, posto, nome + ": on the board");
    await p.keyboard.press(freccia);
    await Detto(p, "riga " + a[0] + ", colonna " + a[1]);
    const dopo = await Vista(a);
    passi.push([dopo[0] - prima[0], dopo[1] - prima[1]]);
    await p.keyboard.press(tasto);
    await Detto(p, "Tessera 1 torna");
    assert.deepEqual((await Tessere(p))[0], posto, nome + ": back where it was");
    assert.deepEqual(await p.evaluate(() => window.__suoni), [107, 155], nome + ": picked up (201), sent back (202)");
  }
  // One cell right, then one cell down: the same step (to a window pixel of the scaled stage).
  assert.ok(passi[0][0] > 0 && passi[0][1] === 0 && passi[1][0] === 0 && Math.abs(passi[1][1] - passi[0][0]) <= 1, "steps " + passi);
  // The arrows choose among the loose tiles, round their numbers.
  await p.evaluate(() => { window.__annunci = []; });
  await p.keyboard.press("ArrowLeft");
  await Detto(p, "Tessera 36");
  await p.keyboard.press("ArrowDown");
  await Detto(p, "Tessera 1");
  assert.equal(await p.evaluate(() => document.activeElement.id), "palco", "Esc leaves the game going");
  assert.equal(await p.evaluate(() => window.__puntatore), 0, "no pointer event");
  await p.close();
});

test("a timed game running out says the last 30 and 15 seconds once each, then the end's message", async () => {
  const p = await Apri({ velocita: 20 });
  await TabFino(p, "Difficile");
  await p.keyboard.press("Enter");
  await TabFino(p, "Gioca!");
  await p.keyboard.press("Enter");
  await Detto(p, "Gioco terminato");
  const detti = await p.evaluate(() => window.__annunci);
  assert.deepEqual(detti.filter((a) => a.startsWith("Restano")), ["Restano 30 secondi", "Restano 15 secondi"]);
  assert.match(detti.at(-1), /^Gioco terminato/);
  await p.close();
});

// The web page on the screens a friend opens it on: phones held either way (touch, three device
// pixels to a CSS pixel), a tablet, desktops. For each, what the page draws is measured (its tiles,
// its texts and its targets, in CSS pixels), nothing may scroll, and screenshots of the start screen
// and of a game are kept in "artefatti". Then a whole game by touch on an upright phone, turned on
// its side and back in the middle of it.
//   MQ_WIZARD=<build>/mosaiquarium [MQ_FIREFOX=/usr/bin/firefox-esr] node --test schermi.test.js
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { execFileSync } = require("node:child_process");
const { Browser, Apri: ApriIn, Bmp, Tessere, Casa, Testi, Stadio, Bottone } = require("./comune.js");

const kBrowser = process.env.MQ_FIREFOX ? "firefox" : "chromium";
let lavoro, pagina, browser;
const errori = [];
const Apri = (opzioni) => ApriIn(browser, pagina, Object.assign({ errori }, opzioni));

before(async () => {
  lavoro = fs.mkdtempSync(path.join(os.tmpdir(), "mq-schermi-"));
  fs.writeFileSync(path.join(lavoro, "Prova.bmp"), Bmp(500, 420));
  pagina = path.join(lavoro, "Prova.html");
  execFileSync(process.env.MQ_WIZARD, ["--crea", path.join(lavoro, "Prova.bmp"), pagina, "--web", "--originale"]);
  browser = await Browser(lavoro);
  fs.mkdirSync("artefatti", { recursive: true });
});

after(async () => {
  if (browser) await browser.close();
  fs.rmSync(lavoro, { recursive: true, force: true });
});

const Telefono = (width, height) => ({ width, height, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });

// A press where a friend would press: a finger on a touch screen, else the mouse.
async function Premi(p, [x, y]) {
  if (p.viewport().hasTouch) await p.touchscreen.tap(x, y);
  else await p.mouse.click(x, y);
}

async function Partita(p) {
  await Premi(p, Bottone(p, "optLevel(0)"));
  await Premi(p, Bottone(p, "cmdStart"));
  await p.waitForFunction(() => window.__testi.includes("05:00"));
}

// The smallest text the canvas drew since the last call (its size in CSS pixels), and forget them.
async function TestoMinimo(p) {
  return p.evaluate(() => {
    const minimo = window.__corpi.reduce((m, [t, px]) => (px < m[1] ? [t, px] : m), ["", Infinity]);
    window.__corpi = [];
    return minimo;
  });
}

// What each screen must reach: a tile's body, the smallest text and the smallest target, in CSS
// pixels (9 mm is about 56 CSS pixels on a phone). The landscape phone plays on the game window's
// own 800 by 600 stage, whose texts and targets it scales down.
const kProfili = [
  ["telefono-360x640", Telefono(360, 640), { tessera: 43, testo: 12, bersaglio: 43 }],
  ["telefono-390x844", Telefono(390, 844), { tessera: 56, testo: 12, bersaglio: 56 }],
  ["telefono-844x390", Telefono(844, 390), { tessera: 39, testo: 7, bersaglio: 27 }],
  ["tablet-768x1024", { width: 768, height: 1024, hasTouch: true, deviceScaleFactor: 2 }, { tessera: 56, testo: 12, bersaglio: 56 }],
  ["desktop-1366x768", { width: 1366, height: 768 }, { tessera: 76, testo: 14, bersaglio: 53 }],
  ["desktop-1920x1080", { width: 1920, height: 1080 }, { tessera: 107, testo: 19, bersaglio: 75 }],
];

test("on every screen the stage fills the window, nothing scrolls, and tiles, texts and targets reach their size", async () => {
  for (const [nome, viewport, attesi] of kProfili) {
    const p = await Apri({ viewport });
    const { D } = Stadio(p);
    fs.writeFileSync(path.join("artefatti", `schermo-${kBrowser}-${nome}-avvio.png`), await p.screenshot());
    const testoAvvio = await TestoMinimo(p);
    await Partita(p);
    const tessere = await Tessere(p);
    fs.writeFileSync(path.join("artefatti", `schermo-${kBrowser}-${nome}-gioco.png`), await p.screenshot());
    const testoGioco = await TestoMinimo(p);
    const misure = await p.evaluate(() => ({
      lati: Object.values(window.__tessere).map((t) => t[3]),
      scorre: document.scrollingElement.scrollWidth > innerWidth || document.scrollingElement.scrollHeight > innerHeight,
    }));
    // The scale as drawn: a tile's 70-pixel picture on the stage.
    const scala = Math.min(...misure.lati) / D.cornice, corpo = scala * 60;
    const bersagli = Object.entries(D.comandi).filter(([n]) => !["Image2", "Label2", "lblWinner"].includes(n))
      .map(([, c]) => Math.min(c.r[2], c.r[3]) * scala);
    const testo = testoAvvio[1] < testoGioco[1] ? testoAvvio : testoGioco;
    const qui = `${nome}: tile ${corpo.toFixed(1)}, text "${testo[0]}" ${testo[1].toFixed(1)}, target ${Math.min(corpo, ...bersagli).toFixed(1)} CSS px`;
    console.log(qui);
    assert.equal(tessere.filter((t) => t).length, 36, `${nome}: every tile drawn`);
    for (const t of tessere) assert.ok(t[0] >= 0 && t[1] >= 0 && t[0] < viewport.width && t[1] < viewport.height, `${nome}: tile at ${t}`);
    assert.ok(corpo >= attesi.tessera, qui);
    assert.ok(testo[1] >= attesi.testo, qui);
    assert.ok(Math.min(corpo, ...bersagli) >= attesi.bersaglio, qui);
    assert.equal(misure.scorre, false, `${nome}: the page scrolls`);
    // The stage fills the window's width or its height.
    const [w, h] = [D.palco[0] * scala, D.palco[1] * scala];
    assert.ok(Math.abs(w - viewport.width) <= 2 || Math.abs(h - viewport.height) <= 2, `${nome}: stage ${w}x${h}`);
    await p.close();
  }
});

// A small seeded random source (mulberry32), so that every run drops the same way.
function Caso(seme) {
  return () => {
    seme = (seme + 0x6d2b79f5) | 0;
    let t = Math.imul(seme ^ (seme >>> 15), 1 | seme);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Tile i dragged by a finger and let go with its body's centre `scarto` stage pixels away from its
// home: the finger moves until the tile is seen there (a picked-up tile is held above the finger).
async function PortaACasa(p, i, scarto) {
  const da = (await Tessere(p))[i - 1], casa = Casa(p, i), { s } = Stadio(p);
  const meta = [casa[0] + scarto[0] * s, casa[1] + scarto[1] * s];
  await p.touchscreen.touchStart(da[0], da[1]);
  await p.touchscreen.touchMove((da[0] + meta[0]) / 2, (da[1] + meta[1]) / 2);
  await p.touchscreen.touchMove(meta[0], meta[1]);
  const visto = (await Tessere(p))[i - 1];
  const dito = [meta[0] + (meta[0] - visto[0]), meta[1] + (meta[1] - visto[1])];
  await p.touchscreen.touchMove(dito[0], dito[1]);
  const ora = (await Tessere(p))[i - 1];
  assert.ok(Math.abs(ora[0] - meta[0]) <= 2 * s + 1 && Math.abs(ora[1] - meta[1]) <= 2 * s + 1, `tile ${i} seen at ${ora}, not ${meta}`);
  assert.ok(ora[1] < dito[1] - 30 * s, `tile ${i} above the finger`);
  await p.touchscreen.touchEnd();
}

// Two window points the same but for rounding.
const Vicini = (a, b) => Math.abs(a[0] - b[0]) <= 0.5 && Math.abs(a[1] - b[1]) <= 0.5;

// Every tile is seen at its home, or in the window where a finger can reach it.
async function Controlla(p, fissate, quando) {
  const tessere = await Tessere(p), v = p.viewport();
  for (let i = 1; i <= 36; i++) {
    const t = tessere[i - 1];
    assert.ok(t, `${quando}: tile ${i} drawn`);
    if (fissate.has(i)) assert.ok(Vicini(t, Casa(p, i)), `${quando}: tile ${i} at ${t}, not at home ${Casa(p, i)}`);
    else assert.ok(t[0] >= 0 && t[1] >= 0 && t[0] < v.width && t[1] < v.height, `${quando}: tile ${i} at ${t}, off the window`);
  }
}

test("a whole game by touch on an upright phone, each drop off by a random amount the snapping forgives, turned on its side and back", async () => {
  const p = await Apri({ viewport: Telefono(390, 844) });
  await Partita(p);
  const caso = Caso(23), fissate = new Set();
  // The snapping rule forgives a corner within half a cell (30) of home, counted from the tile's
  // body, whose knob may shift it by 10: 19 pixels either way hold for every tile.
  const Scarto = () => [Math.round((caso() - 0.5) * 38), Math.round((caso() - 0.5) * 38)];
  for (const i of [...Array(36).keys()].map((k) => k + 1)) {
    if (i === 13) {
      await p.setViewport(Telefono(844, 390));
      await Controlla(p, fissate, "on its side");
    }
    if (i === 19) {
      await p.setViewport(Telefono(390, 844));
      await Controlla(p, fissate, "upright again");
    }
    await PortaACasa(p, i, Scarto());
    if (i < 36) {
      fissate.add(i);
      const t = (await Tessere(p))[i - 1];
      assert.ok(Vicini(t, Casa(p, i)), `tile ${i} at ${t}, not snapped home ${Casa(p, i)}`);
    }
  }
  for (let k = 0; k < 100 && !/Eccezionale/.test(await Testi(p)); k++) await new Promise((ok) => setTimeout(ok, 100));
  assert.match(await Testi(p), /Eccezionale/, "the end message");
  await p.close();
});

test("no console error", () => {
  assert.deepEqual(errori, []);
});

// The web page as the wizard writes it from the command line, played in headless Chromium
// (Debian's) through the DevTools protocol with real pointer input, opened from file:// with
// the network off. The page is not changed for the test: the test only watches what it draws
// (the canvas's texts and pixels), what it plays and what it stores, and for the lost game
// makes the page's clock run fast.
//   MQ_WIZARD=<build>/mosaiquarium node --test pagina.test.js
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { execFileSync } = require("node:child_process");
const puppeteer = require("puppeteer-core");

const kChromium = process.env.MQ_CHROMIUM || "/usr/bin/chromium";
let lavoro, pagina, browser;
const errori = [], richieste = [];

// The picture: 500 by 420 pixels in which every pixel of the board's corner has a colour of its
// own (red and green its place, blue its high bits), as an uncompressed BMP so pixels compare exactly.
const Colore = (x, y) => [x & 255, y & 255, 7 + 64 * (x >> 8) + 16 * (y >> 8)];
function Bmp(w, h) {
  const riga = Math.ceil((w * 3) / 4) * 4;
  const b = Buffer.alloc(54 + riga * h);
  b.write("BM", 0);
  b.writeUInt32LE(b.length, 2);
  b.writeUInt32LE(54, 10);
  b.writeUInt32LE(40, 14);
  b.writeInt32LE(w, 18);
  b.writeInt32LE(h, 22);
  b.writeUInt16LE(1, 26);
  b.writeUInt16LE(24, 28);
  b.writeUInt32LE(riga * h, 34);
  for (let y = 0; y < h; y++)
    for (let x = 0; x < w; x++) {
      const [r, g, bl] = Colore(x, y), o = 54 + (h - 1 - y) * riga + x * 3;
      b[o] = bl, b[o + 1] = g, b[o + 2] = r;
    }
  return b;
}

// The player's layout on the page's stage of 800 by 600 pixels.
const kTavola = [218, 120];
const kBottone = { facile: [200, 528], difficile: [327, 528], gioca: [401, 528], nuovo: [505, 43] };

async function Apri({ viewport = { width: 1024, height: 768 }, velocita = 1 } = {}) {
  const p = await browser.newPage();
  await p.setViewport(viewport);
  await p.evaluateOnNewDocument((velocita) => {
    window.__testi = [];
    const scrivi = CanvasRenderingContext2D.prototype.fillText;
    CanvasRenderingContext2D.prototype.fillText = function (t, ...a) {
      if (this.canvas.id === "palco") window.__testi.push(String(t));
      return scrivi.call(this, t, ...a);
    };
    window.__suoni = [];
    const avvia = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...a) {
      window.__suoni.push(Math.round(this.buffer.duration * 1000));
      return avvia.apply(this, a);
    };
    if (velocita !== 1) {
      const ora = performance.now.bind(performance);
      performance.now = () => ora() * velocita;
    }
  }, velocita);
  p.on("console", (m) => { if (m.type() === "error") errori.push(m.text()); });
  p.on("pageerror", (e) => errori.push(String(e)));
  p.on("request", (r) => { if (!/^(file|data|blob):/.test(r.url())) richieste.push(r.url()); });
  await p.setOfflineMode(true);
  await p.goto("file://" + pagina, { waitUntil: "load" });
  await p.waitForFunction(() => window.__testi.includes("Mosaiquarium"));
  const s = Math.min(1, viewport.width / 800, viewport.height / 600);
  p.palco = ([x, y]) => [Math.round((viewport.width - 800 * s) / 2) + x * s, Math.round((viewport.height - 600 * s) / 2) + y * s];
  return p;
}

async function Clic(p, dove) {
  const [x, y] = p.palco(dove);
  await p.mouse.click(x, y);
}

// Where the tiles' bodies stand once the page has drawn its latest change: the window points
// showing their centres' picture pixels (an odd row, which the veil of level 0 whitens on the
// board), or null for a tile not found.
async function Tessere(p) {
  return p.evaluate(async (centri) => {
    await new Promise((ok) => requestAnimationFrame(ok)); // after the page's own drawing in that frame
    const c = document.getElementById("palco"), dpr = window.devicePixelRatio || 1;
    const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    const uguale = (i, [r, g, b]) => d[i] === r && d[i + 1] === g && d[i + 2] === b;
    const trovati = centri.map(() => null);
    for (let i = 0; i < d.length; i += 4)
      for (let k = 0; k < centri.length; k++)
        if (!trovati[k] && uguale(i, centri[k][0]) && uguale(i + 4, centri[k][1]))
          trovati[k] = [((i / 4) % c.width) / dpr, Math.floor(i / 4 / c.width) / dpr];
    return trovati;
  }, Array.from({ length: 36 }, (_, i) => {
    const [x, y] = Centro(i + 1);
    return [Colore(x, y), Colore(x + 1, y)];
  }));
}
// Tile i's body centre on the picture (and on the board, at home).
const Centro = (i) => [60 * ((i - 1) % 6) + 30, 60 * Math.floor((i - 1) / 6) + 31];

async function Trascina(p, da, a) {
  await p.mouse.move(da[0], da[1]);
  await p.mouse.down();
  await p.mouse.move((da[0] + a[0]) / 2, (da[1] + a[1]) / 2, { steps: 3 });
  await p.mouse.move(a[0], a[1], { steps: 3 });
  await p.mouse.up();
}

const Casa = (p, i) => p.palco([kTavola[0] + Centro(i)[0], kTavola[1] + Centro(i)[1]]);
const Testi = (p) => p.evaluate(() => window.__testi.join("\n"));

before(() => {
  lavoro = fs.mkdtempSync(path.join(os.tmpdir(), "mq-pagina-"));
  fs.writeFileSync(path.join(lavoro, "Prova.bmp"), Bmp(500, 420));
  pagina = path.join(lavoro, "Prova.html");
  execFileSync(process.env.MQ_WIZARD, ["--crea", path.join(lavoro, "Prova.bmp"), pagina, "--web"]);
  return puppeteer
    .launch({
      executablePath: kChromium,
      headless: true,
      userDataDir: path.join(lavoro, "profilo"),
      args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update",
        "--disable-sync", "--no-first-run", "--autoplay-policy=user-gesture-required"],
    })
    .then((b) => { browser = b; });
});

after(async () => {
  if (browser) await browser.close();
  fs.rmSync(lavoro, { recursive: true, force: true });
});

test("offline from file://, the board shows the picture's top-left 360 by 360 pixels", async () => {
  const p = await Apri();
  await p.waitForFunction(() => {
    const d = document.getElementById("palco").getContext("2d").getImageData(330 + 359, 204 + 359, 1, 1).data;
    return d[0] === 359 - 256 && d[1] === 359 - 256;
  });
  const tavola = await p.evaluate(([x0, y0]) =>
    Array.from(document.getElementById("palco").getContext("2d").getImageData(x0, y0, 360, 360).data), p.palco(kTavola));
  let diversi = 0;
  for (let y = 0; y < 360; y++)
    for (let x = 0; x < 360; x++) {
      const i = (y * 360 + x) * 4, [r, g, b] = Colore(x, y);
      if (tavola[i] !== r || tavola[i + 1] !== g || tavola[i + 2] !== b) diversi++;
    }
  assert.equal(diversi, 0, "board pixels unlike the picture's");
  await p.close();
});

test("a timed game solved by dragging every tile home, a new record, a wrong drop", async () => {
  const p = await Apri();
  await Clic(p, kBottone.facile);
  await Clic(p, kBottone.gioca);
  await p.waitForFunction(() => window.__testi.includes("05:00"));
  assert.ok((await p.evaluate(() => window.__suoni)).includes(2100), "the start jingle (204) plays");
  const posti = await Tessere(p);
  posti.forEach((d, i) => assert.ok(d, "tile " + (i + 1) + " stands in its slot"));
  for (let i = 1; i <= 36; i++) await Trascina(p, posti[i - 1], Casa(p, i));
  await p.waitForFunction(() => window.__testi.some((t) => t.startsWith("Eccezionale")));
  const testi = await Testi(p);
  // The message is wrapped to its window's width: any blank may have become a line break.
  assert.match(testi, /per\s+la\s+categoria:\s+Gioco\s+Facile\./);
  assert.match(testi, /Scrivi\s+il\s+tuo\s+nome\s+per\s+registrare\s+il\s+record/);
  assert.ok((await p.evaluate(() => window.__suoni)).includes(3200), "the fanfare (210) plays");

  // The name typed in the message window is stored as the level's record...
  await p.waitForSelector("#nome", { visible: true });
  await p.type("#nome", "Zoe");
  await p.keyboard.press("Enter");
  const voce = await p.evaluate(() => localStorage.getItem("Mosaiquarium.sco/Immagine/0"));
  assert.match(voce, /^Zoe {7}\d+$/);
  // ... and shown at the next game.
  await p.evaluate(() => { window.__testi = []; });
  await Clic(p, kBottone.gioca);
  await p.waitForFunction(() => window.__testi.includes("Zoe"));

  // A tile dropped on another tile's cell goes back to its slot.
  const prima = (await Tessere(p))[0];
  await p.evaluate(() => { window.__suoni = []; });
  await Trascina(p, prima, Casa(p, 8));
  assert.deepEqual((await Tessere(p))[0], prima);
  assert.deepEqual(await p.evaluate(() => window.__suoni), [107, 155], "picked up (201), sent back (202)");
  await Clic(p, kBottone.nuovo);
  await p.waitForFunction(() => window.__testi.includes("Gioca!"));
  await p.close();
});

test("a timed game is lost when its time runs out", async () => {
  const p = await Apri({ velocita: 200 });
  await Clic(p, kBottone.difficile);
  await Clic(p, kBottone.gioca);
  await p.waitForFunction(() => window.__testi.includes("Gioco terminato!"), { timeout: 20000 });
  const testi = await Testi(p);
  assert.match(testi, /\n00:00\n/, "the time left runs out");
  assert.match(testi, /Riprova\.\.\.\./);
  assert.equal(await p.evaluate(() => localStorage.getItem("Mosaiquarium.sco/Immagine/2")), null);
  await p.evaluate(() => { window.__testi = []; });
  await p.keyboard.press("Enter");
  await p.waitForFunction(() => window.__testi.includes("Gioca!"));
  await p.close();
});

test("a tile dragged home by touch", async () => {
  const p = await Apri({ viewport: { width: 800, height: 600, hasTouch: true } });
  await p.touchscreen.tap(...p.palco(kBottone.facile));
  await p.touchscreen.tap(...p.palco(kBottone.gioca));
  await p.waitForFunction(() => window.__testi.includes("05:00"));
  const da = (await Tessere(p))[20], a = Casa(p, 21);
  await p.touchscreen.touchStart(da[0], da[1]);
  for (let k = 1; k <= 5; k++) await p.touchscreen.touchMove(da[0] + ((a[0] - da[0]) * k) / 5, da[1] + ((a[1] - da[1]) * k) / 5);
  await p.touchscreen.touchEnd();
  assert.deepEqual((await Tessere(p))[20], a, "tile 21 stays at home");
  await p.close();
});

test("no console error and no request leaving the page", () => {
  assert.deepEqual(errori, []);
  assert.deepEqual(richieste, []);
});

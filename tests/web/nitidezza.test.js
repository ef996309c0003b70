// The page's board and tiles on a dense screen: a picture fitted by the wizard keeps up to three
// times the board's pixels, and the page draws them. The picture has one-pixel stripes (in its red)
// at 1080 by 1080, which the board's 360 pixels could only show as a flat colour; its green and
// blue say which cell of the board a pixel comes from. Opened at the stage's own size with three
// device pixels to a stage pixel, as on a phone.
//   MQ_WIZARD=<build>/mosaiquarium [MQ_FIREFOX=/usr/bin/firefox-esr] node --test nitidezza.test.js
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { execFileSync } = require("node:child_process");
const { Browser, Apri, Bmp, Clic, Trascina, Casa, kTavola, kBottone } = require("./comune.js");

const kLato = 1080, kDensita = 3;
// Picture pixel (x, y): red stripes a pixel wide; green and blue the cell's column and row.
const Codice = (n) => 30 + 40 * n;
const ColoreFine = (x, y) => [x & 1 ? 215 : 40, Codice(Math.floor(x / 180)), Codice(Math.floor(y / 180))];

let lavoro, pagina, browser;
const errori = [], richieste = [];

before(() => {
  lavoro = fs.mkdtempSync(path.join(os.tmpdir(), "mq-nitidezza-"));
  fs.writeFileSync(path.join(lavoro, "Righe.bmp"), Bmp(kLato, kLato, ColoreFine));
  pagina = path.join(lavoro, "Righe.html");
  execFileSync(process.env.MQ_WIZARD, ["--crea", path.join(lavoro, "Righe.bmp"), pagina, "--web"]);
  return Browser(lavoro).then((b) => { browser = b; });
});

after(async () => {
  if (browser) await browser.close();
  fs.rmSync(lavoro, { recursive: true, force: true });
});

// In a device-pixel rectangle [x, y, w, h] of the canvas: the share of horizontally adjacent pairs
// whose red differs by more than 80 (stripes resolved), and the red of each pixel, row by row.
async function Pixel(p, r) {
  return p.evaluate(async ([x, y, w, h]) => {
    await new Promise((ok) => requestAnimationFrame(ok)); // after the page's own drawing
    const d = document.getElementById("palco").getContext("2d").getImageData(x, y, w, h).data;
    let nitide = 0;
    const rossi = [];
    for (let j = 0; j < h; j++)
      for (let i = 0; i < w; i++) {
        const k = (j * w + i) * 4;
        rossi.push(d[k]);
        if (i + 1 < w && Math.abs(d[k] - d[k + 4]) > 80) nitide++;
      }
    return { nitide: nitide / ((w - 1) * h), rossi };
  }, r);
}

// Where tile 1's picture stands outside the board, in CSS pixels: the median of the pixels that
// carry its cell's code (its body; a neighbour's knob carries a little of it too).
async function TesseraUno(p) {
  return p.evaluate(async ([bx, by], codice) => {
    await new Promise((ok) => requestAnimationFrame(ok));
    const c = document.getElementById("palco"), dpr = window.devicePixelRatio;
    const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    const xs = [], ys = [];
    for (let y = 0; y < c.height; y += 2)
      for (let x = 0; x < c.width; x += 2) {
        const k = (y * c.width + x) * 4, cx = x / dpr, cy = y / dpr;
        if (cx >= bx && cx < bx + 360 && cy >= by && cy < by + 360) continue;
        if (Math.abs(d[k + 1] - codice) < 15 && Math.abs(d[k + 2] - codice) < 15) xs.push(cx), ys.push(cy);
      }
    const mediana = (v) => v.sort((a, b) => a - b)[v.length >> 1];
    return xs.length > 500 ? [Math.round(mediana(xs)), Math.round(mediana(ys))] : null;
  }, p.palco(kTavola), Codice(0));
}

test("on a dense screen the board and the tiles show the picture's one-pixel stripes, and a tile at home matches the board", async () => {
  const p = await Apri(browser, pagina, { viewport: { width: 800, height: 600, deviceScaleFactor: kDensita }, errori, richieste });
  const [bx, by] = p.palco(kTavola).map((v) => v * kDensita);
  // The board: its middle rows of device pixels are the picture's own.
  const tavola = await Pixel(p, [bx, by + 500, kLato, 40]);
  assert.ok(tavola.nitide > 0.9, "stripes resolved on the board: " + tavola.nitide);
  // Cell 1's inside, on the board as the start screen shows it.
  const cella = [bx + 45, by + 45, 90, 90];
  const prima = await Pixel(p, cella);

  await Clic(p, kBottone.difficile);
  await Clic(p, kBottone.gioca);
  await p.waitForFunction(() => window.__testi.includes("Record")); // the game's display is drawn
  const dove = await TesseraUno(p);
  assert.ok(dove, "tile 1 found in its slot");
  const tessera = await Pixel(p, [(dove[0] - 10) * kDensita, (dove[1] - 10) * kDensita, 60, 60]);
  assert.ok(tessera.nitide > 0.9, "stripes resolved on the tile: " + tessera.nitide);

  // Dropped home, the tile shows what the board showed there, pixel for pixel.
  await Trascina(p, dove, Casa(p, 1));
  const dopo = await Pixel(p, cella);
  let diversi = 0;
  for (let k = 0; k < dopo.rossi.length; k++) if (dopo.rossi[k] !== prima.rossi[k]) diversi++;
  assert.equal(diversi, 0, "tile pixels unlike the board's");
  await p.close();
});

test("no console error and no request leaving the page", () => {
  assert.deepEqual(errori, []);
  assert.deepEqual(richieste, []);
});

// The web page's figures, each against what it is measured with, in one run of headless
// Chromium: the page's size against its budget (400 KB plus 4/3 of the picture), its first
// paint against an empty page's (paired runs), the moment its start screen is drawn whole against
// the same empty page, and the main thread's time for one drag step against a frame at 60 Hz.
//   [MQ_FIREFOX=/usr/bin/firefox-esr] node bench/pagina.js <build>/mosaiquarium
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const comune = require("../tests/web/comune.js");

const wizard = path.resolve(process.argv[2] || "build/mosaiquarium");
const giri = Number(process.env.MQ_BENCH_RUNS || 20);

const Mediana = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const Riga = (testo, valore) => console.log(testo.padEnd(72) + valore);
const Rapporti = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s[0].toFixed(2) + " / " + Mediana(s).toFixed(2) + " / " + s[s.length - 1].toFixed(2);
};

// A page opened afresh in a new tab, from navigation start: its first paint (the paint entry of
// the first contentful paint: for the game page, the title its markup shows while it starts) and,
// for the game page, the moment its canvas draws the start screen whole (the frame that draws the
// start panel's controls: the caption "?" of the about button, the same in every language).
async function Tempi(browser, url, partita) {
  const p = await browser.newPage();
  await p.setViewport({ width: 1024, height: 768 });
  if (partita)
    await p.evaluateOnNewDocument(() => {
      const scrivi = CanvasRenderingContext2D.prototype.fillText;
      CanvasRenderingContext2D.prototype.fillText = function (t, ...a) {
        if (t === "?" && !window.__avvio) window.__avvio = performance.now();
        return scrivi.call(this, t, ...a);
      };
    });
  await p.goto(url, { waitUntil: "load" });
  const t = await p.waitForFunction((partita) => {
    const e = performance.getEntriesByName("first-contentful-paint")[0];
    return e && (!partita || window.__avvio) && [e.startTime, window.__avvio || 0];
  }, {}, partita);
  const ms = await t.jsonValue();
  await p.close();
  return ms;
}

(async () => {
  const lavoro = fs.mkdtempSync(path.join(os.tmpdir(), "mq-bench-pagina-"));
  const browser = await comune.Browser(lavoro);
  try {
    console.log("In " + (await browser.version()));
    // Size, for the sample photo.
    const foto = path.join(__dirname, "..", "samples", "Mare.jpg");
    const mare = path.join(lavoro, "Mare.html");
    execFileSync(wizard, ["--crea", foto, mare, "--web"]);
    const dimensione = fs.statSync(mare).size, immagine = fs.statSync(foto).size;
    const budget = 400 * 1024 + (4 / 3) * immagine;
    Riga("Page for the sample photo (" + immagine + " B), against 400 KB + 4/3 of the photo",
      (dimensione / budget).toFixed(2) + " (" + dimensione + " B)");

    // First paint, paired with an empty page.
    const vuota = path.join(lavoro, "vuota.html");
    fs.writeFileSync(vuota, "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Vuota</title></head><body>.</body></html>");
    // The first paints are timed on the pages as they are; the start screen in runs of their own,
    // since watching the page's elements costs it a little.
    const rapporti = [], rapportiAvvio = [], tempi = [], tempiAvvio = [], tempiVuota = [];
    await Tempi(browser, "file://" + mare, true); // the browser's own first start is not the page's
    for (let i = 0; i < giri; i++) {
      const [v] = await Tempi(browser, "file://" + vuota, false);
      const [m] = await Tempi(browser, "file://" + mare, false);
      const [, a] = await Tempi(browser, "file://" + mare, true);
      rapporti.push(m / v);
      rapportiAvvio.push(a / v);
      tempi.push(m);
      tempiAvvio.push(a);
      tempiVuota.push(v);
    }
    Riga("First paint, against an empty page (min / median / max of " + giri + " pairs)",
      Rapporti(rapporti) + " (medians " + Mediana(tempi).toFixed(0) + " ms against " + Mediana(tempiVuota).toFixed(0) + " ms)");
    Riga("Start screen drawn whole, against the empty page's first paint",
      Rapporti(rapportiAvvio) + " (median " + Mediana(tempiAvvio).toFixed(0) + " ms)");

    // One drag step: a pointer move of a held tile and the frame it draws.
    const bmp = path.join(lavoro, "Prova.bmp"), prova = path.join(lavoro, "Prova.html");
    fs.writeFileSync(bmp, comune.Bmp(500, 420));
    execFileSync(wizard, ["--crea", bmp, prova, "--web", "--originale"]);
    const p = await comune.Apri(browser, prova);
    await comune.Clic(p, comune.kBottone.facile);
    await comune.Clic(p, comune.kBottone.gioca);
    await p.waitForFunction(() => window.__testi.includes("05:00"));
    const da = (await comune.Tessere(p))[0];
    // The page's own work for a step: the drawing of the frame that follows the move (the canvas
    // draws in software here, inside those calls), timed in the page around its frame callbacks.
    await p.evaluate(() => {
      window.__disegno = 0;
      const raf = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (f) => raf((t) => {
        const t0 = performance.now();
        try { f(t); } finally { window.__disegno += performance.now() - t0; }
      });
    });
    await p.mouse.move(da[0], da[1]);
    await p.mouse.down();
    const passi = 200;
    for (let k = 1; k <= passi; k++) {
      await p.mouse.move(da[0] + (k % 100) * 2, da[1] + (k % 50));
      await p.evaluate(() => new Promise((ok) => requestAnimationFrame(() => ok())));
    }
    const perPasso = (await p.evaluate(() => window.__disegno)) / passi;
    await p.mouse.up();
    Riga("One drag step: the frame's drawing, against a 60 Hz frame",
      (perPasso / (1000 / 60)).toFixed(3) + " (" + perPasso.toFixed(2) + " ms)");
  } finally {
    await browser.close();
    fs.rmSync(lavoro, { recursive: true, force: true });
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});

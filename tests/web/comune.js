// What the browser tests and the page's benchmark share: the picture they give the wizard,
// Chromium started as this machine allows, and a page opened offline from file:// whose
// drawing, sounds and storage can be watched (the page itself is not changed for them).
"use strict";
const path = require("node:path");
const puppeteer = require("puppeteer-core");

const kChromium = process.env.MQ_CHROMIUM || "/usr/bin/chromium";
// With MQ_FIREFOX (the path of Firefox), Firefox instead, driven through WebDriver BiDi.
const kFirefox = process.env.MQ_FIREFOX;

// Headless Chromium (or Firefox) with a profile of its own in `cartella`, reaching no network service.
// `eseguibile`: what starts the browser, where not the browser itself (a script that starts it).
function Browser(cartella, eseguibile = kFirefox || kChromium) {
  if (kFirefox)
    return puppeteer.launch({
      browser: "firefox",
      executablePath: eseguibile,
      headless: true,
      userDataDir: path.join(cartella, "profilo"),
      extraPrefsFirefox: { "media.autoplay.default": 1, "network.captive-portal-service.enabled": false },
    });
  return puppeteer.launch({
    executablePath: eseguibile,
    headless: true,
    userDataDir: path.join(cartella, "profilo"),
    args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update",
      "--disable-sync", "--no-first-run", "--autoplay-policy=user-gesture-required"],
  });
}

// The picture: 500 by 420 pixels in which every pixel of the board's corner has a colour of its
// own (red and green its place, blue its high bits), as an uncompressed BMP so pixels compare exactly.
// `colore` gives another picture its pixels.
const Colore = (x, y) => [x & 255, y & 255, 7 + 64 * (x >> 8) + 16 * (y >> 8)];
function Bmp(w, h, colore = Colore) {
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
      const [r, g, bl] = colore(x, y), o = 54 + (h - 1 - y) * riga + x * 3;
      b[o] = bl, b[o + 1] = g, b[o + 2] = r;
    }
  return b;
}

// The player's layout on the page's landscape stage of 800 by 600 pixels.
const kTavola = [218, 120];
const kBottone = { facile: [200, 528], difficile: [327, 528], gioca: [401, 528], nuovo: [505, 43] };

// Tile i's body centre on the picture (and on the board, at home).
const Centro = (i) => [60 * ((i - 1) % 6) + 30, 60 * Math.floor((i - 1) / 6) + 31];
const kCentri = Array.from({ length: 36 }, (_, i) => {
  const [x, y] = Centro(i + 1);
  return [Colore(x, y), Colore(x + 1, y)];
});

// The page at `pagina`, offline, in a new tab of `browser`; the texts it draws on its canvas go to
// window.__testi (and their sizes in CSS pixels to window.__corpi; window.__scritti() gives them
// with the lines its open windows show), the lengths of the sounds it plays (ms) to
// window.__suoni and the sounds themselves (AudioBuffers) to window.__suonati, where it draws each
// tile to window.__tessere. With `velocita` its clock runs that many times faster; `lingua` is the browser's language (Italian unless told);
// `prima` is run in the page before any of its scripts.
// Console errors and requests for anything outside the page
// are added to `errori` and `richieste`. `p.palco` turns a point of the stage into a window point.
async function Apri(browser, pagina, { viewport = { width: 1024, height: 768 }, velocita = 1, lingua = "it-IT", errori = [], richieste = [], prima = null } = {}) {
  const p = await browser.newPage();
  await p.setViewport(viewport);
  if (prima) await p.evaluateOnNewDocument(prima);
  await p.evaluateOnNewDocument((velocita, lingua, centri) => {
    Object.defineProperty(navigator, "language", { get: () => lingua });
    window.__testi = [];
    window.__corpi = [];
    window.__scritti = () => window.__testi.concat(...[...document.querySelectorAll("[role=dialog], [role=alertdialog]")]
      .map((f) => f.innerText.split("\n")));
    const dpr = () => window.devicePixelRatio || 1;
    const scrivi = CanvasRenderingContext2D.prototype.fillText;
    CanvasRenderingContext2D.prototype.fillText = function (t, ...a) {
      if (this.canvas.id === "palco") {
        window.__testi.push(String(t));
        const px = /(\d+(?:\.\d+)?)px/.exec(this.font);
        if (px && String(t).trim()) window.__corpi.push([String(t), (Number(px[1]) * Math.hypot(this.getTransform().a, this.getTransform().b)) / dpr()]);
      }
      return scrivi.call(this, t, ...a);
    };
    // Where each tile is drawn: a tile's picture is a square canvas smaller than the board that holds
    // its body's centre pixel (kCentri); the board (a square canvas of 360 pixels or more) is drawn
    // first in every frame, and counts the frames. window.__tessere[i]: [x, y] in CSS pixels of the
    // window of tile i's centre pixel's corner, the frame, and the tile's size in CSS pixels.
    window.__tessere = {};
    window.__fotogramma = 0;
    const quale = new WeakMap();
    const Quale = (im) => {
      if (quale.has(im)) return quale.get(im);
      const d = im.getContext("2d").getImageData(0, 0, im.width, im.height).data;
      const uguale = (i, [r, g, b]) => d[i] === r && d[i + 1] === g && d[i + 2] === b && d[i + 3] === 255;
      for (let i = 0; i < d.length; i += 4)
        for (let k = 0; k < centri.length; k++)
          if (uguale(i, centri[k][0]) && uguale(i + 4, centri[k][1])) {
            const r = [k + 1, (i / 4) % im.width, Math.floor(i / 4 / im.width)];
            quale.set(im, r);
            return r;
          }
      return null;
    };
    const disegna = CanvasRenderingContext2D.prototype.drawImage;
    CanvasRenderingContext2D.prototype.drawImage = function (im, ...a) {
      if (this.canvas.id === "palco" && im instanceof HTMLCanvasElement && im.width === im.height) {
        if (im.width >= 360) window.__fotogramma++;
        else {
          const t = Quale(im);
          if (t) {
            const m = this.getTransform(), k = (a.length >= 4 ? a[2] : im.width) / im.width;
            const x = a[0] + t[1] * k, y = a[1] + t[2] * k, arrotonda = (v) => Math.round((v / dpr()) * 100) / 100;
            window.__tessere[t[0]] = [arrotonda(m.a * x + m.c * y + m.e), arrotonda(m.b * x + m.d * y + m.f), window.__fotogramma,
              (im.width * k * Math.hypot(m.a, m.b)) / dpr()];
          }
        }
      }
      return disegna.call(this, im, ...a);
    };
    window.__suoni = [];
    window.__suonati = [];
    const avvia = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...a) {
      window.__suoni.push(Math.round(this.buffer.duration * 1000));
      window.__suonati.push(this.buffer);
      return avvia.apply(this, a);
    };
    if (velocita !== 1) {
      const ora = performance.now.bind(performance);
      performance.now = () => ora() * velocita;
    }
  }, velocita, lingua, kCentri);
  p.on("console", (m) => { if (m.type() === "error") errori.push(m.text()); });
  p.on("pageerror", (e) => errori.push(String(e)));
  p.on("request", (r) => { if (!/^(file|data|blob):/.test(r.url())) richieste.push(r.url()); });
  await p.setOfflineMode(true);
  await p.goto("file://" + pagina, { waitUntil: "load" });
  // The start screen whole (the title alone comes first, while the rules load): its about button's "?".
  await p.waitForFunction(() => window.__testi.includes("?"));
  p.disposizione = await p.evaluate(() => JSON.parse(document.getElementById("mq-dati").textContent).disposizione);
  p.palco = (punto) => Palco(p, punto);
  return p;
}

// The stage the page shows in the tab's current viewport (the upright one where it is higher than
// wide), its scale and place, and a stage point turned into a window point.
function Stadio(p) {
  const v = p.viewport();
  const D = v.height >= v.width ? p.disposizione.verticale : p.disposizione.orizzontale;
  const s = Math.min(v.width / D.palco[0], v.height / D.palco[1]);
  return { D, s, ox: Math.round((v.width - D.palco[0] * s) / 2), oy: Math.round((v.height - D.palco[1] * s) / 2) };
}
const Palco = (p, [x, y]) => {
  const { s, ox, oy } = Stadio(p);
  return [Math.round((ox + x * s) * 100) / 100, Math.round((oy + y * s) * 100) / 100];
};
// The centre of the control `nome` of the rules' table ("cmdStart", "optLevel(0)", ...).
function Bottone(p, nome) {
  const { D } = Stadio(p), c = D.comandi[nome], q = c.sede === "start" ? D.start : D.display;
  return Palco(p, [q[0] + c.r[0] + c.r[2] / 2, q[1] + c.r[1] + c.r[3] / 2]);
}

async function Clic(p, dove) {
  const [x, y] = p.palco(dove);
  await p.mouse.click(x, y);
}

// The box around the clearly red pixels of a screenshot (the title's letters) in its rows above
// `fino`, [left, top, right, bottom].
async function Rossi(p, png, fino = Infinity) {
  return p.evaluate(async (u, fino) => {
    const im = new Image();
    im.src = u;
    await im.decode();
    const c = document.createElement("canvas");
    c.width = im.width;
    c.height = im.height;
    const x = c.getContext("2d");
    x.drawImage(im, 0, 0);
    const d = x.getImageData(0, 0, c.width, c.height).data;
    const r = [c.width, c.height, -1, -1];
    for (let i = 0; i < Math.min(d.length, fino * c.width * 4); i += 4)
      if (d[i] > 200 && d[i + 1] < 60 && d[i + 2] < 60) {
        const px = (i / 4) % c.width, py = Math.floor(i / 4 / c.width);
        r[0] = Math.min(r[0], px), r[1] = Math.min(r[1], py), r[2] = Math.max(r[2], px), r[3] = Math.max(r[3], py);
      }
    return r;
  }, "data:image/png;base64," + png.toString("base64"), fino);
}

// Where the tiles' bodies stand once the page has drawn its latest change: the window points of
// their centre pixels' corners, or null for a tile not drawn in the latest frame.
async function Tessere(p) {
  return p.evaluate(async () => {
    // The whole stage drawn again, as after a change of the window's size (a frame that draws only
    // what changed skips the tiles outside it): in the next frame, or the one after where the latest
    // input came in after this frame's callbacks were asked for.
    window.dispatchEvent(new Event("resize"));
    for (let k = 0; k < 2; k++) await new Promise((ok) => requestAnimationFrame(ok));
    return Array.from({ length: 36 }, (_, i) => {
      const t = window.__tessere[i + 1];
      return t && t[2] === window.__fotogramma ? [t[0], t[1]] : null;
    });
  });
}

async function Trascina(p, da, a) {
  await p.mouse.move(da[0], da[1]);
  await p.mouse.down();
  await p.mouse.move((da[0] + a[0]) / 2, (da[1] + a[1]) / 2, { steps: 3 });
  await p.mouse.move(a[0], a[1], { steps: 3 });
  await p.mouse.up();
}

const Casa = (p, i) => Palco(p, [Stadio(p).D.tavola[0] + Centro(i)[0], Stadio(p).D.tavola[1] + Centro(i)[1]]);
const Testi = (p) => p.evaluate(() => window.__scritti().join("\n"));


module.exports = { kChromium, kFirefox, Browser, Apri, Rossi, Bmp, Colore, Centro, Tessere, Trascina, Casa, Clic, Testi, Stadio, Bottone, kTavola, kBottone };

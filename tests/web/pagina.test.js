// The web page as the wizard writes it from the command line, played in headless Chromium
// (Debian's, through the DevTools protocol) or Firefox (with MQ_FIREFOX, through WebDriver BiDi)
// with real pointer input, opened from file:// with the network off. The page is not changed for
// the test: the test only watches what it draws (the canvas's texts and pixels), what it plays and
// what it stores, and for the lost game makes the page's clock run fast.
//   MQ_WIZARD=<build>/mosaiquarium [MQ_FIREFOX=/usr/bin/firefox-esr] node --test pagina.test.js
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { execFileSync } = require("node:child_process");
const { Browser, Apri: ApriIn, Rossi, Bmp, Colore, Tessere, Trascina, Casa, Clic, Testi, kTavola, kBottone } = require("./comune.js");

let lavoro, pagina, browser;
const errori = [], richieste = [];
const kSnrMinimo = 10; // dB: see Snr (the page's sounds give 13 to 36)
const Apri = (opzioni = {}) => ApriIn(browser, pagina, Object.assign({ errori, richieste }, opzioni));

before(() => {
  lavoro = fs.mkdtempSync(path.join(os.tmpdir(), "mq-pagina-"));
  fs.writeFileSync(path.join(lavoro, "Prova.bmp"), Bmp(500, 420));
  pagina = path.join(lavoro, "Prova.html");
  // The picture as it is: the board shows its top-left corner.
  execFileSync(process.env.MQ_WIZARD, ["--crea", path.join(lavoro, "Prova.bmp"), pagina, "--web", "--originale"]);
  return Browser(lavoro).then((b) => { browser = b; });
});

after(async () => {
  if (browser) await browser.close();
  fs.rmSync(lavoro, { recursive: true, force: true });
});

// The board's pixels as the page shows them, RGBA (carried out of the page as base64: a list of
// numbers takes seconds to cross WebDriver BiDi), in a window where the stage is drawn pixel for
// pixel (kPixelPerPixel).
const kPixelPerPixel = { width: 800, height: 600 };
async function Tavola(p) {
  return Buffer.from(await p.evaluate(([x0, y0]) => {
    const d = document.getElementById("palco").getContext("2d").getImageData(x0, y0, 360, 360).data;
    let s = "";
    for (let i = 0; i < d.length; i += 8192) s += String.fromCharCode(...d.subarray(i, i + 8192));
    return btoa(s);
  }, p.palco(kTavola)), "base64");
}

test("offline from file://, the board shows the picture's top-left 360 by 360 pixels", async () => {
  const p = await Apri({ viewport: kPixelPerPixel });
  await p.waitForFunction(() => {
    const d = document.getElementById("palco").getContext("2d").getImageData(218 + 359, 120 + 359, 1, 1).data;
    return d[0] === 359 - 256 && d[1] === 359 - 256;
  });
  const tavola = await Tavola(p);
  let diversi = 0;
  for (let y = 0; y < 360; y++)
    for (let x = 0; x < 360; x++) {
      const i = (y * 360 + x) * 4, [r, g, b] = Colore(x, y);
      if (tavola[i] !== r || tavola[i + 1] !== g || tavola[i + 2] !== b) diversi++;
    }
  assert.equal(diversi, 0, "board pixels unlike the picture's");
  await p.close();
});

test("a JPEG with any Exif orientation or a colour profile: the board shows the pixels the player shows", async () => {
  // The player draws the stored pixels as they are; a browser would turn them upright and change
  // their colours.
  const cartella = fs.mkdtempSync(path.join(lavoro, "metadati-"));
  execFileSync(process.env.MQ_FIGURE_METADATI, [cartella]);
  for (const nome of ["1", "2", "3", "4", "5", "6", "7", "8", "profilo"]) {
    const html = path.join(cartella, nome + ".html");
    execFileSync(process.env.MQ_WIZARD, ["--crea", path.join(cartella, nome + ".jpg"), html, "--web", "--originale"]);
    const p = await ApriIn(browser, html, { errori, richieste, viewport: kPixelPerPixel });
    const tavola = await Tavola(p), giocatore = fs.readFileSync(path.join(cartella, nome + ".rgb"));
    let diversi = 0;
    for (let k = 0; k < 360 * 360; k++)
      if ([0, 1, 2].some((c) => tavola[k * 4 + c] !== giocatore[k * 3 + c])) diversi++;
    assert.equal(diversi, 0, nome + ": board pixels unlike the player's");
    await p.close();
  }
});

test("before its scripts run, the page shows the start screen's title where the canvas will draw it", async () => {
  // The page as it stands before its script runs: the same page without its script element.
  const senzaScript = path.join(lavoro, "SenzaScript.html");
  const html = fs.readFileSync(pagina, "utf8");
  fs.writeFileSync(senzaScript, html.replace(/<script>[\s\S]*?<\/script>/, ""));
  assert.notEqual(fs.statSync(senzaScript).size, html.length, "the page has a script element");
  for (const viewport of [{ width: 1024, height: 768 }, { width: 390, height: 700 }]) {
    // One tab at a time: a tab in the background may not be drawn for its screenshot.
    const prima = await browser.newPage();
    await prima.setViewport(viewport);
    await prima.goto("file://" + senzaScript, { waitUntil: "load" });
    const schermataPrima = await prima.screenshot();
    await prima.close();
    const p = await Apri({ viewport });
    // The first frame has no other red; on the start screen the title's rows are read (the pin,
    // the board and the exit button, also red, stand below it).
    const a = await Rossi(p, schermataPrima);
    const b = await Rossi(p, await p.screenshot(), a[3] + 3);
    const s = Math.min(1, viewport.width / 800, viewport.height / 600);
    for (let k = 0; k < 4; k++) assert.ok(Math.abs(a[k] - b[k]) <= 2, viewport.width + ": title at " + a + ", then at " + b);
    assert.ok(a[2] - a[0] > 300 * s, "a title of the stage's width: " + a);
    await p.close();
  }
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
  await p.waitForFunction(() => window.__scritti().some((t) => t.startsWith("Eccezionale")));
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

// The samples of the sounds the page has played so far, as the page has them (AudioBuffers, one
// channel), carried out of the page as 16-bit samples in base64.
async function Suonati(p) {
  return (await p.evaluate(() => window.__suonati.map((b) => {
    const d = b.getChannelData(0), c = new Int16Array(d.length);
    for (let i = 0; i < d.length; i++) c[i] = Math.max(-32768, Math.min(32767, Math.round(d[i] * 32768)));
    const byte = new Uint8Array(c.buffer);
    let s = "";
    for (let i = 0; i < byte.length; i += 8192) s += String.fromCharCode(...byte.subarray(i, i + 8192));
    return { frequenza: b.sampleRate, dati: s && btoa(s) };
  }))).map(({ frequenza, dati }) => {
    const b = Buffer.from(dati, "base64");
    return { frequenza, campioni: new Int16Array(b.buffer, b.byteOffset, b.length / 2) };
  });
}

// A sound of the player's (player/resources/suonoID.wav, 8-bit mono PCM): its rate and samples.
function Wav(id) {
  const b = fs.readFileSync(path.join(__dirname, "..", "..", "player", "resources", "suono" + id + ".wav"));
  const d = b.indexOf("data");
  return { frequenza: b.readUInt32LE(24), campioni: Array.from(b.subarray(d + 8, d + 8 + b.readUInt32LE(d + 4)), (c) => (c - 128) * 256) };
}

// How near a decoded sound is to a WAV: the signal-to-noise ratio in dB of the WAV's samples against
// the decoded sound's at the same instants (it is decoded at a higher rate: every k-th sample),
// at the best of a few samples' shift (the browser's resampling may move it by a fraction of the
// WAV's sample). A silent sound gives 0 dB, another sound less.
function Snr(wav, suono) {
  const k = suono.frequenza / wav.frequenza;
  let meglio = -Infinity;
  for (let spostamento = -k; spostamento <= k; spostamento++) {
    let segnale = 0, rumore = 0;
    wav.campioni.forEach((c, i) => {
      const d = c - (suono.campioni[i * k + spostamento] || 0);
      segnale += c * c;
      rumore += d * d;
    });
    meglio = Math.max(meglio, 10 * Math.log10(segnale / rumore));
  }
  return meglio;
}

test("the sounds played are the player's own: each as long as its WAV to the sample, and near it", async () => {
  const p = await Apri();
  await Clic(p, kBottone.facile);
  await Clic(p, kBottone.gioca);
  await p.waitForFunction(() => window.__testi.includes("05:00"));
  const prima = (await Tessere(p))[0];
  await Trascina(p, prima, Casa(p, 8));
  await p.waitForFunction(() => window.__suoni.includes(155));
  const suonati = await Suonati(p);
  const ids = { 37: "203", 107: "201", 155: "202", 2100: "204" };
  const visti = new Set();
  for (const s of suonati) {
    const id = ids[Math.round((s.campioni.length / s.frequenza) * 1000)];
    assert.ok(id, "a sound of " + s.campioni.length + " samples at " + s.frequenza + " Hz");
    const wav = Wav(id), snr = Snr(wav, s);
    assert.equal(s.campioni.length, (wav.campioni.length * s.frequenza) / wav.frequenza, id + ": as long as the WAV");
    assert.ok(snr >= kSnrMinimo, id + ": " + snr.toFixed(1) + " dB");
    visti.add(id);
  }
  assert.deepEqual([...visti].sort(), ["201", "202", "203", "204"], "the level's tick, the start jingle, picked up, sent back");
  await p.close();
});

test("a stored record that is no record is taken for none: the page starts, plays and stores the next", async () => {
  // The storage is shared by every page of the browser, and anyone may write it.
  const cattivi = [
    ["malformed", "Zoe       9x"],
    ["a name alone", "Zoe"],
    ["a value of another type", '{"nome":"Zoe","tempo":95}'],
    ["a number alone", "95"],
    ["HTML markup", '<img src=x onerror="window.__markup=1">95'],
    ["two million characters", "9".repeat(2e6)],
  ];
  const p = await Apri();
  const Riapri = async () => {
    await p.reload({ waitUntil: "load" });
    await p.waitForFunction(() => window.__testi.includes("?"));
  };
  const Partita = async () => {
    await Clic(p, kBottone.facile);
    await Clic(p, kBottone.gioca);
    await p.waitForFunction(() => window.__testi.includes("05:00"));
  };
  for (const [nome, voce] of cattivi) {
    await p.evaluate((v) => localStorage.setItem("Mosaiquarium.sco/Immagine/0", v), voce);
    await Riapri();
    await Partita();
    assert.ok((await Testi(p)).includes("-------"), nome + ": no record shown");
    await Clic(p, kBottone.nuovo);
    await p.waitForFunction(() => window.__testi.includes("Gioca!"));
  }
  // With the longest of them stored, a game solved is a new record, stored in its place...
  await Partita();
  const posti = await Tessere(p);
  for (let i = 1; i <= 36; i++) await Trascina(p, posti[i - 1], Casa(p, i));
  await p.waitForSelector("#nome", { visible: true });
  await p.type("#nome", "Zoe");
  await p.keyboard.press("Enter");
  assert.match(await p.evaluate(() => localStorage.getItem("Mosaiquarium.sco/Immagine/0")), /^Zoe {7}\d+$/);
  // ... and shown at the next opening.
  await Riapri();
  await Partita();
  await p.waitForFunction(() => window.__testi.includes("Zoe"));
  assert.equal(await p.evaluate(() => window.__markup), undefined);
  await p.close();
});

test("without Uint8Array.fromBase64 (browsers before 2025) the page starts and sounds the same", async () => {
  const p = await Apri({ prima: () => { delete Uint8Array.fromBase64; } });
  await Clic(p, kBottone.facile);
  await Clic(p, kBottone.gioca);
  await p.waitForFunction(() => window.__testi.includes("05:00"));
  assert.ok((await p.evaluate(() => window.__suoni)).includes(2100), "the start jingle (204) plays");
  await p.close();
});

test("a sound asked for while the sounds are still being decoded plays once they are", async () => {
  const p = await Apri({
    prima: () => {
      const decodifica = OfflineAudioContext.prototype.decodeAudioData;
      OfflineAudioContext.prototype.decodeAudioData = function (...a) {
        return decodifica.apply(this, a).then((b) => new Promise((ok) => setTimeout(() => ok(b), 1500)));
      };
    },
  });
  await Clic(p, kBottone.facile);
  await Clic(p, kBottone.gioca);
  await p.waitForFunction(() => window.__testi.includes("05:00"));
  assert.deepEqual(await p.evaluate(() => window.__suoni), [], "nothing played yet");
  await p.waitForFunction(() => window.__suoni.length > 0, { timeout: 5000 });
  assert.deepEqual(await p.evaluate(() => window.__suoni), [2100], "the start jingle (204) alone, the latest asked for");
  await p.close();
});

// A page that cannot start, opened in a browser of language `lingua` that lacks the feature `manca`
// (or with its scripts off, or `file` in place of the page): the notice it shows, its box against the window's, and its screenshot,
// kept in the test's folder "artefatti" as `nome`.png.
async function Avviso(nome, { lingua = "it-IT", manca = "", senzaScript = false, file = pagina } = {}) {
  const p = await browser.newPage();
  await p.setViewport({ width: 1024, height: 768 });
  if (senzaScript) await p.setJavaScriptEnabled(false);
  else await p.evaluateOnNewDocument((lingua, manca) => {
    Object.defineProperty(navigator, "language", { get: () => lingua });
    delete window[manca];
  }, lingua, manca);
  const erroriQui = [];
  p.on("pageerror", (e) => erroriQui.push(String(e)));
  await p.goto("file://" + file, { waitUntil: "load" });
  await p.waitForFunction(() => [...document.querySelectorAll(".avviso")].some((a) => getComputedStyle(a).visibility === "visible"));
  const visto = await p.evaluate(() => {
    const a = [...document.querySelectorAll(".avviso")].find((x) => getComputedStyle(x).visibility === "visible");
    const r = a.getBoundingClientRect();
    return { testo: a.innerText, cx: r.x + r.width / 2, cy: r.y + r.height / 2, canvas: !!document.getElementById("palco") };
  });
  fs.mkdirSync("artefatti", { recursive: true });
  fs.writeFileSync(path.join("artefatti", nome + ".png"), await p.screenshot());
  await p.close();
  assert.deepEqual(erroriQui, [], nome);
  assert.ok(Math.abs(visto.cx - 512) <= 2 && Math.abs(visto.cy - 384) <= 2, `${nome}: the notice is centred (${visto.cx}, ${visto.cy})`);
  return visto;
}

test("a browser that lacks what the page needs is told which, and what to do, centred and in its language", async () => {
  const cases = [
    ["en-US", "WebAssembly", ["Mosaiquarium cannot start in this browser.", "This browser lacks: WebAssembly", "Save the file and open it in a current Chrome, Firefox, Safari or Edge."]],
    ["it-IT", "DecompressionStream", ["Mosaiquarium non pu\u00f2 partire in questo browser.", "Il browser non ha: DecompressionStream", "Salva il file e aprilo in un Chrome, Firefox, Safari o Edge recente."]],
    ["de-DE", "WebAssembly", ["Mosaiquarium non pu\u00f2 partire in questo browser.", "Il browser non ha: WebAssembly"]],
  ];
  for (const [lingua, manca, attesi] of cases) {
    const visto = await Avviso(`senza-${manca}-${lingua}`, { lingua, manca });
    for (const t of attesi) assert.ok(visto.testo.includes(t), `${lingua} without ${manca}: "${t}" in "${visto.testo}"`);
    assert.equal(visto.canvas, false, "the notice stands alone");
  }
});

test("where no script runs the page says, centred, in every language it has, that it needs JavaScript and what to do", async () => {
  const attesi = ["This puzzle is played in a browser with JavaScript and WebAssembly.",
    "Save the file and open it in a current Chrome, Firefox, Safari or Edge.", "Questo puzzle si gioca in un browser con JavaScript e WebAssembly."];
  // A preview that shows the page's markup without running it, as a mail reader's may.
  const anteprima = path.join(lavoro, "Anteprima.html");
  fs.writeFileSync(anteprima, fs.readFileSync(pagina, "utf8").replace(/<script>[\s\S]*?<\/script>/g, ""));
  const casi = [["anteprima-senza-script", { file: anteprima }]];
  // Scripts turned off (Firefox's WebDriver BiDi cannot turn them off for one page).
  if (!process.env.MQ_FIREFOX) casi.push(["javascript-spento", { senzaScript: true }]);
  for (const [nome, opzioni] of casi) {
    const visto = await Avviso(nome, opzioni);
    for (const t of attesi) assert.ok(visto.testo.includes(t), `${nome}: "${t}" in "${visto.testo}"`);
  }
});

test("a timed game is lost when its time runs out", async () => {
  const p = await Apri({ velocita: 200 });
  await Clic(p, kBottone.difficile);
  await Clic(p, kBottone.gioca);
  await p.waitForFunction(() => window.__scritti().includes("Gioco terminato!"), { timeout: 20000 });
  const testi = await Testi(p);
  assert.match(testi, /\n00:00\n/, "the time left runs out");
  assert.match(testi, /Riprova\.\.\.\./);
  assert.equal(await p.evaluate(() => localStorage.getItem("Mosaiquarium.sco/Immagine/2")), null);
  await p.evaluate(() => { window.__testi = []; });
  await p.keyboard.press("Enter");
  await p.waitForFunction(() => window.__testi.includes("Gioca!"));
  await p.close();
});

test("a tile picked up by a finger is held above it, and lands where it is seen", async () => {
  const p = await Apri({ viewport: { width: 800, height: 600, hasTouch: true } });
  await p.touchscreen.tap(...p.palco(kBottone.facile));
  await p.touchscreen.tap(...p.palco(kBottone.gioca));
  await p.waitForFunction(() => window.__testi.includes("05:00"));
  const da = (await Tessere(p))[20], a = Casa(p, 21);
  await p.touchscreen.touchStart(da[0], da[1]);
  for (let k = 1; k <= 5; k++) await p.touchscreen.touchMove(da[0] + ((a[0] - da[0]) * k) / 5, da[1] + ((a[1] - da[1]) * k) / 5);
  // The tile's body is drawn wholly above the finger (its centre at least half a body higher) ...
  const vista = (await Tessere(p))[20];
  assert.ok(a[1] - vista[1] >= 30 + 10, `the tile at ${vista}, the finger at ${a}`);
  // ... and is dropped where it is seen: moved so that it is seen at home, it stays there.
  await p.touchscreen.touchMove(a[0] + (a[0] - vista[0]), a[1] + (a[1] - vista[1]));
  assert.deepEqual((await Tessere(p))[20], a, "tile 21 is seen at home");
  await p.touchscreen.touchEnd();
  assert.deepEqual((await Tessere(p))[20], a, "tile 21 stays at home");
  await p.close();
});

test("a drag the browser cuts short sends its tile back to its slot; a fixed tile stays home", async () => {
  const p = await Apri();
  await Clic(p, kBottone.facile);
  await Clic(p, kBottone.gioca);
  await p.waitForFunction(() => window.__testi.includes("05:00"));
  const da = (await Tessere(p))[2], a = Casa(p, 3);
  // The pointer's id as the page gets it, to cancel that very pointer as a browser does.
  await p.evaluate(() => document.getElementById("palco").addEventListener("pointerdown", (e) => { window.__puntatore = e.pointerId; }, true));
  await p.mouse.move(da[0], da[1]);
  await p.mouse.down();
  await p.mouse.move((da[0] + a[0]) / 2, (da[1] + a[1]) / 2, { steps: 3 });
  await p.evaluate(() => document.getElementById("palco").dispatchEvent(
    new PointerEvent("pointercancel", { pointerId: window.__puntatore, bubbles: true })));
  await p.mouse.up();
  assert.deepEqual((await Tessere(p))[2], da, "tile 3 is back in its slot");
  await Trascina(p, da, a);
  await Trascina(p, a, da);
  assert.deepEqual((await Tessere(p))[2], a, "tile 3, fixed, stays at home");
  await Clic(p, kBottone.nuovo);
  await p.close();
});

test("in an English browser the page's texts are English, in any other they stay Italian", async () => {
  for (const [lingua, gioca] of [["en-US", "Play!"], ["it-IT", "Gioca!"], ["de-DE", "Gioca!"]]) {
    const p = await Apri({ lingua });
    await p.waitForFunction((t) => window.__testi.includes(t), {}, gioca);
    assert.equal(await p.evaluate(() => document.getElementById("nome").getAttribute("aria-label")),
      lingua === "en-US" ? "Your name" : "Il tuo nome");
    await p.close();
  }
});

test("Esc quits on the start screen and does nothing during a game", async () => {
  // The page records its closing: a tab the browser opened itself would not close.
  const p = await Apri({ prima: () => { window.close = () => { window.__chiusa = true; }; } });
  await Clic(p, kBottone.facile);
  await Clic(p, kBottone.gioca);
  await p.waitForFunction(() => window.__testi.includes("05:00"));
  const da = (await Tessere(p))[0];
  await p.keyboard.press("Escape");
  // "Esci" stands on the start panel, which the game hides: the game goes on.
  await Trascina(p, da, Casa(p, 1));
  assert.deepEqual((await Tessere(p))[0], Casa(p, 1), "tile 1 goes home after Esc");
  assert.equal(await p.evaluate(() => window.__chiusa), undefined, "the page is not closed");
  assert.doesNotMatch(await Testi(p), /chiuso/);
  await p.evaluate(() => { window.__testi = []; });
  await Clic(p, kBottone.nuovo);
  await p.waitForFunction(() => window.__testi.includes("Gioca!"));
  await p.keyboard.press("Escape");
  await p.waitForFunction(() => window.__testi.some((t) => t.includes("ricarica la pagina")));
  assert.equal(await p.evaluate(() => window.__chiusa), true, "the page asks to be closed");
  await p.close();
});

test("Alt and a control's letter press it whatever the key types with Alt (Option+G types \"©\" on a Mac)", async () => {
  const p = await Apri();
  await Clic(p, kBottone.facile);
  await p.waitForFunction(() => window.__testi.includes("Gioca!"));
  await p.evaluate(() => window.dispatchEvent(new KeyboardEvent("keydown", { key: "\u00a9", code: "KeyG", altKey: true })));
  await p.waitForFunction(() => window.__testi.includes("05:00"));
  await p.close();
});

test("with the storage refused, a record not kept is told in the catalogue's words, in the browser's language", async () => {
  const p = await Apri({
    lingua: "en-US",
    prima: () => {
      Object.defineProperty(window, "localStorage", {
        get() { throw new DOMException("The operation is insecure.", "SecurityError"); },
      });
    },
  });
  await Clic(p, kBottone.facile);
  await Clic(p, kBottone.gioca);
  await p.waitForFunction(() => window.__testi.includes("05:00"));
  const posti = await Tessere(p);
  for (let i = 1; i <= 36; i++) await Trascina(p, posti[i - 1], Casa(p, i));
  await p.waitForSelector("#nome", { visible: true });
  await p.type("#nome", "Zoe");
  await p.evaluate(() => { window.__testi = []; });
  await p.keyboard.press("Enter");
  await p.waitForFunction(() => window.__scritti().includes("Cannot record the result"));
  const testi = await Testi(p);
  assert.match(testi, /\nError no\.  18  \(The browser does not let this page keep data\)\n/);
  assert.doesNotMatch(testi, /insecure/);
  await p.close();
});

test("no console error and no request leaving the page", () => {
  assert.deepEqual(errori, []);
  assert.deepEqual(richieste, []);
});

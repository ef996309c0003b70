// The page's windows (the end-of-game message with the record's name box, the about box and a
// warning) on phones, tablets and desktops: their texts readable, their buttons large enough for a
// finger, the whole window in what shows, the name box in sight with an on-screen keyboard up.
// Measured from the page's elements; a screenshot of each is kept in "artefatti".
//   MQ_WIZARD=<build>/mosaiquarium [MQ_FIREFOX=/usr/bin/firefox-esr] node --test finestre.test.js
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { execFileSync } = require("node:child_process");
const { Browser, Apri: ApriIn, Bmp, Tessere, Trascina, Casa, Clic, kBottone } = require("./comune.js");

const kFirefox = !!process.env.MQ_FIREFOX;
const kTelefono = { hasTouch: true, isMobile: true, deviceScaleFactor: 3 };
const kSchermi = [
  { width: 360, height: 640, ...kTelefono },
  { width: 390, height: 844, ...kTelefono },
  { width: 844, height: 390, ...kTelefono },
  { width: 768, height: 1024 },
  { width: 1366, height: 768 },
  { width: 1920, height: 1080 },
];
const kMinimoTesto = 12, kMinimoNome = 16, kTocco = { fine: 34, grosso: 56 };

let lavoro, pagina, rotta, browser;
const errori = [];
// Opened where the stage is at its own size (tiles and buttons where the shared helpers look).
const kPalco = { width: 800, height: 600 };
const Apri = (file, prima = null) => ApriIn(browser, file, { errori, prima, viewport: kPalco });

before(() => {
  lavoro = fs.mkdtempSync(path.join(os.tmpdir(), "mq-finestre-"));
  fs.writeFileSync(path.join(lavoro, "Prova.bmp"), Bmp(400, 400));
  pagina = path.join(lavoro, "Prova.html");
  execFileSync(process.env.MQ_WIZARD, ["--crea", path.join(lavoro, "Prova.bmp"), pagina, "--web", "--originale"]);
  // A page whose stored picture cannot be decoded (its bytes start with three zeros in place of
  // the BMP's signature): it starts with a warning.
  rotta = path.join(lavoro, "Rotta.html");
  const html = fs.readFileSync(pagina, "utf8"), figura = '"figura":"data:image/bmp;base64,';
  assert.ok(html.includes(figura), "the page carries its picture as a BMP");
  fs.writeFileSync(rotta, html.replace(figura, figura + "AAAA"));
  fs.mkdirSync("artefatti", { recursive: true });
  return Browser(lavoro).then((b) => { browser = b; });
});

after(async () => {
  if (browser) await browser.close();
  fs.rmSync(lavoro, { recursive: true, force: true });
});

const Nome = (s) => s.width + "x" + s.height + (s.hasTouch ? "-tocco" : "");

// Gives the open page the screen `s` without reloading it (Chromium emulates touch and a phone's
// density; Firefox, through WebDriver BiDi, the size and density only).
async function Schermo(p, s) {
  if (kFirefox) await p.setViewport({ width: s.width, height: s.height, deviceScaleFactor: s.deviceScaleFactor || 1 });
  else {
    p.__cdp = p.__cdp || (await p.createCDPSession());
    await p.__cdp.send("Emulation.setDeviceMetricsOverride",
      { width: s.width, height: s.height, deviceScaleFactor: s.deviceScaleFactor || 1, mobile: !!s.isMobile });
    await p.__cdp.send("Emulation.setTouchEmulationEnabled", s.hasTouch ? { enabled: true, maxTouchPoints: 5 } : { enabled: false });
  }
  await p.evaluate(() => new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok))));
}

// The screen as it shows, PNG (in Chromium asked of the browser itself, which knows the screen
// given it behind the driver's back).
const Foto = async (p) => (kFirefox ? p.screenshot()
  : Buffer.from((await p.__cdp.send("Page.captureScreenshot", { format: "png" })).data, "base64"));

// The open window as it shows: the smallest font of its visible texts, the name box's font, its
// buttons' and links' boxes, its box and the visual viewport's, and whether it has the focus.
function Misura(p) {
  return p.evaluate(() => {
    const f = document.querySelector("[role=dialog], [role=alertdialog]");
    if (!f) return null;
    const dimensioni = [];
    const giro = document.createTreeWalker(f, NodeFilter.SHOW_TEXT);
    for (let t = giro.nextNode(); t; t = giro.nextNode())
      if (t.data.trim() && t.parentElement.getClientRects().length)
        dimensioni.push(parseFloat(getComputedStyle(t.parentElement).fontSize));
    const Box = (e) => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
    const nome = f.querySelector("input");
    const v = window.visualViewport;
    return {
      testo: Math.min(...dimensioni),
      nome: nome ? parseFloat(getComputedStyle(nome).fontSize) : null,
      riquadroNome: nome ? Box(nome) : null,
      controlli: [...f.querySelectorAll("button, a")].map((c) => [c.textContent, ...Box(c)]),
      riquadro: Box(f),
      vista: [v.offsetLeft, v.offsetTop, v.offsetLeft + v.width, v.offsetTop + v.height],
      grosso: matchMedia("(pointer: coarse)").matches,
      fuoco: f.contains(document.activeElement),
      nomeAccessibile: f.hasAttribute("aria-labelledby") && !!document.getElementById(f.getAttribute("aria-labelledby")).textContent,
      modale: f.getAttribute("aria-modal"),
    };
  });
}

const Dentro = (a, b) => a[0] >= b[0] - 0.5 && a[1] >= b[1] - 0.5 && a[2] <= b[2] + 0.5 && a[3] <= b[3] + 0.5;

// Checks the window open on `p` on every screen of the table, keeping a screenshot of each.
async function Verifica(p, quale, { conNome = false } = {}) {
  for (const s of kSchermi) {
    await Schermo(p, s);
    const m = await Misura(p), qui = quale + " " + Nome(s);
    fs.writeFileSync(path.join("artefatti", (kFirefox ? "firefox-" : "chromium-") + quale + "-" + Nome(s) + ".png"), await Foto(p));
    assert.ok(m, qui + ": a window of the page's elements is open");
    assert.ok(m.testo >= kMinimoTesto, `${qui}: text of ${m.testo} px`);
    assert.equal(m.modale, "true", qui + ": aria-modal");
    assert.ok(m.nomeAccessibile, qui + ": the window is named");
    assert.ok(m.fuoco, qui + ": the focus is in the window");
    if (!kFirefox) assert.equal(m.grosso, !!s.hasTouch, qui + ": the pointer's kind as emulated");
    const tocco = m.grosso ? kTocco.grosso : kTocco.fine;
    assert.ok(m.controlli.length > 0, qui + ": the window has its buttons");
    for (const [nome, x0, y0, x1, y1] of m.controlli)
      assert.ok(x1 - x0 >= tocco - 0.5 && y1 - y0 >= tocco - 0.5, `${qui}: "${nome}" is ${x1 - x0} x ${y1 - y0} px, under ${tocco}`);
    assert.ok(Dentro(m.riquadro, m.vista), `${qui}: the window ${m.riquadro} lies out of the view ${m.vista}`);
    if (conNome) {
      assert.ok(m.nome >= kMinimoNome, `${qui}: the name box's font is ${m.nome} px`);
      assert.ok(Dentro(m.riquadroNome, m.riquadro) && Dentro(m.riquadroNome, m.vista), `${qui}: the name box ${m.riquadroNome} is cut`);
    }
  }
  await Schermo(p, kPalco);
}

test("the end message with the record's name box, readable and whole on every screen, and in sight with a keyboard up", async () => {
  const p = await Apri(pagina);
  await Clic(p, kBottone.facile);
  await Clic(p, kBottone.gioca);
  await p.waitForFunction(() => window.__testi.includes("05:00"));
  const posti = await Tessere(p);
  for (let i = 1; i <= 36; i++) await Trascina(p, posti[i - 1], Casa(p, i));
  await p.waitForFunction(() => window.__scritti().some((t) => t.startsWith("Eccezionale")));
  await Verifica(p, "messaggio", { conNome: true });

  // A phone held sideways with its on-screen keyboard up: the window shows only above it.
  for (const altezza of [390, 160, 120]) {
    await Schermo(p, { ...kSchermi[2], height: altezza });
    const m = await Misura(p), qui = "844x" + altezza;
    assert.ok(m.nome >= kMinimoNome, `${qui}: the name box's font is ${m.nome} px`);
    assert.ok(m.riquadroNome[3] - m.riquadroNome[1] >= kMinimoNome, `${qui}: the name box is ${m.riquadroNome}`);
    assert.ok(Dentro(m.riquadroNome, m.vista) && Dentro(m.riquadroNome, m.riquadro), `${qui}: the name box ${m.riquadroNome} in the view ${m.vista}`);
    fs.writeFileSync(path.join("artefatti", (kFirefox ? "firefox-" : "chromium-") + "tastiera-" + qui + ".png"), await Foto(p));
  }
  // The name typed there and Enter store the record, and close the window.
  await p.type("#nome", "Zoe");
  await p.keyboard.press("Enter");
  assert.match(await p.evaluate(() => localStorage.getItem("Mosaiquarium.sco/Immagine/0")), /^Zoe {7}\d+$/);
  assert.equal(await Misura(p), null, "the window is closed");
  await p.close();
});

test("the about box, readable and whole on every screen; Esc closes it", async () => {
  const p = await Apri(pagina);
  // Alt+? presses the about button, on any screen.
  const Info = () => p.evaluate(() => window.dispatchEvent(new KeyboardEvent("keydown", { key: "?", altKey: true })));
  await Info();
  await p.waitForSelector("[role=dialog]");
  const testi = await p.evaluate(() => window.__scritti().join("\n"));
  assert.match(testi, /Informazioni su\.{10}\n/);
  assert.match(testi, /\nChiudi$/, "the button's caption, its mnemonic's \"&\" not shown");
  assert.equal(await p.evaluate(() => document.querySelector("[role=dialog] button u").textContent), "C", "the mnemonic underlined");
  await Verifica(p, "informazioni");
  await p.keyboard.press("Escape");
  assert.equal(await Misura(p), null, "the window is closed");
  await p.close();
});

test("a warning, readable and whole on every screen", async () => {
  // The page records its closing: a tab opened by the browser's driver would close.
  const p = await Apri(rotta, () => { window.close = () => { window.__chiusa = true; }; });
  await p.waitForSelector("[role=alertdialog]");
  assert.ok((await p.evaluate(() => window.__scritti())).includes("Impossibile leggere l'immagine memorizzata"));
  await Verifica(p, "avviso");
  // Closing it closes the page, which can do nothing without its picture.
  await p.keyboard.press("Enter");
  await p.waitForFunction(() => window.__chiusa === true);
  await p.close();
});

test("no console error", () => assert.deepEqual(errori, []));

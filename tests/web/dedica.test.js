// The giver's message on the page: after a won game (once the record's name is taken), again from
// the start screen's button, never after a lost game; no button without a message. Its texts are
// shown as text: no element is made of them. Screenshots of the window at a desktop's size and on a
// phone held upright are kept in "artefatti".
//   MQ_WIZARD=<build>/mosaiquarium [MQ_FIREFOX=/usr/bin/firefox-esr] node --test dedica.test.js
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { execFileSync } = require("node:child_process");
const { Browser, Apri: ApriIn, Bmp, Tessere, Trascina, Casa, Clic, kBottone } = require("./comune.js");

const kFirefox = !!process.env.MQ_FIREFOX;
// Markup (one that would run a script), a shortcut's "&", a symbol's "@", a format, a line break,
// right-to-left text and an emoji.
const kTesto = "Cara Anna & Bo, @home ti aspetta: %s <b>100%</b>\n<img src=x onerror=\"window.__preso = 1\">" +
  "seconda riga \u05e9\u05dc\u05d5\u05dd \ud83c\udf81";
const kFirma = "Marco & <i>Lia</i> %d";
const kLunga = Array.from({ length: 40 }, (_, i) => "riga " + i).join("\n");
// The package entry's bytes (the message, then 0x1E and the signature), in base64, as the page's data carry them.
const Voce = (testo, firma) => Buffer.from(firma ? testo + "\x1e" + firma : testo, "utf8").toString("base64");

let lavoro, browser;
const pagine = {};
const errori = [], richieste = [];
const kPalco = { width: 800, height: 600 };
const Apri = (nome, opzioni = {}) => ApriIn(browser, pagine[nome], { errori, richieste, viewport: kPalco, ...opzioni });

before(() => {
  lavoro = fs.mkdtempSync(path.join(os.tmpdir(), "mq-dedica-"));
  const foto = path.join(lavoro, "Prova.bmp");
  fs.writeFileSync(foto, Bmp(400, 400));
  // The pages as the wizard writes them: without a message, and with one from a file.
  const Crea = (nome, ...dedica) => {
    pagine[nome] = path.join(lavoro, nome + ".html");
    execFileSync(process.env.MQ_WIZARD, ["--crea", foto, pagine[nome], "--web", "--originale", ...dedica]);
    return fs.readFileSync(pagine[nome], "utf8");
  };
  const File = (nome, testo) => {
    fs.writeFileSync(path.join(lavoro, nome), testo);
    return path.join(lavoro, nome);
  };
  const html = Crea("senza");
  Crea("dedica", "--dedica", File("dedica.txt", kTesto), "--firma", kFirma);
  Crea("lunga", "--dedica", File("lunga.txt", kLunga));
  // The message's place in the page's data, empty without one; entries the wizard would not write
  // put there by hand.
  const posto = /"dedica":"[^"]*"/g;
  assert.deepEqual(html.match(posto), ['"dedica":""'], "the page's data have one place for the message, empty");
  assert.ok(fs.readFileSync(pagine.dedica, "utf8").includes('"dedica":' + JSON.stringify(Voce(kTesto, kFirma))),
    "the wizard writes the entry's base64 there");
  const Con = (nome, b64) => {
    pagine[nome] = path.join(lavoro, nome + ".html");
    fs.writeFileSync(pagine[nome], html.replace(posto, () => '"dedica":' + JSON.stringify(b64)));
  };
  Con("modello", "@@MQ-DEDICA@@"); // the template's placeholder left in place
  Con("rotta", Buffer.from([0x63, 0x69, 0x61, 0x6f, 0xff]).toString("base64")); // not UTF-8
  Con("controllo", Voce("un campanello \x07", "")); // UTF-8, but no message the wizard writes
  Con("base64", "%%%"); // not base64
  fs.mkdirSync("artefatti", { recursive: true });
  return Browser(lavoro).then((b) => { browser = b; });
});

after(async () => {
  if (browser) await browser.close();
  fs.rmSync(lavoro, { recursive: true, force: true });
});

const Foto = async (p, nome) =>
  fs.writeFileSync(path.join("artefatti", (kFirefox ? "firefox-" : "chromium-") + "dedica-" + nome + ".png"), await p.screenshot());

// The window open on the page, as it shows: its kind, title, texts, what it holds, where the focus is.
function Finestra(p) {
  return p.evaluate(() => {
    const f = document.querySelector("[role=dialog], [role=alertdialog]");
    if (!f) return null;
    const testo = f.querySelector(".testo"), firma = f.querySelector(".firma"), v = window.visualViewport;
    const r = f.getBoundingClientRect(), b = f.querySelector("button").getBoundingClientRect();
    return {
      tipo: f.dataset.tipo,
      titolo: document.getElementById(f.getAttribute("aria-labelledby")).textContent,
      testo: testo.textContent,
      firma: firma ? firma.textContent : null,
      // Elements made inside the texts, and anywhere in the page of the markup they carry.
      elementi: testo.children.length + (firma ? firma.children.length : 0),
      markup: document.querySelectorAll("b, i, img:not([src^='data:'])").length,
      preso: window.__preso === 1,
      scorre: testo.scrollHeight > testo.clientHeight + 1 && getComputedStyle(testo).overflowY === "auto",
      fuoco: document.activeElement && document.activeElement.textContent,
      riquadro: [r.left, r.top, r.right, r.bottom],
      vista: [v.offsetLeft, v.offsetTop, v.offsetLeft + v.width, v.offsetTop + v.height],
      bottone: [b.width, b.height],
    };
  });
}
const Dentro = (a, b) => a[0] >= b[0] - 0.5 && a[1] >= b[1] - 0.5 && a[2] <= b[2] + 0.5 && a[3] <= b[3] + 0.5;

// The start screen's button for the message, as the keys and screen readers find it (or null).
const BottoneDedica = (p) => p.evaluate(() => {
  const b = [...document.querySelectorAll("#comandi button")].find((e) => e.textContent === "Leggi la dedica");
  return b ? { visibile: !b.hidden } : null;
});
// Its centre on the stage the page shows.
function CentroDedica(p) {
  const v = p.viewport(), D = v.height >= v.width ? p.disposizione.verticale : p.disposizione.orizzontale;
  return [D.dedica[0] + D.dedicaWH[0] / 2, D.dedica[1] + D.dedicaWH[1] / 2];
}

async function Vinci(p) {
  await Clic(p, kBottone.facile);
  await Clic(p, kBottone.gioca);
  await p.waitForFunction(() => window.__testi.includes("05:00"));
  const posti = await Tessere(p);
  for (let i = 1; i <= 36; i++) await Trascina(p, posti[i - 1], Casa(p, i));
  await p.waitForSelector(".finestra.messaggio");
}

const Schermo = (p, s) => p.setViewport(s).then(() =>
  p.evaluate(() => new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok)))));

test("a won game shows the message after the end message and the record's name, as text", async () => {
  const p = await Apri("dedica");
  assert.deepEqual(await BottoneDedica(p), { visibile: true });
  await Vinci(p);
  await p.type("#nome", "Zoe");
  await p.keyboard.press("Enter");
  await p.waitForSelector(".finestra.dedica");
  assert.match(await p.evaluate(() => localStorage.getItem("Mosaiquarium.sco/Immagine/0")), /^Zoe {7}\d+$/);
  const f = await Finestra(p);
  assert.equal(f.tipo, "dedica");
  assert.equal(f.titolo, "Una dedica per te");
  assert.equal(f.testo, kTesto);
  assert.equal(f.firma, kFirma);
  assert.equal(f.elementi, 0, "no element made of the texts");
  assert.equal(f.markup, 0, "no element of the texts' markup in the page");
  assert.equal(f.preso, false, "nothing of the texts ran");
  assert.equal(f.fuoco, "Chiudi", "the focus on the window's button");
  await Foto(p, "vinta-800x600");
  for (const [nome, s] of [["1366x768", { width: 1366, height: 768 }], ["390x844", { width: 390, height: 844, deviceScaleFactor: 3 }]]) {
    await Schermo(p, s);
    const g = await Finestra(p);
    assert.ok(Dentro(g.riquadro, g.vista), `${nome}: the window ${g.riquadro} in the view ${g.vista}`);
    assert.ok(g.bottone[0] >= 34 && g.bottone[1] >= 34, `${nome}: the button is ${g.bottone}`);
    await Foto(p, "vinta-" + nome);
  }
  await Schermo(p, kPalco);
  await p.keyboard.press("Escape");
  assert.equal(await Finestra(p), null, "Esc closes it");
  // The start screen again, with its button.
  await p.waitForFunction(() => [...document.querySelectorAll("#comandi button")]
    .some((e) => e.textContent === "Leggi la dedica" && !e.hidden));
  await p.close();
});

test("the start screen's button opens it again, by the pointer and by the keys; a long message scrolls", async () => {
  const p = await Apri("lunga");
  await Clic(p, CentroDedica(p));
  await p.waitForSelector(".finestra.dedica");
  let f = await Finestra(p);
  assert.equal(f.testo, kLunga);
  assert.equal(f.firma, null);
  assert.ok(f.scorre, "the message scrolls in its box");
  assert.ok(Dentro(f.riquadro, f.vista));
  await p.keyboard.press("Enter");
  assert.equal(await Finestra(p), null, "Enter closes it");
  // By the keys: the button over the picture, Enter on it; Esc closes, and the focus comes back.
  await p.evaluate(() => [...document.querySelectorAll("#comandi button")].find((e) => e.textContent === "Leggi la dedica").focus());
  await p.keyboard.press("Enter");
  await p.waitForSelector(".finestra.dedica");
  await p.keyboard.press("Escape");
  assert.equal(await Finestra(p), null);
  assert.equal(await p.evaluate(() => document.activeElement.textContent), "Leggi la dedica");
  // A phone held upright: the button under the start panel.
  await Schermo(p, { width: 390, height: 844, deviceScaleFactor: 3 });
  assert.deepEqual(await BottoneDedica(p), { visibile: true });
  await Foto(p, "avvio-390x844");
  await Clic(p, CentroDedica(p));
  await p.waitForSelector(".finestra.dedica");
  f = await Finestra(p);
  assert.ok(Dentro(f.riquadro, f.vista), `the window ${f.riquadro} in the view ${f.vista}`);
  assert.ok(f.scorre);
  await Foto(p, "lunga-390x844");
  await p.keyboard.press("Escape");
  // During a game the button is not there.
  await Schermo(p, kPalco);
  await Clic(p, kBottone.facile);
  await Clic(p, kBottone.gioca);
  await p.waitForFunction(() => window.__testi.includes("05:00"));
  assert.deepEqual(await BottoneDedica(p), { visibile: false });
  await Clic(p, CentroDedica(p));
  assert.equal(await Finestra(p), null);
  await p.close();
});

test("a game lost to the clock shows the end message alone", async () => {
  const p = await Apri("dedica", { velocita: 200 });
  await Clic(p, kBottone.difficile);
  await Clic(p, kBottone.gioca);
  await p.waitForSelector(".finestra.messaggio", { timeout: 60000 });
  assert.match((await Finestra(p)).testo, /^Gioco terminato!/);
  await p.keyboard.press("Enter");
  await p.evaluate(() => new Promise((ok) => setTimeout(ok, 300)));
  assert.equal(await Finestra(p), null);
  await p.close();
});

test("no message, or one that is not what the wizard writes: no button, and a won game shows the end message alone", async () => {
  for (const nome of ["senza", "modello", "rotta", "controllo", "base64"]) {
    const p = await Apri(nome);
    assert.equal(await BottoneDedica(p), null, nome);
    if (nome === "senza") {
      await Vinci(p);
      await p.type("#nome", "Zoe");
      await p.keyboard.press("Enter");
      await p.evaluate(() => new Promise((ok) => setTimeout(ok, 300)));
      assert.equal(await Finestra(p), null, "no window after the end message");
    }
    await p.close();
  }
});

test("no console error, nothing asked of the network", () => {
  assert.deepEqual(errori, []);
  assert.deepEqual(richieste, []);
});

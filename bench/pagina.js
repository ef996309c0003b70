// The web page's figures, each against what it is measured with, in one run of headless
// Chromium (or Firefox with MQ_FIREFOX): the page's size against its budget (400 KB plus 4/3 of
// the picture); its first paint against an empty page's (paired runs), the moment its start screen
// is drawn whole against the same empty page, and the main thread's time for one drag step against
// a frame at 60 Hz; then, with the browser held to a quarter of a core (a slow phone's processor),
// the first paint against the empty page's again, and the slowest frame while a tile is picked up
// and dragged.
//   [MQ_FIREFOX=/usr/bin/firefox-esr] node bench/pagina.js <build>/mosaiquarium
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const comune = require("../tests/web/comune.js");

const wizard = path.resolve(process.argv[2] || "build/mosaiquarium");
const giri = Number(process.env.MQ_BENCH_RUNS || 20);
// MQ_BENCH_PAGINA=lenta: only the figures with the browser held to a quarter of a core.
const soloLenta = process.env.MQ_BENCH_PAGINA === "lenta";

const Mediana = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const Riga = (testo, valore) => console.log(testo.padEnd(72) + valore);
const Rapporti = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s[0].toFixed(2) + " / " + Mediana(s).toFixed(2) + " / " + s[s.length - 1].toFixed(2);
};
const Attendi = (ms) => new Promise((ok) => setTimeout(ok, ms));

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

// The first paint of a page, as Tempi times it, and for the game page the moment its canvas is
// first drawn on: the first paint must come before it, so that what it showed is the markup's
// title (the one text the page shows before its canvas), not a blank frame or the canvas.
async function PrimoDisegno(browser, url, partita) {
  const p = await browser.newPage();
  await p.setViewport({ width: 1024, height: 768 });
  if (partita)
    await p.evaluateOnNewDocument(() => {
      for (const f of ["fillRect", "drawImage", "fillText"]) {
        const originale = CanvasRenderingContext2D.prototype[f];
        CanvasRenderingContext2D.prototype[f] = function (...a) {
          if (this.canvas.id === "palco" && !window.__tela) window.__tela = performance.now();
          return originale.apply(this, a);
        };
      }
    });
  await p.goto(url, { waitUntil: "load", timeout: 120000 });
  const t = await p.waitForFunction((partita) => {
    const e = performance.getEntriesByName("first-contentful-paint")[0];
    return e && (!partita || window.__tela) && [e.startTime, window.__tela || 0];
  }, { timeout: 120000 }, partita);
  const [primo, tela] = await t.jsonValue();
  await p.close();
  if (partita && !(primo < tela)) throw new Error("the page's first paint was its canvas, not its title");
  return primo;
}

// The browser held to a quarter of a core, as a phone's slow processor: its whole process tree
// in a control group of its own (cgroup v2's cpu.max, or v1's CFS quota where the machine has
// only that), started by a script that joins the group and then becomes the browser. The quota
// is a quarter of each period of 10 ms: a processor four times slower all the time, not one that
// stops for three quarters of each tenth of a second (which a quota over 100 ms would measure).
// Null where the machine does not allow it.
function Gabbia(lavoro, browser) {
  const nome = "mq-bench-pagina-" + process.pid, periodo = 10000, quota = periodo / 4;
  const Prova = (f) => { try { return f(); } catch { return null; } };
  let dir = null;
  for (const radice of ["/sys/fs/cgroup", "/sys/fs/cgroup/unified"]) {
    const controllori = Prova(() => fs.readFileSync(path.join(radice, "cgroup.controllers"), "utf8")) || "";
    if (!controllori.split(/\s+/).includes("cpu")) continue;
    Prova(() => fs.writeFileSync(path.join(radice, "cgroup.subtree_control"), "+cpu"));
    const d = path.join(radice, nome);
    if (Prova(() => (fs.mkdirSync(d), fs.writeFileSync(path.join(d, "cpu.max"), quota + " " + periodo), true))) {
      dir = d;
      break;
    }
    Prova(() => fs.rmdirSync(d));
  }
  for (const radice of ["/sys/fs/cgroup/cpu", "/sys/fs/cgroup/cpu,cpuacct"]) {
    if (dir) break;
    const d = path.join(radice, nome);
    if (Prova(() => (fs.mkdirSync(d), fs.writeFileSync(path.join(d, "cpu.cfs_period_us"), String(periodo)),
      fs.writeFileSync(path.join(d, "cpu.cfs_quota_us"), String(quota)), true))) dir = d;
    else Prova(() => fs.rmdirSync(d));
  }
  if (!dir) return null;
  const avvio = path.join(lavoro, "limitato.sh");
  fs.writeFileSync(avvio, `#!/bin/sh\necho $$ > '${dir}/cgroup.procs' || exit 1\nexec '${browser}' "$@"\n`, { mode: 0o755 });
  const stat = () => fs.readFileSync(path.join(dir, "cpu.stat"), "utf8");
  return {
    avvio,
    Processi: () => fs.readFileSync(path.join(dir, "cgroup.procs"), "utf8").split("\n").filter(Boolean).length,
    // How many periods the group was stopped at its quota: the limit at work.
    Frenate: () => Number((/nr_throttled (\d+)/.exec(stat()) || [0, 0])[1]),
    async Chiudi() {
      for (let k = 0; k < 50 && Prova(() => fs.rmdirSync(dir)) === null && fs.existsSync(dir); k++) await Attendi(100);
    },
  };
}

// The slowest frame from the moment the pointer comes over a tile, through its pick-up and a drag,
// to its release: the time between the starts of consecutive frames (event handling, the page's
// drawing, style, layout, paint and compositing, and any wait for the processor: the page keeps
// asking for frames meanwhile), and for the press and the release, the browser's own measure of
// each, from the input to the frame that shows its effect (event timing). (Chromium's long
// animation frames are no help here: where a frame needs no painting, one runs on over the tasks
// that follow it.) The tile must have moved: found by its pixels in its place on the board.
async function FotogrammaPiuLento(browser, prova) {
  const p = await comune.Apri(browser, prova);
  await comune.Clic(p, comune.kBottone.facile);
  await comune.Clic(p, comune.kBottone.gioca);
  await p.waitForFunction(() => window.__testi.some((t) => /^0[45]:\d\d$/.test(t)), { timeout: 120000 });
  const prima = await comune.Tessere(p);
  const k = prima.findIndex((t) => t && t[1] > 60);
  if (k < 0) throw new Error("no tile found on the stage");
  // Dragged to its place on the board, where it stays when let go.
  const da = prima[k], passi = 40, a = comune.Casa(p, k + 1);
  await p.evaluate(() => {
    window.__quadri = [];
    window.__lunghi = [];
    let ultimo = null;
    const giro = (t) => {
      if (ultimo !== null) window.__quadri.push(t - ultimo);
      ultimo = t;
      if (!window.__basta) requestAnimationFrame(giro);
    };
    requestAnimationFrame(giro);
    new PerformanceObserver((l) => {
      for (const e of l.getEntries()) if (/^pointer(down|up)$/.test(e.name)) window.__lunghi.push(e.duration);
    }).observe({ type: "event", durationThreshold: 16 });
  });
  await p.mouse.move(da[0] - 1, da[1]);
  await p.mouse.move(da[0], da[1]);
  await p.mouse.down();
  for (let s = 1; s <= passi; s++) await p.mouse.move(da[0] + ((a[0] - da[0]) * s) / passi, da[1] + ((a[1] - da[1]) * s) / passi);
  await p.mouse.up();
  await p.evaluate(() => new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok))));
  await Attendi(500); // the browser reports its measures after their frames
  const { quadri, lunghi } = await p.evaluate(() => {
    window.__basta = true;
    return { quadri: window.__quadri, lunghi: window.__lunghi };
  });
  const dopo = await comune.Tessere(p);
  await p.close();
  if (!dopo[k] || Math.hypot(dopo[k][0] - a[0], dopo[k][1] - a[1]) > 2) throw new Error("the tile did not move to its place");
  if (quadri.length < passi / 2) throw new Error("too few frames while dragging: " + quadri.length);
  return Math.max(...quadri, ...lunghi);
}

// The figures at the machine's own speed: the first paint and the start screen against the empty
// page, and one drag step's drawing.
async function Veloce(browser, mare, vuota, prova) {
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
  // In Chromium, the browser's own trace of the steps as well: every task of the page's main
  // thread (input events, their handlers, the frames' scripts, style, layout and paint), and of
  // all its threads (the compositor and the raster workers too).
  const traccia = !process.env.MQ_FIREFOX;
  if (traccia) await p.tracing.start({ categories: ["toplevel", "devtools.timeline", "disabled-by-default-devtools.timeline"] });
  const passi = 200;
  // Towards the middle of the window, so that every step stays inside it (a tile may stand at
  // any edge; Firefox refuses a pointer moved outside the window).
  const verso = [da[0] > 512 ? -1 : 1, da[1] > 384 ? -1 : 1];
  for (let k = 1; k <= passi; k++) {
    await p.mouse.move(da[0] + verso[0] * (k % 100) * 2, da[1] + verso[1] * (k % 50));
    await p.evaluate(() => new Promise((ok) => requestAnimationFrame(() => ok())));
  }
  const tracciato = traccia ? JSON.parse(Buffer.from(await p.tracing.stop()).toString()) : null;
  const perPasso = (await p.evaluate(() => window.__disegno)) / passi;
  await p.mouse.up();
  Riga("One drag step: the frame's drawing, against a 60 Hz frame",
    (perPasso / (1000 / 60)).toFixed(3) + " (" + perPasso.toFixed(2) + " ms)");
  if (tracciato) {
    const eventi = tracciato.traceEvents || tracciato;
    // The page's renderer: the process whose main thread dispatched the pointer moves.
    const nomi = new Map(eventi.filter((e) => e.name === "thread_name").map((e) => [e.pid + ":" + e.tid, e.args.name]));
    const mosse = eventi.filter((e) => e.name === "EventDispatch" && e.args && e.args.data &&
      (e.args.data.type === "mousemove" || e.args.data.type === "pointermove"));
    if (mosse.length < passi) throw new Error("the trace holds " + mosse.length + " pointer moves for " + passi + " steps");
    const renderer = mosse[0].pid;
    // The page's work for the steps on its main thread: the pointer moves' dispatch (the handlers
    // included) and the frames (their scripts, style, layout, paint and commit), not the harness's
    // own calls; on the other threads (the compositor, the raster workers), every task.
    const principale = (e) => nomi.get(e.pid + ":" + e.tid) === "CrRendererMain";
    const altri = eventi.filter((e) => e.pid === renderer && e.ph === "X" && !principale(e) && e.name === "RunTask");
    const somma = (v) => v.reduce((a, e) => a + (e.dur || 0), 0) / 1000;
    // A frame's rendering (its animation-frame callbacks, style, layout, paint, commit) is a span
    // from its begin to its end.
    let resa = 0, inizio = null;
    for (const e of eventi.filter((e) => e.pid === renderer && e.name === "AnimationFrame::Render").sort((a, b) => a.ts - b.ts)) {
      if (e.ph === "b") inizio = e.ts;
      else if (e.ph === "e" && inizio !== null) resa += e.ts - inizio, inizio = null;
    }
    // The frames the steps made: each committed to the compositor (the canvas is a layer of its own).
    const quadri = eventi.filter((e) => e.pid === renderer && e.name === "Commit").length;
    if (quadri < passi / 2) throw new Error("the trace holds " + quadri + " frames for " + passi + " steps");
    const m = (somma(mosse) + resa / 1000) / passi, t = m + somma(altri) / passi;
    Riga("One drag step in the browser's trace: input, frame, layout and paint (with other threads), against 60 Hz",
      (m / (1000 / 60)).toFixed(3) + " (" + m.toFixed(2) + " ms; all threads " + (t / (1000 / 60)).toFixed(3) + ", " + t.toFixed(2) + " ms)");
  }
}

(async () => {
  const lavoro = fs.mkdtempSync(path.join(os.tmpdir(), "mq-bench-pagina-"));
  let browser = await comune.Browser(lavoro), gabbia = null;
  try {
    console.log("In " + (await browser.version()));
    // Size, for the sample photo.
    const foto = path.join(__dirname, "..", "samples", "Mare.jpg");
    const mare = path.join(lavoro, "Mare.html");
    execFileSync(wizard, ["--crea", foto, mare, "--web"]);
    // The picture the page carries is the one the wizard stored in it (fitted, up to 1080 by 1080),
    // not the photo: its bytes, from its base64 in the page's data.
    const dimensione = fs.statSync(mare).size;
    const immagine = Buffer.from(/"figura":"data:[^,]*,([^"]*)"/.exec(fs.readFileSync(mare, "latin1"))[1], "base64").length;
    const budget = 400 * 1024 + (4 / 3) * immagine;
    Riga("Page for the sample photo (its picture " + immagine + " B), against 400 KB + 4/3 of the picture",
      (dimensione / budget).toFixed(2) + " (" + dimensione + " B)");

    const vuota = path.join(lavoro, "vuota.html");
    fs.writeFileSync(vuota, "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Vuota</title></head><body>.</body></html>");
    const bmp = path.join(lavoro, "Prova.bmp"), prova = path.join(lavoro, "Prova.html");
    fs.writeFileSync(bmp, comune.Bmp(500, 420));
    execFileSync(wizard, ["--crea", bmp, prova, "--web", "--originale"]);
    if (!soloLenta) await Veloce(browser, mare, vuota, prova);

    // The same browser held to a quarter of a core.
    await browser.close();
    browser = null;
    gabbia = Gabbia(lavoro, comune.kFirefox || comune.kChromium);
    if (!gabbia) {
      Riga("Held to a quarter of a core", "not measured: this machine gives no control group of the processor");
      return;
    }
    browser = await comune.Browser(lavoro, gabbia.avvio);
    if (gabbia.Processi() < 2) throw new Error("the browser's processes are not in the control group");
    const frenate = gabbia.Frenate();
    const lenti = [], lentiVuota = [], rapportiLenti = [];
    await PrimoDisegno(browser, "file://" + mare, true);
    for (let i = 0; i < giri; i++) {
      const v = await PrimoDisegno(browser, "file://" + vuota, false);
      const m = await PrimoDisegno(browser, "file://" + mare, true);
      lenti.push(m);
      lentiVuota.push(v);
      rapportiLenti.push(m / v);
    }
    Riga("A quarter of a core: first paint (the title), against an empty page",
      Rapporti(rapportiLenti) + " (medians " + Mediana(lenti).toFixed(0) + " ms against " + Mediana(lentiVuota).toFixed(0) + " ms)");
    const fotogrammi = [];
    for (let i = 0; i < Math.max(3, Math.ceil(giri / 4)); i++) fotogrammi.push(await FotogrammaPiuLento(browser, prova));
    if (gabbia.Frenate() === frenate) throw new Error("the browser never met its limit: it was not held");
    const f = [...fotogrammi].sort((a, b) => a - b);
    Riga("A quarter of a core: slowest frame, picking up and dragging a tile (" + f.length + " drags)",
      f[0].toFixed(0) + " / " + Mediana(f).toFixed(0) + " / " + f[f.length - 1].toFixed(0) + " ms (goal: under 50 ms)");
  } finally {
    if (browser) await browser.close();
    if (gabbia) await gabbia.Chiudi();
    fs.rmSync(lavoro, { recursive: true, force: true });
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});

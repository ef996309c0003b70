// The web page's own script. It draws the game on one canvas, routes pointer and key input to
// the rules, plays the sounds and keeps the records in the browser's storage; it decides nothing
// about the game. The rules are player/core's, compiled to WebAssembly and called through the C
// interface of Legame.h (CreaRegole is emscripten's loader, MQ the page's data: the stored picture,
// the stage's layout as the rules gave it when the page was built, the title's size and baseline as
// the first frame draws it, the artwork, the texture, the version, and compressed, the compiled
// rules and the sounds).
//
// The game is laid out on a stage of 800 by 600 pixels, shown whole in the window: at its own
// size where the window is large enough, scaled down where it is not (phones). The stage's
// pixels are the player window's pixels, so every place and size below is the player's.
(function () {
  "use strict";

  const kFont = 'Arial, Helvetica, "Liberation Sans", "DejaVu Sans", sans-serif';
  const kChiaveRecord = "Mosaiquarium.sco/Immagine/"; // + the level: one entry each, shared by every puzzle
  const palco = document.getElementById("palco");
  const ctx = palco.getContext("2d");
  const campoNome = document.getElementById("nome");
  let anteprima = document.getElementById("anteprima"); // the first frame, in the page's markup

  let R = null; // the compiled rules
  const D = MQ.disposizione; // the stage's layout, from the rules
  const figure = {}; // artwork by name
  let trama = null; // the background texture as a pattern
  const tavolaFoto = Tela(360, 360); // the board with the stored picture
  const tavolaGioco = Tela(360, 360); // the board with the level's guide, during a game
  let pannelloStart = null, pannelloDisplay = null;

  // The game window's state as shown.
  const G = {
    stato: "carica", // "carica": the rules are loading; "avvio": the start screen; "gioco": a game; "chiuso": after "Esci"
    modale: null, // the message window, the about box or a warning, over everything
    livello: -1, // the level button pressed last, -1 before any
    senzaTempo: false, // chkTimer pressed
    tessere: [], // index i - 1: {x, y, visibile, fissata, figura}
    ordine: [], // tile indices from the bottom to the top
    presa: null, // the held tile: {i, presaX, presaY, origineX, origineY, id}
    cornice: [],
    tick: { etichetta: "00:00", barra: 0, colore: [0, 255, 0] },
    record: "",
    timer: 0,
    premuto: null, // the control under a press that has not been released
    scala: 1, ox: 0, oy: 0, // where the stage stands in the window, in CSS pixels
  };

  // ---- Small helpers.

  function Tela(w, h) {
    const c = document.createElement("canvas");
    c.width = w;
    c.height = h;
    return c;
  }

  // The bytes of a compressed part of the page's data (base64 of gzip), decoded and inflated by the
  // browser itself.
  async function Gonfia(b64) {
    const compresso = Uint8Array.fromBase64 ? new Blob([Uint8Array.fromBase64(b64)])
      : await (await fetch("data:application/octet-stream;base64," + b64)).blob();
    return new Response(compresso.stream().pipeThrough(new DecompressionStream("gzip"))).arrayBuffer();
  }

  function Figura(src) {
    return new Promise((ok, ko) => {
      const im = new Image();
      im.onload = () => ok(im);
      im.onerror = () => ko(new Error("figura"));
      im.src = src;
    });
  }

  // A picture of the artwork, decoded away from the page's thread where the browser can.
  function Disegno(tipo, b64) {
    if (!window.createImageBitmap || !Uint8Array.fromBase64) return Figura("data:" + tipo + ";base64," + b64);
    return createImageBitmap(new Blob([Uint8Array.fromBase64(b64)], { type: tipo }));
  }

  const Rgb = (c) => "rgb(" + c[0] + "," + c[1] + "," + c[2] + ")";
  const Grigio = (v) => Rgb([v, v, v]);

  // The rules' answers: a JSON text, or a number.
  const J = (f, tipi, argomenti) => JSON.parse(R.ccall(f, "string", tipi || [], argomenti || []));
  const N = (f, tipi, argomenti) => R.ccall(f, "number", tipi || [], argomenti || []);
  // One of the page's texts, written in Italian, in the language chosen (as written until the
  // rules are loaded).
  const T = (testo) => (R ? R.ccall("mq_testo", "string", ["string"], [testo]) : testo);

  // Pixels into and out of the rules' memory.
  function InMemoria(tela) {
    const dati = tela.getContext("2d").getImageData(0, 0, tela.width, tela.height).data;
    const p = N("mq_memoria", ["number"], [dati.length]);
    R.HEAPU8.set(dati, p);
    return p;
  }
  function DaMemoria(p, w, h, tela) {
    const im = new ImageData(new Uint8ClampedArray(R.HEAPU8.buffer, p, w * h * 4).slice(), w, h);
    tela.getContext("2d").putImageData(im, 0, 0);
    return tela;
  }

  // A raised panel as the rules draw it, on a canvas of its own.
  const Pannello = ([w, h], grigio, anelli) =>
    DaMemoria(N("mq_pannello", ["number", "number", "number", "number"], [w, h, grigio, anelli]), w, h, Tela(w, h));

  // ---- Sounds: decoded once, played by id; a new sound cuts off the one playing. Browsers start
  // sound only after a gesture of the user, so the player is made at the first one. They are
  // decoded just after the start screen is up; a sound asked for before that is played as soon as
  // they are (only the latest one, as it would have cut off the others).
  const suoni = {};
  let audio = null, sorgente = null, suoniPronti = false, suonoAtteso = null;

  async function DecodificaSuoni() {
    try {
      const Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
      if (!Offline) return;
      const decodifica = new Offline(1, 1, 44100);
      const b = await Gonfia(MQ.suoni.dati);
      await Promise.all(Object.entries(MQ.suoni.indice).map(([id, [da, lunghezza]]) =>
        decodifica.decodeAudioData(b.slice(da, da + lunghezza)).then((s) => { suoni[id] = s; }, () => {})));
    } finally {
      suoniPronti = true;
      if (suonoAtteso !== null) Suona(suonoAtteso);
    }
  }

  function PrimoGesto() {
    try {
      if (!audio) audio = new (window.AudioContext || window.webkitAudioContext)();
      else if (audio.state === "suspended") audio.resume();
    } catch (e) {
      audio = null; // no sound here: the game goes on silent
    }
  }

  function Suona(id) {
    suonoAtteso = suoniPronti ? null : id;
    if (!audio || !suoni[id]) return;
    if (sorgente) try { sorgente.stop(); } catch (e) { /* already over */ }
    sorgente = audio.createBufferSource();
    sorgente.buffer = suoni[id];
    sorgente.connect(audio.destination);
    sorgente.start();
  }

  // ---- Records: the level's entry as the rules store it, under a key of its own.

  // The storage is shared by every page of the browser and anyone may write it. An entry is a
  // name of 10 characters and a time: a longer value is not one and does not reach the rules
  // (their calls copy a string onto their small stack); the rules take any other value that is
  // not an entry for no record, so the next record replaces it.
  const kMassimaVoce = 64;
  function LeggiRecord() {
    for (let l = 0; l < 3; l++) {
      let voce = null;
      try { voce = localStorage.getItem(kChiaveRecord + l); } catch (e) { /* no storage: no record */ }
      if (typeof voce !== "string" || voce.length > kMassimaVoce) voce = "0";
      R.ccall("mq_voce_record", null, ["number", "string"], [l, voce]);
    }
  }

  function SalvaRecord(livello, voce) {
    try {
      localStorage.setItem(kChiaveRecord + livello, voce);
    } catch (e) {
      Avviso(T("Impossibile registrare il risultato\nErrore n\u00b0  ") + (e.code || 0) + "  (" + (e.message || e.name) + ")");
    }
    LeggiRecord();
  }

  // ---- The controls of the start panel and the game panel.

  let bottoni = [];

  function CreaBottoni() {
    const s = D.start, d = D.display;
    const b = (id, x, y, w, h, testo, figura, suggerimento, extra) =>
      Object.assign({ id, x, y, w, h, testo, figura, suggerimento, pannello: "start", colore: "#000",
        grassetto: false, dimensione: 12 }, extra || {});
    const livelli = [[T("&Facile"), "faccia-facile", "rgb(0,128,0)"], [T("&Medio"), "faccia-medio", "rgb(255,255,0)"],
      [T("&Difficile"), "faccia-difficile", "rgb(255,0,0)"]];
    const xs = [7, 71, 134];
    bottoni = livelli.map(([t, f, c], i) =>
      b("livello" + i, s[0] + xs[i], s[1] + 7, 54, 53, t, f, T("Livello di difficolt\u00e0"), { colore: c, livello: i }));
    bottoni.push(
      b("gioca", s[0] + 195, s[1] + 7, 80, 53, T("&Gioca!"), "tessere", T("Visualizza il puzzle"), { grassetto: true, dimensione: 13 }),
      b("timer", s[0] + 282, s[1] + 8, 54, 53, T("&Timer"), "cronometro", T("Abilita o disabilita la temporizzazione")),
      b("info", s[0] + 345, s[1] + 8, 54, 53, "&?", "info", T("Informazioni")),
      b("esci", s[0] + 408, s[1] + 8, 54, 53, T("&Esci"), "esci", T("Chiude il programma")),
      b("nuovo", d[0] + 220, d[1] + 6, 42, 42, "", "nuovo", T("Nuovo gioco"), { pannello: "display" }));
  }

  const Visibile = (b) => (b.pannello === "start" ? G.stato === "avvio" : G.stato === "gioco");
  const Attivo = (b) => b.id !== "gioca" || G.livello >= 0;
  const Premuto = (b) =>
    (b.livello !== undefined && G.livello === b.livello) || (b.id === "timer" && G.senzaTempo) ||
    (G.premuto && G.premuto.bottone === b && G.premuto.dentro);

  function Clic(b) {
    if (b.livello !== undefined) optLevel_Click(b.livello);
    else if (b.id === "gioca") cmdStart_Click();
    else if (b.id === "timer") chkTimer_Click();
    else if (b.id === "info") cmdInfo_Click();
    else if (b.id === "esci") cmdEsci_Click();
    else if (b.id === "nuovo") cmdBack_Click();
  }

  // ---- Game flow: the rules decide, the page shows.

  function Esegui(e) {
    if (e.tick) G.tick = e.tick;
    if (e.finita) FermaTimer();
    for (const s of e.suoni) Suona(s);
    Ridisegna();
    if (!e.finita) return;
    G.cornice = J("mq_cornice", ["number"], [0]);
    if (!e.messaggio) return TornaInizio();
    MostraMessaggio(e.messaggio, (nome) => {
      const r = J("mq_registra_record", ["string"], [nome.slice(0, kMassimaVoce)]);
      if (r.voce !== null) SalvaRecord(e.livello, r.voce);
      TornaInizio();
    });
  }

  function optLevel_Click(i) {
    G.livello = i;
    Esegui(J("mq_scegli_livello", ["number"], [i]));
  }

  function chkTimer_Click() {
    G.senzaTempo = !G.senzaTempo;
    Esegui(J("mq_commuta_timer"));
  }

  function cmdStart_Click() {
    if (G.stato !== "avvio" || G.livello < 0) return;
    TagliaImmagine(); // before the guide changes the board
    LeggiRecord();
    const inizio = J("mq_inizia", ["number", "number"], [G.senzaTempo ? 1 : 0, performance.now()]);
    G.stato = "gioco";
    G.tick = { etichetta: "", barra: 0, colore: [0, 255, 0] };
    G.cornice = J("mq_cornice", ["number"], [1]);
    Esegui(inizio);
    MostraGuida();
    for (const t of G.tessere) t.visibile = true;
    G.record = J("mq_mostra_record");
    G.timer = setInterval(Timer1_Timer, D.intervallo);
    Ridisegna();
  }

  function Timer1_Timer() {
    if (G.timer) Esegui(J("mq_timer", ["number"], [performance.now()]));
  }

  function FermaTimer() {
    clearInterval(G.timer);
    G.timer = 0;
  }

  function cmdBack_Click() { Esegui(J("mq_abbandona")); }

  function cmdInfo_Click() {
    Esegui(J("mq_info"));
    G.modale = { tipo: "info" };
    Ridisegna();
  }

  function cmdEsci_Click() {
    FermaTimer();
    if (sorgente) try { sorgente.stop(); } catch (e) { /* already over */ }
    G.stato = "chiuso";
    G.modale = null;
    G.presa = null;
    NascondiNome();
    Ridisegna();
    window.close(); // only a page opened by a script can close itself; this one then says so
  }

  function TagliaImmagine() {
    InMemoria(tavolaFoto);
    const p = N("mq_taglia");
    const lato = D.cornice, n = lato * lato * 4;
    G.tessere.forEach((t, i) => {
      if (!t.figura) t.figura = Tela(lato, lato);
      DaMemoria(p + i * n, lato, lato, t.figura);
    });
  }

  function MostraGuida() {
    InMemoria(tavolaFoto);
    R.ccall("mq_guida", null, ["number"], [G.livello]);
    DaMemoria(N("mq_memoria", ["number"], [0]), 360, 360, tavolaGioco);
  }

  function MescolaTessere() {
    J("mq_mescola").forEach(([x, y], i) => { G.tessere[i].x = x; G.tessere[i].y = y; });
  }

  function TornaInizio() {
    G.stato = "avvio";
    G.presa = null;
    for (const t of G.tessere) {
      t.visibile = false;
      t.fissata = false;
    }
    MescolaTessere();
    Ridisegna();
  }

  // ---- Dragging and snapping.

  function TesseraSotto(x, y) {
    for (let k = G.ordine.length - 1; k >= 0; k--) {
      const i = G.ordine[k], t = G.tessere[i - 1];
      if (t.visibile && !t.fissata && N("mq_contiene", ["number", "number", "number"], [i, x - t.x, y - t.y])) return i;
    }
    return 0;
  }

  function picTessera_MouseDown(i, x, y, id) {
    if (G.stato !== "gioco") return;
    const t = G.tessere[i - 1];
    G.presa = { i, presaX: x - t.x, presaY: y - t.y, origineX: t.x, origineY: t.y, id };
    G.ordine.splice(G.ordine.indexOf(i), 1);
    G.ordine.push(i); // on top of all other tiles
    Esegui(J("mq_presa"));
  }

  function picTessera_MouseMove(x, y) {
    const t = G.tessere[G.presa.i - 1], lato = D.latoTessera;
    Ridisegna(t.x, t.y, lato, lato);
    t.x = x - G.presa.presaX;
    t.y = y - G.presa.presaY;
    Ridisegna(t.x, t.y, lato, lato);
  }

  function picTessera_MouseUp() {
    const p = G.presa, t = G.tessere[p.i - 1];
    G.presa = null;
    LeggiRecord();
    const e = J("mq_rilascio", ["number", "number", "number"], [p.i, t.x, t.y]);
    if (e.rimessa) {
      t.x = p.origineX;
      t.y = p.origineY;
    }
    if (e.fissata) {
      [t.x, t.y] = e.casa;
      t.fissata = true;
    }
    Esegui(e);
  }

  // ---- Modal windows: the end-of-game message, the about box, a warning.

  function MostraMessaggio(tipo, poi) {
    G.modale = { tipo: "messaggio", m: J("mq_messaggio", ["number"], [tipo]), poi };
    if (G.modale.m.richiesta) {
      campoNome.value = "";
      campoNome.classList.add("visibile");
      PosizionaNome();
      campoNome.focus();
    }
    Ridisegna();
  }

  function NascondiNome() {
    campoNome.classList.remove("visibile");
    campoNome.blur();
  }

  function ChiudiModale() {
    const m = G.modale;
    if (!m) return;
    G.modale = null;
    const nome = campoNome.value;
    NascondiNome();
    campoNome.value = "";
    Ridisegna();
    if (m.poi) m.poi(nome);
  }

  function Avviso(testo, poi) {
    G.modale = { tipo: "avviso", testo, poi };
    Ridisegna();
  }

  // The places of the modal windows on the stage (their own pixels as the player's windows have them).
  function Riquadro() {
    const m = G.modale;
    if (!m) return null;
    if (m.tipo === "messaggio") return { x: (D.palco[0] - 380) / 2, y: (D.palco[1] - 200) / 2, w: 380, h: 200, titolo: 0 };
    if (m.tipo === "info") return { x: (D.palco[0] - 302) / 2, y: (D.palco[1] - 348 - 20) / 2, w: 302, h: 348, titolo: 20 };
    ctx.font = "14px " + kFont;
    const righe = m.testo.split("\n");
    const w = Math.max(...righe.map((r) => ctx.measureText(r).width)) + 76;
    const h = Math.max(40, righe.length * 17) + 62;
    return { x: Math.round((D.palco[0] - w) / 2), y: Math.round((D.palco[1] - h) / 2), w: Math.ceil(w), h, titolo: 20 };
  }

  // The controls of a modal window, in the window's own pixels: [x, y, w, h, what].
  function ControlliModale() {
    const m = G.modale;
    if (m.tipo === "messaggio") return [[144, 168, 81, 25, "chiudi"]];
    if (m.tipo === "info") return [[112, 321, 78, 22, "chiudi"], [96, 171, 134, 15, "mail0"], [96, 189, 134, 15, "mail1"], [96, 216, 147, 26, "sito"]];
    const r = Riquadro();
    return [[(r.w - 90) / 2, r.h - 12 - 26 - r.titolo, 90, 26, "chiudi"]];
  }

  const kSito = "https://www.example.org/mosaiquarium";
  const kMail = ["mailto:autore1@example.org", "mailto:autore2@example.org"];

  function AzioneModale(cosa) {
    if (cosa === "sito") window.open(kSito, "_blank", "noopener");
    if (cosa === "mail0" || cosa === "mail1") location.href = kMail[cosa === "mail0" ? 0 : 1];
    ChiudiModale();
  }

  // ---- Drawing: at the next frame, everything again, or only the rectangle a moving tile
  // left and entered (Ridisegna with a rectangle of the stage), clipped to it.

  let richiesto = false, sporco = null; // null, true (all) or [x0, y0, x1, y1]
  function Ridisegna(x, y, w, h) {
    if (x === undefined) sporco = true;
    else if (sporco === null) sporco = [x - 2, y - 2, x + w + 2, y + h + 2];
    else if (sporco !== true)
      sporco = [Math.min(sporco[0], x - 2), Math.min(sporco[1], y - 2), Math.max(sporco[2], x + w + 2), Math.max(sporco[3], y + h + 2)];
    if (richiesto) return;
    richiesto = true;
    requestAnimationFrame(Disegna);
  }

  function Dimensiona() {
    const dpr = window.devicePixelRatio || 1;
    const W = window.innerWidth, H = window.innerHeight;
    palco.width = Math.round(W * dpr);
    palco.height = Math.round(H * dpr);
    G.scala = Math.min(1, W / D.palco[0], H / D.palco[1]);
    G.ox = Math.round((W - D.palco[0] * G.scala) / 2);
    G.oy = Math.round((H - D.palco[1] * G.scala) / 2);
    PosizionaNome();
    Ridisegna();
  }

  function Disegna() {
    const zona = sporco;
    richiesto = false;
    sporco = null;
    if (G.stato === "carica") return; // the first frame stays the page's own markup
    const dpr = window.devicePixelRatio || 1, s = G.scala;
    ctx.save();
    ctx.setTransform(dpr * s, 0, 0, dpr * s, dpr * G.ox, dpr * G.oy);
    if (zona !== true) {
      ctx.beginPath();
      ctx.rect(zona[0], zona[1], zona[2] - zona[0], zona[3] - zona[1]);
      ctx.clip();
    }
    DisegnaPalco();
    ctx.restore();
    if (anteprima) {
      anteprima.remove(); // the canvas now covers it
      anteprima = null;
    }
  }

  function DisegnaPalco() {
    const dpr = window.devicePixelRatio || 1, s = G.scala;
    ctx.imageSmoothingEnabled = s * dpr < 1;
    // The texture, tiled from the stage's corner over the whole window.
    ctx.fillStyle = trama || Rgb(D.grigioFinestra);
    ctx.fillRect(-G.ox / s - 1, -G.oy / s - 1, palco.width / dpr / s + 2, palco.height / dpr / s + 2);
    if (G.stato === "chiuso") return DisegnaChiuso();
    for (const [x, y, w, h, r, g, b] of G.cornice) {
      ctx.fillStyle = Rgb([r, g, b]);
      ctx.fillRect(x, y, w, h);
    }
    if (G.stato === "avvio") {
      ctx.drawImage(pannelloStart, D.start[0], D.start[1]);
    } else {
      DisegnaBarraTempo();
      DisegnaDisplay();
    }
    for (const b of bottoni) if (Visibile(b)) DisegnaBottone(b);
    if (G.stato === "avvio") {
      DisegnaTitolo();
      ctx.drawImage(figure.chiodo, D.chiodo[0], D.chiodo[1]);
    }
    ctx.drawImage(G.stato === "gioco" ? tavolaGioco : tavolaFoto, D.tavola[0], D.tavola[1]);
    for (const i of G.ordine) {
      const t = G.tessere[i - 1];
      if (t.visibile && t.figura) ctx.drawImage(t.figura, t.x, t.y);
    }
    if (G.modale) DisegnaModale();
  }

  // Stood on its baseline (MQ.titolo), as the first frame (the page's markup) stands it: the canvas
  // covers the markup's title exactly, whatever font the system gives both.
  function DisegnaTitolo() {
    const [tx, ty] = D.titolo, [sx, sy] = D.ombra, { dimensione, lineaBase } = MQ.titolo;
    ctx.font = "bold italic " + dimensione + "px " + kFont;
    Scrivi("Mosaiquarium", sx + D.titoloWH[0] / 2, sy + lineaBase, "rgb(64,64,64)", "center", "alphabetic");
    Scrivi("Mosaiquarium", tx + D.titoloWH[0] / 2, ty + lineaBase, "rgb(255,0,0)", "center", "alphabetic");
  }

  function Scrivi(testo, x, y, colore, allinea, linea) {
    ctx.fillStyle = colore;
    ctx.textAlign = allinea || "left";
    ctx.textBaseline = linea || "top";
    ctx.fillText(testo, x, y);
  }

  // A caption with its mnemonic: the letter after "&" underlined.
  function ScriviMnemonico(testo, cx, y, colore, dimensione) {
    const k = testo.indexOf("&");
    const pulito = testo.replace("&", "");
    const w = ctx.measureText(pulito).width;
    Scrivi(pulito, cx - w / 2, y, colore, "left");
    if (k < 0) return;
    const x0 = cx - w / 2 + ctx.measureText(pulito.slice(0, k)).width;
    const lettera = ctx.measureText(pulito[k]).width;
    ctx.fillRect(Math.round(x0), y + Math.round(dimensione * 0.95), Math.max(1, Math.round(lettera)), 1);
  }

  // The toolkit's raised and sunken boxes: lines of the grey ramp A (black) to X (white), four
  // letters a ring (bottom, right, top, left) from the outside in.
  function Cornice(x, y, w, h, anelli, riempimento) {
    if (riempimento) {
      ctx.fillStyle = riempimento;
      ctx.fillRect(x, y, w, h);
    }
    const g = (c) => Grigio(Math.round(((c.charCodeAt(0) - 65) * 255) / 23));
    for (let k = 0; k < anelli.length; k += 4, x++, y++, w -= 2, h -= 2) {
      ctx.fillStyle = g(anelli[k]);
      ctx.fillRect(x, y + h - 1, w, 1);
      ctx.fillStyle = g(anelli[k + 1]);
      ctx.fillRect(x + w - 1, y, 1, h);
      ctx.fillStyle = g(anelli[k + 2]);
      ctx.fillRect(x, y, w - 1, 1);
      ctx.fillStyle = g(anelli[k + 3]);
      ctx.fillRect(x, y, 1, h - 1);
    }
  }
  const kSu = "AAWWMMTT", kGiu = "WWMMPPAA";

  function DisegnaBottone(b) {
    const attivo = Attivo(b);
    Cornice(b.x, b.y, b.w, b.h, Premuto(b) ? kGiu : kSu, Rgb(D.grigioFinestra));
    const nome = b.id === "timer" && G.senzaTempo ? "cronometro-barrato" : b.figura;
    const f = figure[nome];
    const alto = b.testo ? 32 + 15 : 32;
    const y0 = b.y + Math.round((b.h - alto) / 2);
    ctx.globalAlpha = attivo ? 1 : 0.4;
    if (f) ctx.drawImage(f, b.x + Math.round((b.w - f.width) / 2), y0);
    ctx.globalAlpha = 1;
    if (!b.testo) return;
    const grassetto = b.grassetto || (b.livello !== undefined && G.livello === b.livello);
    ctx.font = (grassetto ? "bold " : "") + b.dimensione + "px " + kFont;
    ScriviMnemonico(b.testo, b.x + b.w / 2, y0 + 33, attivo ? b.colore : "rgb(146,146,146)", b.dimensione);
  }

  function DisegnaBarraTempo() {
    const [x, y] = D.progress, [w, h] = D.progressWH;
    ctx.fillStyle = "#fff";
    ctx.fillRect(x, y, w, h);
    ctx.fillStyle = "#000";
    ctx.strokeStyle = "#000";
    ctx.lineWidth = 1;
    ctx.strokeRect(x + 0.5, y + 0.5, w - 1, h - 1);
    if (G.tick.barra > 0) {
      ctx.fillStyle = Rgb(G.tick.colore);
      ctx.fillRect(x + 1, y + 1, Math.min(G.tick.barra, w - 2), h - 2);
    }
    ctx.font = "bold 13px " + kFont;
    Scrivi(G.tick.etichetta, x + D.timerX + D.timerWH[0] / 2, y + 2, "#000", "center");
  }

  function DisegnaDisplay() {
    const [x, y] = D.display;
    pannelloDisplay = pannelloDisplay || Pannello(D.displayWH, 160, 6); // made at the first game's drawing
    ctx.drawImage(pannelloDisplay, x, y);
    ctx.drawImage(figure.laureato, x + 8, y + 10);
    ctx.font = "bold 12px " + kFont;
    Scrivi(T("Record"), x + 56 + 113 / 2, y + 4, "rgb(64,64,64)", "center");
    ctx.fillStyle = "rgb(224,224,224)";
    ctx.fillRect(x + 56, y + 18, 113, 29);
    ctx.strokeStyle = "#000";
    ctx.strokeRect(x + 56.5, y + 18.5, 112, 28);
    ctx.font = "11px " + kFont;
    G.record.split("\n").forEach((r, k) => Scrivi(r, x + 56 + 113 / 2, y + 20 + 13 * k, "#000", "center"));
  }

  function DisegnaChiuso() {
    DisegnaTitolo();
    ctx.font = "bold 19px " + kFont;
    Scrivi(T("Il gioco \u00e8 chiuso: ricarica la pagina per giocare ancora."), D.palco[0] / 2, 290, "#fff", "center");
  }

  // The lines of a text wrapped to a width, and the largest size from `dimensione` down to 8
  // at which they fit the height (as the player fits its labels).
  function Adatta(testo, stile, dimensione, w, h) {
    for (let d = dimensione; ; d--) {
      ctx.font = stile + d + "px " + kFont;
      const righe = [];
      for (const paragrafo of testo.split("\n")) {
        let riga = "";
        for (const parola of paragrafo.split(" ")) {
          const prova = riga ? riga + " " + parola : parola;
          if (riga && ctx.measureText(prova).width > w - 2) {
            righe.push(riga);
            riga = parola;
          } else {
            riga = prova;
          }
        }
        righe.push(riga);
      }
      const alto = Math.ceil(d * 1.15);
      if (righe.length * alto <= h || d <= 8) return { righe, alto };
    }
  }

  function ScriviAdattato(testo, x, y, w, h, stile, dimensione, colore, allinea) {
    const { righe, alto } = Adatta(testo, stile, dimensione, w, h);
    righe.forEach((r, k) => Scrivi(r, allinea === "left" ? x : x + w / 2, y + k * alto, colore, allinea || "center"));
  }

  function DisegnaModale() {
    const r = Riquadro(), m = G.modale;
    if (r.titolo) {
      Cornice(r.x - 1, r.y - 1, r.w + 2, r.h + r.titolo + 2, "AAWW", Rgb(D.grigioFinestra));
      ctx.fillStyle = "rgb(0,0,128)";
      ctx.fillRect(r.x + 1, r.y + 1, r.w - 2, r.titolo - 2);
      ctx.font = "bold 12px " + kFont;
      Scrivi(m.tipo === "info" ? T("Informazioni su..........") : "Mosaiquarium", r.x + 6, r.y + 4, "#fff");
    }
    ctx.save();
    ctx.translate(r.x, r.y + r.titolo);
    if (m.tipo === "messaggio") DisegnaMessaggio(m.m);
    else if (m.tipo === "info") DisegnaInfo();
    else DisegnaAvviso(m.testo, r);
    ctx.restore();
  }

  function BottoneModale(x, y, w, h, testo, colore) {
    const premuto = G.premuto && G.premuto.modale && G.premuto.x === x && G.premuto.dentro;
    Cornice(x, y, w, h, premuto ? kGiu : kSu, colore);
    ctx.font = "12px " + kFont;
    ScriviMnemonico(testo, x + w / 2, y + Math.round((h - 14) / 2), "#000", 12);
  }

  function DisegnaMessaggio(m) {
    Cornice(0, 0, 380, 200, kSu, "rgb(255,0,0)");
    ctx.font = "bold 16px " + kFont;
    Scrivi("Mosaiquarium", 9, 10, "#000");
    Scrivi("Mosaiquarium", 8, 8, "rgb(255,255,0)");
    const facce = ["smile-lingua", "smile-ride", "smile-sorride"];
    if (m.faccia >= 0) ctx.drawImage(figure[facce[m.faccia]], 168, 8);
    ScriviAdattato(m.testo, 15, 48, 353, 81, "bold ", m.dimensione, "#000");
    if (m.richiesta) {
      ctx.fillStyle = "rgb(255,128,128)";
      ctx.fillRect(8, 136, 249, 19);
      ctx.strokeStyle = "#000";
      ctx.strokeRect(8.5, 136.5, 248, 18);
      ScriviAdattato(T("Scrivi il tuo nome per registrare il record  >>>"), 8, 138, 249, 17, "italic ", 12, "#000");
    }
    BottoneModale(144, 168, 81, 25, T("&Chiudi"), "rgb(255,255,192)");
  }

  function DisegnaInfo() {
    ctx.font = "bold 19px " + kFont;
    Scrivi("Mosaiquarium", 70 + 95, 7, "#000", "center");
    ctx.drawImage(figure.icona, 28, 18);
    ctx.fillStyle = "rgb(0,0,192)";
    ctx.fillRect(77, 35, 183, 15);
    ctx.font = "bold 13px " + kFont;
    Scrivi(T("Versione ") + MQ.versione, 77 + 183 / 2, 36, "#fff", "center");
    ScriviAdattato(T("Questo puzzle \u00e8 stato creato con Mosaiquarium.\nSe vuoi creare anche tu i tuoi puzzle " +
      "personalizzati da regalare a qualche amico, scarica il programma originale dal sito internet indicato " +
      "pi\u00f9 sotto, oppure scrivi agli autori....\u00e8 tutto gratuito!"), 14, 56, 260, 71, "", 11, "#000");
    const linea = (x1, x2, y, c) => { ctx.fillStyle = Grigio(c); ctx.fillRect(x1, y, x2 - x1, 1); };
    linea(7, 287, 130, 128);
    linea(7, 287, 131, 224);
    ScriviAdattato("Copyright \u00a9 2000-2002\nAutore Uno - Autore Due", 56, 136, 205, 37, "", 12, "#000");
    ctx.drawImage(figure.busta, 51, 184);
    ["autore1@example.org", "autore2@example.org"].forEach((t, i) => {
      ctx.font = (i === 0 ? "bold " : "") + "12px " + kFont;
      const y = i === 0 ? 171 : 189, w = ctx.measureText(t).width;
      Scrivi(t, 96 + 67, y + 1, "rgb(0,0,255)", "center");
      ctx.fillRect(Math.round(96 + 67 - w / 2), y + 14, Math.round(w), 1);
    });
    ctx.drawImage(figure.logo, 96, 216);
    linea(21, 277, 248, 128);
    linea(21, 277, 249, 224);
    ScriviAdattato(T("Applicazione a 32 bit per Windows \u00ae 95/98/NT"), 42, 255, 227, 15, "", 11, "#000", "left");
    ScriviAdattato(T("Programma gratuito: usalo e regalalo liberamente."), 14, 269, 267, 15, "", 11, "#000");
    ScriviAdattato(T("Il programma \u00e8 ottimizzato per una risoluzione video di 800x600"), 40, 283, 209, 25, "", 11, "#000");
    ctx.drawImage(figure.icona, 8, 312);
    BottoneModale(112, 321, 78, 22, T("&Chiudi"), Rgb(D.grigioFinestra));
  }

  function DisegnaAvviso(testo, r) {
    ctx.fillStyle = "rgb(255,0,0)";
    ctx.beginPath();
    ctx.arc(32, 32, 20, 0, 2 * Math.PI);
    ctx.fill();
    ctx.font = "bold 24px " + kFont;
    Scrivi("X", 32, 20, "#fff", "center");
    ctx.font = "14px " + kFont;
    testo.split("\n").forEach((riga, k) => Scrivi(riga, 64, 14 + 17 * k, "#000"));
    const [x, y, w, h] = ControlliModale()[0];
    BottoneModale(x, y, w, h, "OK", Rgb(D.grigioFinestra));
  }

  // ---- Input: pointers (mouse, pen and touch alike) and keys.

  function SulPalco(e) {
    return [Math.round((e.clientX - G.ox) / G.scala), Math.round((e.clientY - G.oy) / G.scala)];
  }

  function ControlloModaleSotto(x, y) {
    const r = Riquadro();
    const mx = x - r.x, my = y - r.y - r.titolo;
    for (const c of ControlliModale())
      if (mx >= c[0] && my >= c[1] && mx < c[0] + c[2] && my < c[1] + c[3]) return { modale: true, x: c[0], cosa: c[4] };
    return null;
  }

  function BottoneSotto(x, y) {
    for (const b of bottoni)
      if (Visibile(b) && Attivo(b) && x >= b.x && y >= b.y && x < b.x + b.w && y < b.y + b.h) return b;
    return null;
  }

  const kCursori = { 100: [16, 15, "grab"], 101: [15, 17, "grabbing"], 102: [12, 1, "pointer"] };
  let cursore = "";
  function Cursore(id, suggerimento) {
    const c = id ? "url(data:image/png;base64," + MQ.figure["cursore" + id] + ") " + kCursori[id][0] + " " +
      kCursori[id][1] + ", " + kCursori[id][2] : "default";
    if (c !== cursore) palco.style.cursor = cursore = c;
    const t = suggerimento || "";
    if (palco.title !== t) palco.title = t;
  }

  function AggiornaCursore(x, y) {
    if (G.presa) return Cursore(101);
    if (G.modale) {
      const c = ControlloModaleSotto(x, y);
      return Cursore(c ? 102 : 0, c && c.cosa === "sito" ? kSito : c && c.cosa.startsWith("mail") ? "e-mail" : "");
    }
    if (G.stato === "chiuso") return Cursore(0);
    const b = BottoneSotto(x, y);
    if (b) return Cursore(102, b.suggerimento);
    Cursore(G.stato === "gioco" && TesseraSotto(x, y) ? 100 : 0);
  }

  palco.addEventListener("pointerdown", (e) => {
    PrimoGesto();
    if (G.stato === "carica" || G.presa || G.premuto) return;
    // Only the left button alone (or a finger, or a pen's tip) does anything.
    if (e.button !== 0 || (e.buttons & ~1) !== 0) return;
    e.preventDefault();
    const [x, y] = SulPalco(e);
    if (G.modale) {
      const c = ControlloModaleSotto(x, y);
      if (c) G.premuto = Object.assign(c, { dentro: true, id: e.pointerId });
    } else if (G.stato !== "chiuso") {
      const b = BottoneSotto(x, y);
      const i = b ? 0 : G.stato === "gioco" ? TesseraSotto(x, y) : 0;
      if (b) G.premuto = { bottone: b, dentro: true, id: e.pointerId };
      else if (i) picTessera_MouseDown(i, x, y, e.pointerId);
      else return;
    } else {
      return;
    }
    palco.setPointerCapture(e.pointerId);
    AggiornaCursore(x, y);
    Ridisegna();
  });

  palco.addEventListener("pointermove", (e) => {
    if (G.stato === "carica") return;
    const [x, y] = SulPalco(e);
    if (G.presa && e.pointerId === G.presa.id) {
      if (e.buttons === 1) picTessera_MouseMove(x, y);
    } else if (G.premuto && e.pointerId === G.premuto.id) {
      const dentro = G.premuto.modale ? (ControlloModaleSotto(x, y) || {}).x === G.premuto.x : BottoneSotto(x, y) === G.premuto.bottone;
      if (dentro !== G.premuto.dentro) {
        G.premuto.dentro = dentro;
        Ridisegna();
      }
    }
    AggiornaCursore(x, y);
  });

  function Rilascio(e, annullato) {
    PrimoGesto();
    if (G.stato === "carica") return;
    const [x, y] = SulPalco(e);
    if (G.presa && e.pointerId === G.presa.id) {
      if (G.stato === "gioco" && !annullato) picTessera_MouseUp();
      else G.presa = null; // the game ended while the tile was held
    } else if (G.premuto && e.pointerId === G.premuto.id) {
      const p = G.premuto;
      G.premuto = null;
      if (p.dentro && !annullato) {
        if (p.modale) AzioneModale(p.cosa);
        else Clic(p.bottone);
      }
      Ridisegna();
    }
    AggiornaCursore(x, y);
  }
  palco.addEventListener("pointerup", (e) => { if (e.button === 0) Rilascio(e, false); });
  palco.addEventListener("pointercancel", (e) => Rilascio(e, true));
  palco.addEventListener("contextmenu", (e) => e.preventDefault());

  // Alt and the underlined letter presses a control; Esc is "Esci"'s key; Enter and Esc close a
  // modal window.
  window.addEventListener("keydown", (e) => {
    PrimoGesto();
    if (G.stato === "carica") return;
    if (G.modale) {
      if (e.key === "Enter" || e.key === "Escape" || (e.altKey && e.key.toLowerCase() === "c")) {
        e.preventDefault();
        ChiudiModale();
      }
      return;
    }
    if (G.stato === "chiuso") return;
    if (e.key === "Escape") {
      e.preventDefault();
      return cmdEsci_Click();
    }
    if (!e.altKey) return;
    const lettera = e.key.toLowerCase();
    for (const b of bottoni) {
      const k = b.testo.indexOf("&");
      if (k >= 0 && b.testo[k + 1].toLowerCase() === lettera && Visibile(b) && Attivo(b)) {
        e.preventDefault();
        return Clic(b);
      }
    }
  });

  campoNome.addEventListener("keydown", (e) => {
    if (e.key === "Enter" || e.key === "Escape") {
      e.preventDefault();
      e.stopPropagation();
      ChiudiModale();
    }
  });

  // The name box stands over the message window's txtRecord (264, 136, 105 x 19).
  function PosizionaNome() {
    if (!G.modale || G.modale.tipo !== "messaggio") return;
    const r = Riquadro(), s = G.scala;
    campoNome.style.left = G.ox + (r.x + 264) * s + "px";
    campoNome.style.top = G.oy + (r.y + 136) * s + "px";
    campoNome.style.width = 105 * s + "px";
    campoNome.style.height = 19 * s + "px";
    campoNome.style.fontSize = 12 * s + "px";
  }

  window.addEventListener("resize", Dimensiona);
  window.addEventListener("storage", () => { if (R) LeggiRecord(); });

  // ---- Start-up: the rules, the artwork and the stored picture, then the start screen.

  async function Avvia() {
    const regole = Gonfia(MQ.codice).then((b) => CreaRegole({ wasmBinary: new Uint8Array(b) }));
    const sfondo = Disegno("image/jpeg", MQ.sfondo);
    const figura = Figura(MQ.figura).catch((e) => e);
    const disegni = Promise.all(Object.entries(MQ.figure).map(([n, b]) => Disegno("image/png", b).then((im) => [n, im])));
    // The board: the picture at its natural size from its corner, the board's grey where it ends.
    const t = tavolaFoto.getContext("2d");
    t.fillStyle = Rgb(D.grigioTavola);
    t.fillRect(0, 0, 360, 360);
    let artwork, texture, foto;
    [artwork, texture, foto, R] = await Promise.all([disegni, sfondo, figura, regole]);
    trama = ctx.createPattern(texture, "repeat");
    // The texts in the browser's language.
    R.ccall("mq_lingua", null, ["string"], [(navigator.language || "").slice(0, 2)]);
    campoNome.setAttribute("aria-label", T("Il tuo nome"));
    for (const [n, im] of artwork) figure[n] = im;
    const seme = new Uint32Array(1);
    crypto.getRandomValues(seme);
    R.ccall("mq_avvia", null, ["number"], [seme[0]]);
    LeggiRecord();
    CreaBottoni();
    pannelloStart = Pannello(D.startWH, 128, 4);
    for (let i = 1; i <= D.tessere; i++) {
      G.tessere.push({ x: 0, y: 0, visibile: false, fissata: false, figura: null });
      G.ordine.push(i);
    }
    MescolaTessere();
    G.cornice = J("mq_cornice", ["number"], [0]);
    G.stato = "avvio";
    if (!(foto instanceof Error)) t.drawImage(foto, 0, 0);
    Dimensiona();
    if (foto instanceof Error) return Avviso(T("Impossibile leggere l'immagine memorizzata"), () => cmdEsci_Click());
    // The sounds are needed from the first click on: decoded once the start screen is up.
    setTimeout(() => DecodificaSuoni().catch(() => {}), 0);
  }

  // The start-up waits for the first frame (the page's markup: the title) to be on screen, so that
  // nothing it does delays it.
  requestAnimationFrame(() => setTimeout(() => Avvia().catch((e) => {
    console.error(e);
    document.body.textContent = T("Mosaiquarium non pu\u00f2 partire in questo browser.");
  })));
})();

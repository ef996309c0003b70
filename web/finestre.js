// The modal windows over everything: the end-of-game message (with the box for the record's
// name), the about box and a warning; their places, their controls and their drawing.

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
  return [[(r.w - 90) / 2, r.h - 12 - 26, 90, 26, "chiudi"]];
}

const kSito = "https://www.example.org/mosaiquarium";
const kMail = ["mailto:autore1@example.org", "mailto:autore2@example.org"];

function AzioneModale(cosa) {
  if (cosa === "sito") window.open(kSito, "_blank", "noopener");
  if (cosa === "mail0" || cosa === "mail1") location.href = kMail[cosa === "mail0" ? 0 : 1];
  ChiudiModale();
}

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
  if (m.faccia >= 0) ctx.drawImage(figure[D.facce[m.faccia]], 168, 8);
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

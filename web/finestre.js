// The modal windows over everything: the end-of-game message (with the box for the record's
// name), the about box and a warning. They are elements of the page laid over the canvas, not
// drawings on it: their texts, boxes and buttons keep a readable size whatever the stage's scale,
// and they stay in the part of the window that shows (above an on-screen keyboard).

const velo = document.getElementById("velo"); // covers the canvas while a window is open
let finestra = null, primaDellaFinestra = null;

// The windows' designed sizes (the player's pixels) and the smallest text each one shows: the
// window is laid out at the designed size times a factor that keeps that text at 12 CSS px or more.
const kMinimoTesto = 12, kMargine = 8;
const kFinestre = { messaggio: [380, 200, 12], dedica: [380, 268, 12], info: [302, 348 + 20, 11], allarme: [0, 0, 12] };

// An element with a class and, optionally, a text (never markup) and children.
function Elemento(tipo, classe, testo, figli) {
  const e = document.createElement(tipo);
  if (classe) e.className = classe;
  if (testo !== undefined && testo !== null) e.textContent = testo;
  if (figli) e.append(...figli);
  return e;
}

function Immagine(nome, classe) {
  const im = Elemento("img", classe);
  im.src = "data:image/png;base64," + MQ.figure[nome];
  im.alt = "";
  return im;
}

// A button with its caption: the letter after "&" underlined (Alt and that letter press it).
function Pulsante(testo) {
  const b = Elemento("button");
  b.type = "button";
  const k = testo.indexOf("&");
  if (k < 0) b.textContent = testo;
  else b.append(testo.slice(0, k), Elemento("u", "", testo[k + 1]), testo.slice(k + 2));
  b.addEventListener("click", () => ChiudiModale());
  return b;
}

// Shows a window; `tipo` picks its size, `ruolo` is its role for assistive technology.
function ApriFinestra(tipo, ruolo, contenuto, daFocalizzare) {
  if (!finestra) primaDellaFinestra = document.activeElement;
  finestra = Elemento("div", "finestra " + tipo, null, contenuto);
  finestra.dataset.tipo = tipo;
  finestra.setAttribute("role", ruolo);
  finestra.setAttribute("aria-modal", "true");
  finestra.setAttribute("aria-labelledby", "finestra-titolo");
  finestra.style.backgroundColor = tipo === "messaggio" || tipo === "dedica" ? "" : Rgb(D.grigioFinestra);
  velo.replaceChildren(finestra);
  velo.hidden = false;
  daFocalizzare.focus({ preventScroll: true });
  PosizionaFinestra();
}

// Removes the open window (and gives the focus back to where it was).
function NascondiFinestra() {
  G.modale = null;
  if (!finestra) return;
  if (campoNome.parentNode) campoNome.remove();
  campoNome.value = "";
  velo.hidden = true;
  velo.replaceChildren();
  finestra = null;
  const prima = primaDellaFinestra;
  primaDellaFinestra = null;
  if (prima && prima !== document.body && prima.isConnected) prima.focus();
}

function MostraMessaggio(tipo, poi) {
  const m = J("mq_messaggio", ["number"], [tipo]);
  G.modale = { tipo: "messaggio", m, poi };
  const titolo = Elemento("div", "titolo", "Mosaiquarium");
  titolo.id = "finestra-titolo";
  const testata = Elemento("div", "testata", null, [titolo]);
  if (m.faccia >= 0) testata.append(Immagine(D.facce[m.faccia], "faccia"));
  const testo = Elemento("div", "testo", m.testo);
  testo.id = "finestra-testo";
  testo.style.fontSize = "calc(" + m.dimensione + " * var(--u))";
  const parti = [testata, testo];
  if (m.richiesta) {
    campoNome.value = "";
    parti.push(Elemento("div", "riga-nome", null, [
      Elemento("div", "invito", T("Scrivi il tuo nome per registrare il record  >>>")), campoNome]));
  }
  const chiudi = Pulsante(T("&Chiudi"));
  parti.push(Elemento("div", "piede", null, [chiudi]));
  ApriFinestra("messaggio", "dialog", parti, m.richiesta ? campoNome : chiudi);
  finestra.setAttribute("aria-describedby", "finestra-testo");
}

// The giver's message, in the end message's look: its texts as text (never markup), the message
// scrolling in its box when long; `poi` goes on once it is closed.
function MostraDedica(poi) {
  if (!G.dedica) return poi && poi();
  G.modale = { tipo: "dedica", poi };
  const titolo = Elemento("div", "titolo", T("Una dedica per te"));
  titolo.id = "finestra-titolo";
  const testo = Elemento("div", "testo", G.dedica.testo);
  testo.id = "finestra-testo";
  testo.dir = "auto";
  testo.tabIndex = 0; // a long message scrolls by the keys too
  const parti = [Elemento("div", "testata", null, [titolo]), testo];
  if (G.dedica.firma) {
    const firma = Elemento("div", "firma", G.dedica.firma);
    firma.dir = "auto";
    parti.push(firma);
  }
  const chiudi = Pulsante(T("&Chiudi"));
  parti.push(Elemento("div", "piede", null, [chiudi]));
  ApriFinestra("dedica", "dialog", parti, chiudi);
  finestra.setAttribute("aria-describedby", "finestra-testo");
}

function ChiudiModale() {
  const m = G.modale;
  if (!m) return;
  const nome = campoNome.value;
  NascondiFinestra();
  if (m.poi) m.poi(nome);
}

function BarraTitolo(testo) {
  const barra = Elemento("div", "barra", testo);
  barra.id = "finestra-titolo";
  return barra;
}

function Avviso(testo, poi) {
  G.modale = { tipo: "avviso", testo, poi };
  const ok = Pulsante("OK");
  const corpo = Elemento("div", "corpo", null, [Elemento("div", "segno", "X"), Elemento("div", "testo", testo)]);
  corpo.firstChild.setAttribute("aria-hidden", "true");
  corpo.lastChild.id = "finestra-testo";
  ApriFinestra("allarme", "alertdialog", [BarraTitolo("Mosaiquarium"), corpo, Elemento("div", "piede", null, [ok])], ok);
  finestra.setAttribute("aria-describedby", "finestra-testo");
}

const kSito = "https://www.example.org/mosaiquarium";
const kMail = ["autore1@example.org", "autore2@example.org"];

// A link of the about box; following it closes the box, as pressing any of its controls does.
function Collegamento(indirizzo, classe, contenuto, suggerimento) {
  const a = Elemento("a", classe, null, contenuto);
  a.href = indirizzo;
  a.title = suggerimento;
  if (indirizzo.startsWith("http")) {
    a.target = "_blank";
    a.rel = "noopener";
  }
  a.addEventListener("click", () => ChiudiModale());
  return a;
}

function MostraInfo() {
  G.modale = { tipo: "info" };
  const Riga = (testo, classe) => Elemento("div", "riga " + (classe || ""), testo);
  const linea = () => Elemento("div", "linea");
  const chiudi = Pulsante(T("&Chiudi"));
  const corpo = Elemento("div", "corpo", null, [
    Elemento("div", "testata", null, [Elemento("div", "nome", "Mosaiquarium"), Immagine("icona", "icona"),
      Elemento("div", "versione", T("Versione ") + MQ.versione)]),
    Riga(T("Questo puzzle \u00e8 stato creato con Mosaiquarium.\nSe vuoi creare anche tu i tuoi puzzle " +
      "personalizzati da regalare a qualche amico, scarica il programma originale dal sito internet indicato " +
      "pi\u00f9 sotto, oppure scrivi agli autori....\u00e8 tutto gratuito!"), "descrizione"),
    linea(),
    Riga("Copyright \u00a9 2000-2002\nAutore Uno - Autore Due", "copyright"),
    Elemento("div", "contatti", null, [Immagine("busta", "busta"), Elemento("div", "posta", null,
      kMail.map((m) => Collegamento("mailto:" + m, "", [m], "e-mail")))]),
    Collegamento(kSito, "sito", [Immagine("logo")], kSito),
    linea(),
    Riga(T("Applicazione a 32 bit per Windows \u00ae 95/98/NT"), "piccola"),
    Riga(T("Programma gratuito: usalo e regalalo liberamente."), "piccola"),
    Riga(T("Il programma \u00e8 ottimizzato per una risoluzione video di 800x600"), "piccola ottimizzato"),
    Elemento("div", "piede", null, [Immagine("icona", "icona"), chiudi]),
  ]);
  corpo.querySelector(".sito img").alt = "Mosaiquarium";
  ApriFinestra("info", "dialog", [BarraTitolo(T("Informazioni su..........")), corpo], chiudi);
}

campoNome.addEventListener("keydown", (e) => {
  if (e.key === "Enter" || e.key === "Escape") {
    e.preventDefault();
    e.stopPropagation();
    ChiudiModale();
  }
});

// The part of the window that shows: the visual viewport (smaller than the window while an
// on-screen keyboard is up, or while the page is zoomed in), in the window's CSS pixels.
function ParteVisibile() {
  const v = window.visualViewport;
  if (!v) return { x: 0, y: 0, w: window.innerWidth, h: window.innerHeight };
  return { x: v.offsetLeft, y: v.offsetTop, w: v.width, h: v.height };
}

// The factor of a window's designed size: as the stage's scale where the stage is scaled down and
// the window still fits what shows, its designed size on a stage scaled up (a window grown with a
// large screen's stage only fills it); never below readable (the window then wraps its rows, or
// scrolls its content).
function Fattore(tipo, w) {
  const [lw, lh, testo] = kFinestre[tipo], minimo = kMinimoTesto / testo;
  const entra = Math.min(lw ? (w.w - 2 * kMargine) / lw : Infinity, lh ? (w.h - 2 * kMargine) / lh : Infinity);
  return Math.max(minimo, Math.min(G.scala, 1, entra));
}

// Lays the open window out and centres it in what shows.
function PosizionaFinestra() {
  if (!finestra) return;
  const v = ParteVisibile();
  finestra.style.setProperty("--u", Fattore(finestra.dataset.tipo, v) + "px");
  finestra.style.setProperty("--largo", Math.max(0, v.w - 2 * kMargine) + "px");
  finestra.style.setProperty("--alto", Math.max(0, v.h - 2 * kMargine) + "px");
  finestra.style.left = Math.round(v.x + (v.w - finestra.offsetWidth) / 2) + "px";
  finestra.style.top = Math.round(v.y + (v.h - finestra.offsetHeight) / 2) + "px";
  // The control with the focus stays in sight where the window scrolls its content (the page
  // itself never scrolls).
  const a = document.activeElement;
  if (!a || a === finestra || !finestra.contains(a)) return;
  const r = a.getBoundingClientRect(), f = finestra.getBoundingClientRect();
  if (r.bottom > f.bottom) finestra.scrollTop += r.bottom - f.bottom + kMargine;
  else if (r.top < f.top) finestra.scrollTop -= f.top - r.top + kMargine;
}

if (window.visualViewport) {
  window.visualViewport.addEventListener("resize", PosizionaFinestra);
  window.visualViewport.addEventListener("scroll", PosizionaFinestra);
}

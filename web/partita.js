// The game's flow: the rules decide, the page shows. Dragging a tile and letting it go are asked
// of the rules the same way.

// `zona`: the stage's rectangle [x, y, w, h] that a tile's move or a tick of the timer changed, where
// the rules' answer changes nothing else: only that is drawn again (a whole stage is too long a
// frame on a slow phone).
function Esegui(e, zona) {
  if (!e.accolto) return;
  G.livello = e.livello;
  G.scelto = e.scelto;
  G.senzaTempo = e.senzaTempo;
  if (e.tick) G.tick = e.tick;
  if (e.tick) OsservaTempo();
  if (e.finita) FermaTimer();
  for (const s of e.suoni) Suona(s);
  if (zona && !e.finita && !e.passi.length) return Ridisegna(...zona);
  Ridisegna();
  Chiudi(e, 0);
}

// The steps that close an ended game, in the rules' order; the message's step goes on once it is
// closed.
function Chiudi(e, k) {
  for (; k < e.passi.length; k++) {
    if (e.passi[k] === "messaggio") Annuncia(J("mq_messaggio", ["number"], [e.messaggio]).testo);
    if (e.passi[k] === "cornice") Telaio(false);
    else if (e.passi[k] === "inizio") TornaInizio();
    else return MostraMessaggio(e.messaggio, (nome) => {
      const r = J("mq_registra_record", ["string"], [nome.slice(0, kMassimaVoce)]);
      if (r.voce !== null) SalvaRecord(e.livello, r.voce);
      // A solved puzzle (every message but the rules' 1, the time run out) shows the giver's message,
      // once the record's name is taken.
      if (e.messaggio !== 1 && G.dedica) return MostraDedica(() => Chiudi(e, k + 1));
      Chiudi(e, k + 1);
    });
  }
  Ridisegna();
}

function optLevel_Click(i) { Esegui(J("mq_scegli_livello", ["number"], [i])); }

function chkTimer_Click() { Esegui(J("mq_commuta_timer")); }

function cmdStart_Click() {
  LeggiRecord();
  const inizio = J("mq_inizia", ["number"], [performance.now()]);
  if (!inizio.accolto) return;
  TagliaImmagine(); // before the guide changes the board
  G.stato = "gioco";
  G.tick = { etichetta: "", barra: 0, colore: [0, 255, 0] };
  Telaio(true);
  Esegui(inizio);
  MostraGuida();
  for (const t of G.tessere) t.visibile = true;
  G.record = J("mq_mostra_record");
  G.timer = setInterval(Timer1_Timer, D.intervallo);
  Ridisegna();
}

function Timer1_Timer() {
  // A tick changes the time bar alone, until the game ends.
  if (G.timer) Esegui(J("mq_timer", ["number"], [performance.now()]), [...D.progress, ...D.progressWH]);
}

function FermaTimer() {
  clearInterval(G.timer);
  G.timer = 0;
}

function cmdBack_Click() { Esegui(J("mq_abbandona")); }

function cmdInfo_Click() {
  Esegui(J("mq_info"));
  MostraInfo();
}

function cmdEsci_Click() {
  FermaTimer();
  if (sorgente) try { sorgente.stop(); } catch (e) { /* already over */ }
  G.stato = "chiuso";
  NascondiFinestra();
  G.presa = null;
  Ridisegna();
  window.close(); // only a page opened by a script can close itself; this one then says so
}

function TagliaImmagine() {
  InMemoria(tavolaFoto);
  const p = N("mq_taglia", ["number"], [densita]);
  const lato = D.cornice * densita, n = lato * lato * 4;
  G.tessere.forEach((t, i) => {
    if (!t.figura) t.figura = Tela(lato, lato);
    DaMemoria(p + i * n, lato, lato, t.figura);
  });
}

function MostraGuida() {
  InMemoria(tavolaFoto);
  R.ccall("mq_guida", null, ["number", "number"], [G.livello, densita]);
  DaMemoria(N("mq_memoria", ["number"], [0]), tavolaGioco.width, tavolaGioco.height, tavolaGioco);
}

// The board's frame, raised or sunken, as the rules draw it around the stage's board.
function Telaio(incavata) {
  G.incavata = incavata;
  G.cornice = J("mq_cornice", ["number"], [incavata ? 1 : 0]);
}

const Posti = (posti) => posti.forEach(([x, y], i) => { G.tessere[i].x = x; G.tessere[i].y = y; });

function MescolaTessere() { Posti(J("mq_mescola")); }

// The window changed its shape (a phone turned): the game goes on on the other stage. A tile held
// goes back first; fixed tiles stay home on the new board, the others take their own slots there.
const Verticale = () => (D === MQ.disposizione.verticale ? 1 : 0);
function CambiaStadio() {
  if (R && G.presa) AnnullaPresa();
  G.premuto = null;
  D = MQ.disposizione[Stadio()];
  if (!R) return; // the rules are told the stage when they start
  Posti(J("mq_orienta", ["number"], [Verticale()]));
  CreaBottoni();
  pannelloStart = Pannello(D.startWH, 128, 4);
  pannelloDisplay = null; // made again at its next drawing
  Telaio(G.incavata);
}

function TornaInizio() {
  G.stato = "avvio";
  G.presa = null;
  for (const t of G.tessere) t.visibile = false;
  MescolaTessere();
  Ridisegna();
}

// Dragging and snapping.

function TesseraSotto(x, y) {
  for (let k = G.ordine.length - 1; k >= 0; k--) {
    const i = G.ordine[k], t = G.tessere[i - 1];
    // A fixed tile takes no press: what lies beneath it does.
    if (t.visibile && !N("mq_fissata", ["number"], [i]) && N("mq_contiene", ["number", "number", "number"], [i, x - t.x, y - t.y]))
      return i;
  }
  return 0;
}

// A finger hides what it touches: a tile picked up by one is held centred just above it (its
// picture's bottom this many CSS pixels above the finger), and lands where it is seen.
const kSopraDito = 16;

function picTessera_MouseDown(i, x, y, id, dito) {
  const t = G.tessere[i - 1];
  const e = J("mq_presa", ["number", "number", "number"], [i, t.x, t.y]);
  if (!e.accolto) return;
  G.presa = { i, presaX: x - t.x, presaY: y - t.y, id };
  G.ordine.splice(G.ordine.indexOf(i), 1);
  G.ordine.push(i); // on top of all other tiles
  Esegui(e, [t.x, t.y, D.latoTessera, D.latoTessera]);
  if (dito) {
    G.presa.presaX = D.cornice / 2;
    G.presa.presaY = D.cornice + Math.ceil(kSopraDito / G.scala);
    picTessera_MouseMove(x, y);
  }
}

// The held tile follows the pointer, kept whole inside the window.
function picTessera_MouseMove(x, y) {
  const t = G.tessere[G.presa.i - 1], lato = D.latoTessera, s = G.scala;
  Ridisegna(t.x, t.y, lato, lato);
  const Entro = (v, da, a) => Math.min(Math.max(v, da), a);
  t.x = Entro(x - G.presa.presaX, Math.ceil(-G.ox / s), Math.floor((window.innerWidth - G.ox) / s) - D.cornice);
  t.y = Entro(y - G.presa.presaY, Math.ceil(-G.oy / s), Math.floor((window.innerHeight - G.oy) / s) - D.cornice);
  Ridisegna(t.x, t.y, lato, lato);
}

// The held tile is let go (the rules say where it goes), or its drag is cut short by the browser.
function picTessera_MouseUp() {
  LeggiRecord(); // the last tile's drop compares the time with the record stored now
  Lascia(J("mq_rilascio", ["number", "number", "number"], [G.presa.i, ...Angolo()]));
}

function AnnullaPresa() { Lascia(J("mq_annulla", ["number"], [G.presa.i])); }

const Angolo = () => [G.tessere[G.presa.i - 1].x, G.tessere[G.presa.i - 1].y];

function Lascia(e) {
  const t = G.tessere[G.presa.i - 1], lato = D.latoTessera;
  DopoRilascio(G.presa.i, e);
  G.presa = null;
  Ridisegna(t.x, t.y, lato, lato);
  if (e.posto) [t.x, t.y] = e.posto;
  Esegui(e, [t.x, t.y, lato, lato]);
}

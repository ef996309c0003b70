// The game's flow: the rules decide, the page shows. Dragging a tile and letting it go are asked
// of the rules the same way.

// `zona`: the stage's rectangle [x, y, w, h] that a tile's move changed, where the rules' answer
// changes nothing else: only that is drawn again (a whole stage is too long a frame on a slow phone).
function Esegui(e, zona) {
  if (!e.accolto) return;
  G.livello = e.livello;
  G.scelto = e.scelto;
  G.senzaTempo = e.senzaTempo;
  if (e.tick) G.tick = e.tick;
  if (e.finita) FermaTimer();
  for (const s of e.suoni) Suona(s);
  if (zona && !e.tick && !e.finita && !e.passi.length) return Ridisegna(...zona);
  Ridisegna();
  Chiudi(e, 0);
}

// The steps that close an ended game, in the rules' order; the message's step goes on once it is
// closed.
function Chiudi(e, k) {
  for (; k < e.passi.length; k++) {
    if (e.passi[k] === "cornice") G.cornice = J("mq_cornice", ["number"], [0]);
    else if (e.passi[k] === "inizio") TornaInizio();
    else return MostraMessaggio(e.messaggio, (nome) => {
      const r = J("mq_registra_record", ["string"], [nome.slice(0, kMassimaVoce)]);
      if (r.voce !== null) SalvaRecord(e.livello, r.voce);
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
  DaMemoria(N("mq_memoria", ["number"], [0]), D.latoTavola, D.latoTavola, tavolaGioco);
}

function MescolaTessere() {
  J("mq_mescola").forEach(([x, y], i) => { G.tessere[i].x = x; G.tessere[i].y = y; });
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

function picTessera_MouseDown(i, x, y, id) {
  const t = G.tessere[i - 1];
  const e = J("mq_presa", ["number", "number", "number"], [i, t.x, t.y]);
  if (!e.accolto) return;
  G.presa = { i, presaX: x - t.x, presaY: y - t.y, id };
  G.ordine.splice(G.ordine.indexOf(i), 1);
  G.ordine.push(i); // on top of all other tiles
  Esegui(e, [t.x, t.y, D.latoTessera, D.latoTessera]);
}

function picTessera_MouseMove(x, y) {
  const t = G.tessere[G.presa.i - 1], lato = D.latoTessera;
  Ridisegna(t.x, t.y, lato, lato);
  t.x = x - G.presa.presaX;
  t.y = y - G.presa.presaY;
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
  G.presa = null;
  Ridisegna(t.x, t.y, lato, lato);
  if (e.posto) [t.x, t.y] = e.posto;
  Esegui(e, [t.x, t.y, lato, lato]);
}

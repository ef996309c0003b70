// The game's flow: the rules decide, the page shows. Dragging a tile and letting it go are asked
// of the rules the same way.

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
  if (G.stato !== "avvio" || !LivelloScelto()) return;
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

// Dragging and snapping.

function TesseraSotto(x, y) {
  for (let k = G.ordine.length - 1; k >= 0; k--) {
    const i = G.ordine[k], t = G.tessere[i - 1];
    if (Prendibile(t) && N("mq_contiene", ["number", "number", "number"], [i, x - t.x, y - t.y])) return i;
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

// The controls of the start panel and the game panel: where they stand (the rules' table of the
// stage, D.comandi), which are shown, which are pressed, what a click on one does.

let bottoni = [];

// A control's rectangle on the stage: its place inside its panel, from the rules' table.
function SulPannello(nome) {
  const c = D.comandi[nome], p = c.sede === "start" ? D.start : D.display;
  return { x: p[0] + c.r[0], y: p[1] + c.r[1], w: c.r[2], h: c.r[3], figura: c.figura, premuta: c.premuta };
}

// The buttons with their captions, tips and colours.
function CreaBottoni() {
  const b = (id, nome, testo, suggerimento, extra) =>
    Object.assign({ id, testo, suggerimento, pannello: D.comandi[nome].sede, colore: "#000", grassetto: false,
      dimensione: 12 }, SulPannello(nome), extra || {});
  const livelli = [[T("&Facile"), "rgb(0,128,0)"], [T("&Medio"), "rgb(255,255,0)"], [T("&Difficile"), "rgb(255,0,0)"]];
  bottoni = livelli.map(([t, c], i) =>
    b("livello" + i, "optLevel(" + i + ")", t, T("Livello di difficolt\u00e0"), { colore: c, livello: i }));
  bottoni.push(
    b("gioca", "cmdStart", T("&Gioca!"), T("Visualizza il puzzle"), { grassetto: true, dimensione: 13 }),
    b("timer", "chkTimer", T("&Timer"), T("Abilita o disabilita la temporizzazione")),
    b("info", "cmdInfo", "&?", T("Informazioni")),
    b("esci", "cmdEsci", T("&Esci"), T("Chiude il programma")),
    b("nuovo", "cmdBack", "", T("Nuovo gioco")));
  // The giver's message, beside the start panel (under it on the upright stage), only when there is one.
  if (G.dedica)
    bottoni.push({ id: "dedica", testo: "", suggerimento: T("Leggi la dedica"), pannello: "start", colore: "#000",
      grassetto: false, dimensione: 12, x: D.dedica[0], y: D.dedica[1], w: D.dedicaWH[0], h: D.dedicaWH[1],
      figura: "busta", premuta: "" });
}

const Visibile = (b) => (b.pannello === "start" ? G.stato === "avvio" : G.stato === "gioco");
const Attivo = (b) => b.id !== "gioca" || G.scelto;
const Premuto = (b) =>
  (b.livello !== undefined && G.scelto && G.livello === b.livello) || (b.id === "timer" && G.senzaTempo) ||
  (G.premuto && G.premuto.bottone === b && G.premuto.dentro);

function Clic(b) {
  if (b.livello !== undefined) optLevel_Click(b.livello);
  else if (b.id === "gioca") cmdStart_Click();
  else if (b.id === "timer") chkTimer_Click();
  else if (b.id === "info") cmdInfo_Click();
  else if (b.id === "esci") cmdEsci_Click();
  else if (b.id === "nuovo") cmdBack_Click();
  else if (b.id === "dedica") MostraDedica();
}

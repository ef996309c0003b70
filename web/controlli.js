// The controls of the start panel and the game panel: which are shown, which are pressed, what a
// click on one does. Their places and captions are made by CreaBottoni (decisioni.js).

let bottoni = [];

const Visibile = (b) => (b.pannello === "start" ? G.stato === "avvio" : G.stato === "gioco");
const Attivo = (b) => b.id !== "gioca" || LivelloScelto();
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

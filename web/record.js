// Records: the level's entry as the rules store it, under a key of its own.
const kChiaveRecord = "Mosaiquarium.sco/Immagine/"; // + the level: one entry each, shared by every puzzle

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

// Why the browser did not store an entry, in the page's words: the browser's own message is in
// the browser's language, or in none.
function MotivoNonSalvato(e) {
  if (e && e.name === "SecurityError") return T("Il browser non permette a questa pagina di conservare dati");
  if (e && e.name === "QuotaExceededError") return T("Lo spazio del browser per i dati di questa pagina \u00e8 esaurito");
  return T("Il browser non ha potuto conservare i dati");
}

function SalvaRecord(livello, voce) {
  try {
    localStorage.setItem(kChiaveRecord + livello, voce);
  } catch (e) {
    Avviso(T("Impossibile registrare il risultato\nErrore n\u00b0  ") + ((e && e.code) || 0) + "  (" + MotivoNonSalvato(e) + ")");
  }
  LeggiRecord();
}

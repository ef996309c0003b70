// Sounds: decoded once, played by id; a new sound cuts off the one playing. Browsers start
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

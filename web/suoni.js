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
    // The sounds come as one MP3 stream, decoded at once (the browser drops the encoder's delay
    // and padding, as lame's header tells it) and cut where each sound was put, at the decoded rate.
    const tutti = await decodifica.decodeAudioData(await (await Binari(MQ.suoni.dati)).arrayBuffer());
    const k = tutti.sampleRate / MQ.suoni.frequenza, campioni = tutti.getChannelData(0);
    for (const [id, [da, lunghezza]] of Object.entries(MQ.suoni.indice)) {
      const inizio = Math.round(da * k), fine = Math.min(campioni.length, Math.round((da + lunghezza) * k));
      if (fine <= inizio) continue;
      const s = decodifica.createBuffer(1, fine - inizio, tutti.sampleRate);
      s.copyToChannel(campioni.subarray(inizio, fine), 0);
      suoni[id] = s;
    }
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

// Joins the player's eight sounds into one stream for the web page, which carries them as one
// MP3 (encoded by lame from the stream written here) and cuts it back into sounds once the browser
// has decoded it. One stream, not eight files: one MP3 header (lame's, whose gapless information
// lets the browser drop the encoder's delay and padding) instead of eight, and the sounds keep
// their lengths to the sample, since the page cuts them where they were put. A frame's worth of
// silence (576 samples) follows each sound, so that the coding of one does not spill into the next,
// and so that the last one is whole in Firefox, whose decoding ends a few hundred samples short.
//   node suoni-insieme.js OUT.wav OUT.json suonoNNN.wav...
// OUT.json: { frequenza, campioni (of the whole stream), indice: { id: [first sample, samples] } }.
"use strict";
const fs = require("fs");
const path = require("path");

const [outWav, outJson, ...wav] = process.argv.slice(2);
const kPausa = 576;

function fallisci(testo) {
  console.error("suoni-insieme.js: " + testo);
  process.exit(1);
}

// The samples of an 8-bit mono PCM WAV file, and its rate.
function Leggi(f) {
  const b = fs.readFileSync(f);
  if (b.length < 12 || b.toString("latin1", 0, 4) !== "RIFF" || b.toString("latin1", 8, 12) !== "WAVE") fallisci(f + " is not a WAV file");
  let formato = null, dati = null;
  for (let p = 12; p + 8 <= b.length;) {
    const nome = b.toString("latin1", p, p + 4), n = b.readUInt32LE(p + 4);
    if (nome === "fmt " && n >= 16) formato = { tipo: b.readUInt16LE(p + 8), canali: b.readUInt16LE(p + 10), frequenza: b.readUInt32LE(p + 12), bit: b.readUInt16LE(p + 22) };
    if (nome === "data") dati = b.subarray(p + 8, Math.min(b.length, p + 8 + n));
    p += 8 + n + (n & 1);
  }
  if (!formato || !dati || formato.tipo !== 1 || formato.canali !== 1 || formato.bit !== 8) fallisci(f + " is not 8-bit mono PCM");
  return { frequenza: formato.frequenza, dati };
}

const suoni = wav.map((f) => [/^suono(\d+)\.wav$/.exec(path.basename(f)), f]).filter(([m]) => m)
  .map(([m, f]) => [m[1], Leggi(f)]).sort(([a], [b]) => a.localeCompare(b));
if (suoni.length !== 8) fallisci("the eight sounds are needed");
const frequenza = suoni[0][1].frequenza;
if (suoni.some(([, s]) => s.frequenza !== frequenza)) fallisci("the sounds must share one rate");

const indice = {}, parti = [];
let da = 0;
for (const [id, s] of suoni) {
  indice[id] = [da, s.dati.length];
  parti.push(s.dati, Buffer.alloc(kPausa, 128));
  da += s.dati.length + kPausa;
}
const pcm = Buffer.concat(parti);
const testa = Buffer.alloc(44);
testa.write("RIFF", 0, "latin1");
testa.writeUInt32LE(36 + pcm.length, 4);
testa.write("WAVEfmt ", 8, "latin1");
testa.writeUInt32LE(16, 16);
testa.writeUInt16LE(1, 20);
testa.writeUInt16LE(1, 22);
testa.writeUInt32LE(frequenza, 24);
testa.writeUInt32LE(frequenza, 28);
testa.writeUInt16LE(1, 32);
testa.writeUInt16LE(8, 34);
testa.write("data", 36, "latin1");
testa.writeUInt32LE(pcm.length, 40);
fs.writeFileSync(outWav, Buffer.concat([testa, pcm]));
fs.writeFileSync(outJson, JSON.stringify({ frequenza, campioni: pcm.length, indice }));

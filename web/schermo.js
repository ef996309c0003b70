// The screens: the start screen, the game and the page after "Esci", drawn whole on the stage.

// `zona`: true for the whole stage, or the rectangle [x0, y0, x1, y1] the drawing is clipped to; what
// lies wholly outside it is not drawn at all (its texts would cost a slow phone the frame).
function DisegnaPalco(zona) {
  const fuori = (x, y, w, h) => zona !== true && (x >= zona[2] || y >= zona[3] || x + w <= zona[0] || y + h <= zona[1]);
  const dpr = window.devicePixelRatio || 1, s = G.scala;
  // Pictures are smoothed wherever the stage is not drawn pixel for pixel.
  ctx.imageSmoothingEnabled = s * dpr !== 1;
  ctx.imageSmoothingQuality = "high";
  // The texture, tiled from the stage's corner over the whole window, at its own size in CSS pixels.
  if (trama) trama.setTransform(new DOMMatrix().scale(1 / s));
  ctx.fillStyle = trama || Rgb(D.grigioFinestra);
  ctx.fillRect(-G.ox / s - 1, -G.oy / s - 1, palco.width / dpr / s + 2, palco.height / dpr / s + 2);
  if (G.stato === "chiuso") return DisegnaChiuso();
  for (const [x, y, w, h, r, g, b] of G.cornice) {
    ctx.fillStyle = Rgb([r, g, b]);
    ctx.fillRect(x, y, w, h);
  }
  if (G.stato === "avvio") {
    ctx.drawImage(pannelloStart, D.start[0], D.start[1]);
  } else {
    if (!fuori(...D.progress, ...D.progressWH)) DisegnaBarraTempo();
    if (!fuori(...D.display, ...D.displayWH)) DisegnaDisplay();
  }
  for (const b of bottoni) if (Visibile(b) && !fuori(b.x, b.y, b.w, b.h)) DisegnaBottone(b);
  if (G.stato === "avvio") {
    DisegnaTitolo();
    ctx.drawImage(figure.chiodo, D.chiodo[0], D.chiodo[1]);
  }
  DisegnaDenso(G.stato === "gioco" ? tavolaGioco : tavolaFoto, D.tavola[0], D.tavola[1]);
  for (const i of G.ordine) {
    const t = G.tessere[i - 1];
    if (t.visibile && t.figura && !fuori(t.x, t.y, D.cornice, D.cornice)) DisegnaDenso(t.figura, t.x, t.y);
  }
}

// Stood on its baseline (MQ.titolo), as the first frame (the page's markup) stands it: the canvas
// covers the markup's title exactly, whatever font the system gives both.
function DisegnaTitolo() {
  const [tx, ty] = D.titolo, [sx, sy] = D.ombra, { dimensione, lineaBase } = MQ.titolo;
  ctx.font = "bold italic " + dimensione + "px " + kFont;
  Scrivi("Mosaiquarium", sx + D.titoloWH[0] / 2, sy + lineaBase, "rgb(64,64,64)", "center", "alphabetic");
  Scrivi("Mosaiquarium", tx + D.titoloWH[0] / 2, ty + lineaBase, "rgb(255,0,0)", "center", "alphabetic");
}

function DisegnaBottone(b) {
  const attivo = Attivo(b);
  Cornice(b.x, b.y, b.w, b.h, Premuto(b) ? kGiu : kSu, Rgb(D.grigioFinestra));
  const nome = b.id === "timer" && G.senzaTempo ? b.premuta : b.figura;
  const f = figure[nome];
  const dimensione = Px(b.dimensione), alto = b.testo ? 32 + 3 + dimensione : f ? f.height : 32;
  const y0 = b.y + Math.round((b.h - alto) / 2);
  ctx.globalAlpha = attivo ? 1 : 0.4;
  if (f) ctx.drawImage(f, b.x + Math.round((b.w - f.width) / 2), y0);
  ctx.globalAlpha = 1;
  if (!b.testo) return;
  const grassetto = b.grassetto || (b.livello !== undefined && G.scelto && G.livello === b.livello);
  ctx.font = (grassetto ? "bold " : "") + dimensione + "px " + kFont;
  ScriviMnemonico(b.testo, b.x + b.w / 2, y0 + 33, attivo ? b.colore : "rgb(146,146,146)", dimensione);
}

function DisegnaBarraTempo() {
  const [x, y] = D.progress, [w, h] = D.progressWH;
  ctx.fillStyle = "#fff";
  ctx.fillRect(x, y, w, h);
  ctx.fillStyle = "#000";
  ctx.strokeStyle = "#000";
  ctx.lineWidth = 1;
  ctx.strokeRect(x + 0.5, y + 0.5, w - 1, h - 1);
  if (G.tick.barra > 0) {
    ctx.fillStyle = Rgb(G.tick.colore);
    ctx.fillRect(x + 1, y + 1, Math.min(G.tick.barra, w - 2), h - 2);
  }
  ctx.font = "bold " + Px(13) + "px " + kFont;
  Scrivi(G.tick.etichetta, x + D.timerX + D.timerWH[0] / 2, y + Math.round((h - Px(15)) / 2), "#000", "center");
}

function DisegnaDisplay() {
  const [x, y] = D.display;
  pannelloDisplay = pannelloDisplay || Pannello(D.displayWH, 160, 6); // made at the first game's drawing
  ctx.drawImage(pannelloDisplay, x, y);
  const laureato = SulPannello("Image2"), titolo = SulPannello("Label2"), r = SulPannello("lblWinner");
  ctx.drawImage(figure[laureato.figura], laureato.x, laureato.y);
  ctx.font = "bold " + Px(12) + "px " + kFont;
  Scrivi(T("Record"), titolo.x + titolo.w / 2, titolo.y, "rgb(64,64,64)", "center");
  ctx.fillStyle = "rgb(224,224,224)";
  ctx.fillRect(r.x, r.y, r.w, r.h);
  ctx.strokeStyle = "#000";
  ctx.strokeRect(r.x + 0.5, r.y + 0.5, r.w - 1, r.h - 1);
  ctx.font = Px(11) + "px " + kFont;
  G.record.split("\n").forEach((riga, k) => Scrivi(riga, r.x + r.w / 2, r.y + 2 + Px(13) * k, "#000", "center"));
}

function DisegnaChiuso() {
  DisegnaTitolo();
  ScriviAdattato(T("Il gioco \u00e8 chiuso: ricarica la pagina per giocare ancora."), 10, D.palco[1] / 2 - 10,
    D.palco[0] - 20, 100, "bold ", 19, "#fff");
}

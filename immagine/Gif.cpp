// GIF: the first image; rows below the region are not decoded when it is not interlaced.
#include <algorithm>
#include <cstring>
#include <memory>

#include "Lingua.h"
#include "Sorgente.h"

extern "C" {
#include <gif_lib.h>
}

namespace mq {

namespace {

// What a giflib failure means for the user (giflib's own texts are English); some failures (a
// file that ends inside an image's header) leave no code.
const char* TestoGif(int codice) {
  // Any code not listed, including 0 when giflib set none, falls to the general text.
  switch (codice) {
    case D_GIF_ERR_NOT_GIF_FILE:
      return Tr("non è un file GIF");
    case D_GIF_ERR_READ_FAILED:  // the reader gives no more bytes only at the end of the data
    case D_GIF_ERR_EOF_TOO_SOON:
      return Tr("GIF troncato");
    case D_GIF_ERR_NO_SCRN_DSCR:
    case D_GIF_ERR_NO_IMAG_DSCR:
    case D_GIF_ERR_WRONG_RECORD:
      return Tr("struttura GIF non valida");
    case D_GIF_ERR_NO_COLOR_MAP:
      return Tr("GIF senza tavolozza");
    case D_GIF_ERR_DATA_TOO_BIG:
    case D_GIF_ERR_IMAGE_DEFECT:
      return Tr("immagine GIF danneggiata");
    case D_GIF_ERR_NOT_ENOUGH_MEM:
      return Tr("GIF troppo grande per la memoria");
    default:
      return Tr("GIF troncato o non valido");
  }
}

struct FlussoGif {
  const Sorgente* s;
  std::uint64_t pos;
};
// giflib's read callback. It reads from the Sorgente at the stream's own position and advances by
// the bytes actually read, so a short count marks the end of the data.
int LeggiPerGif(GifFileType* gif, GifByteType* buf, int n) {
  auto* f = static_cast<FlussoGif*>(gif->UserData);
  if (n <= 0) return 0;
  const std::size_t letti = f->s->Leggi(buf, static_cast<std::size_t>(n), f->pos);
  f->pos += letti;
  return static_cast<int>(letti);
}

}  // namespace

Esito LeggiGif(const Sorgente& s, int maxW, int maxH, Immagine& out) {
  int codice = 0;
  FlussoGif flusso{&s, 0};
  GifFileType* gif = DGifOpen(&flusso, LeggiPerGif, &codice);
  if (!gif) return Esito::Fallito(TestoGif(codice));
  // From here on, every return closes the giflib handle.
  std::unique_ptr<GifFileType, void (*)(GifFileType*)> chiudi(gif, [](GifFileType* g) { DGifCloseFile(g, nullptr); });
  auto fallito = [&] { return Esito::Fallito(TestoGif(gif->Error)); };
  if (gif->SWidth <= 0 || gif->SHeight <= 0) return Esito::Fallito(Tr("dimensioni GIF non valide"));
  // The canvas is the logical screen clipped to maxW by maxH: for example, an 800 by 600 screen
  // with a 360 limit gives 360 by 360. Pixels no image covers keep kGrigioTavola.
  const int W = std::min(gif->SWidth, maxW), H = std::min(gif->SHeight, maxH);
  if (std::int64_t{W} * H > kPixelMassimi) return Esito::Fallito(Tr(kTroppiPixel));
  out = Immagine(W, H, kGrigioTavola);
  // -1 matches no pixel index, so nothing is transparent until a graphics control block sets a
  // colour. A later block replaces an earlier one.
  int trasparente = -1;
  GifRecordType tipo;
  do {
    if (DGifGetRecordType(gif, &tipo) == GIF_ERROR) return fallito();
    if (tipo == EXTENSION_RECORD_TYPE) {
      int codiceEst;
      GifByteType* est = nullptr;
      if (DGifGetExtension(gif, &codiceEst, &est) == GIF_ERROR) return fallito();
      // est[0] is the sub-block's length; a graphics control block needs 4 bytes.
      if (codiceEst == GRAPHICS_EXT_FUNC_CODE && est && est[0] >= 4) {
        GraphicsControlBlock gcb;
        DGifExtensionToGCB(est[0], est + 1, &gcb);
        trasparente = gcb.TransparentColor;
      }
      // The remaining sub-blocks must be consumed before the next record can be read.
      while (est) {
        if (DGifGetExtensionNext(gif, &est) == GIF_ERROR) return fallito();
      }
    } else if (tipo == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(gif) == GIF_ERROR) return fallito();
      const GifImageDesc& d = gif->Image;
      const ColorMapObject* mappa = d.ColorMap ? d.ColorMap : gif->SColorMap;
      if (!mappa || d.Width <= 0 || d.Height <= 0) return Esito::Fallito(Tr("GIF senza tavolozza"));
      std::vector<GifPixelType> riga(static_cast<std::size_t>(d.Width));
      // Rows and columns are offset by the image's Top and Left and clipped to the canvas.
      // Transparent or out-of-palette indices leave the pixel as it was.
      auto scrivi = [&](int yImg) {
        const int y = d.Top + yImg;
        if (y < 0 || y >= H) return;
        for (int x = 0; x < d.Width; ++x) {
          const int X = d.Left + x;
          if (X < 0 || X >= W || riga[x] == trasparente || riga[x] >= mappa->ColorCount) continue;
          const GifColorType& c = mappa->Colors[riga[x]];
          out.Imposta(X, y, {c.Red, c.Green, c.Blue});
        }
      };
      // Interlaced rows arrive in four passes, so all of them must be read. For a height of 10 the
      // order is 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
      if (d.Interlace) {
        static const int inizio[4] = {0, 4, 2, 1}, passo[4] = {8, 8, 4, 2};
        for (int p = 0; p < 4; ++p)
          for (int y = inizio[p]; y < d.Height; y += passo[p]) {
            if (DGifGetLine(gif, riga.data(), d.Width) == GIF_ERROR) return fallito();
            scrivi(y);
          }
      } else {
        // Only the rows that land on the canvas are decoded: Height 1000, H 360 and Top 10 give
        // 350 rows. A Top at or past H gives none.
        const int servono = std::min(d.Height, H - d.Top);
        for (int y = 0; y < servono; ++y) {
          if (DGifGetLine(gif, riga.data(), d.Width) == GIF_ERROR) return fallito();
          scrivi(y);
        }
      }
      // The rest of the file is never read.
      return {};  // only the first image counts
    }
  } while (tipo != TERMINATE_RECORD_TYPE);
  // Reached when the terminate record comes before any image descriptor.
  return Esito::Fallito(Tr("GIF senza immagini"));
}

}  // namespace mq

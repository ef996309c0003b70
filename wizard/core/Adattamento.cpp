#include "Adattamento.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>

#include "Exif.h"
#include "Lingua.h"

extern "C" {
#include <jpeglib.h>
}

namespace mq {

namespace {

// Where the upright picture's pixel (u, v) lies in the stored picture of w by h pixels.
struct Verso {
  int orientamento, w, h;
  bool Trasposto() const { return orientamento >= 5 && orientamento <= 8; }
  int LarghezzaDritta() const { return Trasposto() ? h : w; }
  int AltezzaDritta() const { return Trasposto() ? w : h; }
  const std::uint8_t* Pixel(const Immagine& im, int u, int v) const {
    switch (orientamento) {
      case 2:
        return im.Pixel(w - 1 - u, v);
      case 3:
        return im.Pixel(w - 1 - u, h - 1 - v);
      case 4:
        return im.Pixel(u, h - 1 - v);
      case 5:
        return im.Pixel(v, u);
      case 6:
        return im.Pixel(v, h - 1 - u);
      case 7:
        return im.Pixel(w - 1 - v, h - 1 - u);
      case 8:
        return im.Pixel(w - 1 - v, u);
      default:
        return im.Pixel(u, v);
    }
  }
};

// Along one side: the input pixels that make each output pixel, and how much each counts.
struct Filtro {
  std::vector<int> primo;   // the first input pixel of output k
  std::vector<int> inizio;  // where output k's weights start in `peso`
  std::vector<float> peso;
  int Quanti(int k) const {
    const std::size_t fine = k + 1 < static_cast<int>(inizio.size()) ? inizio[k + 1] : peso.size();
    return static_cast<int>(fine - inizio[k]);
  }
};

// The span [a, a + m) of an axis of n pixels, made `lato` pixels long. Shrinking, each output
// pixel is the mean of the input under it, a pixel cut by its edge counting by the part inside.
// Growing, it is the linear blend of the two input pixels nearest its centre.
Filtro FiltroLato(int n, double a, double m, int lato) {
  Filtro f;
  const double passo = m / lato;
  for (int k = 0; k < lato; ++k) {
    f.inizio.push_back(static_cast<int>(f.peso.size()));
    if (passo >= 1) {
      const double da = a + k * passo, fino = da + passo;
      const int i0 = std::clamp(static_cast<int>(std::floor(da)), 0, n - 1);
      const int i1 = std::clamp(static_cast<int>(std::ceil(fino)) - 1, i0, n - 1);
      f.primo.push_back(i0);
      double somma = 0;
      for (int i = i0; i <= i1; ++i) somma += std::max(0.0, std::min(fino, i + 1.0) - std::max(da, double(i)));
      for (int i = i0; i <= i1; ++i)
        f.peso.push_back(static_cast<float>(std::max(0.0, std::min(fino, i + 1.0) - std::max(da, double(i))) / somma));
    } else {
      const double centro = a + (k + 0.5) * passo - 0.5;
      int i0 = static_cast<int>(std::floor(centro));
      double t = centro - i0;
      if (i0 < 0) i0 = 0, t = 0;
      if (i0 >= n - 1) i0 = n - 1, t = 0;
      f.primo.push_back(i0);
      f.peso.push_back(static_cast<float>(1 - t));
      if (t > 0) f.peso.push_back(static_cast<float>(t));
    }
  }
  return f;
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// The JPEG being written, into a vector.
struct DestinazioneJpeg {
  jpeg_destination_mgr pub;
  std::vector<unsigned char>* out;
  JOCTET buf[16384];
};
void InizioScrittura(j_compress_ptr ci) {
  auto* d = reinterpret_cast<DestinazioneJpeg*>(ci->dest);
  d->pub.next_output_byte = d->buf;
  d->pub.free_in_buffer = sizeof d->buf;
}
boolean SvuotaScrittura(j_compress_ptr ci) {
  auto* d = reinterpret_cast<DestinazioneJpeg*>(ci->dest);
  d->out->insert(d->out->end(), d->buf, d->buf + sizeof d->buf);
  InizioScrittura(ci);
  return TRUE;
}
void FineScrittura(j_compress_ptr ci) {
  auto* d = reinterpret_cast<DestinazioneJpeg*>(ci->dest);
  d->out->insert(d->out->end(), d->buf, d->buf + (sizeof d->buf - d->pub.free_in_buffer));
}

struct ErroreCodifica {
  jpeg_error_mgr pub;
  std::jmp_buf salto;
};
[[noreturn]] void UscitaCodifica(j_common_ptr ci) {
  std::longjmp(reinterpret_cast<ErroreCodifica*>(ci->err)->salto, 1);
}

// The work between the set-up and the clean-up of Codifica: a failure jumps straight back there.
void ScriviJpeg(jpeg_compress_struct& ci, const Immagine& im) {
  ci.image_width = static_cast<JDIMENSION>(im.w);
  ci.image_height = static_cast<JDIMENSION>(im.h);
  ci.input_components = 3;
  ci.in_color_space = JCS_RGB;
  jpeg_set_defaults(&ci);
  jpeg_set_quality(&ci, kQualitaAdattata, TRUE);
  ci.optimize_coding = TRUE;
  // Full colour resolution: a 360 by 360 picture is small either way, and no decoder has to
  // make up the missing colour samples, each in its own way.
  for (int i = 0; i < ci.num_components; ++i) ci.comp_info[i].h_samp_factor = ci.comp_info[i].v_samp_factor = 1;
  jpeg_start_compress(&ci, TRUE);
  for (int y = 0; y < im.h; ++y) {
    JSAMPROW r = const_cast<JSAMPLE*>(im.Pixel(0, y));
    jpeg_write_scanlines(&ci, &r, 1);
  }
  jpeg_finish_compress(&ci);
}

Esito Codifica(const Immagine& im, std::vector<unsigned char>& jpeg) {
  jpeg.clear();
  jpeg_compress_struct ci;
  ErroreCodifica err;
  ci.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = UscitaCodifica;
  DestinazioneJpeg dest{};
  dest.pub.init_destination = InizioScrittura;
  dest.pub.empty_output_buffer = SvuotaScrittura;
  dest.pub.term_destination = FineScrittura;
  dest.out = &jpeg;
  if (setjmp(err.salto)) {
    jpeg_destroy_compress(&ci);
    return Esito::Fallito(Tr("impossibile comporre l'immagine adattata"));
  }
  jpeg_create_compress(&ci);
  ci.dest = &dest.pub;
  ScriviJpeg(ci, im);
  jpeg_destroy_compress(&ci);
  return {};
}

}  // namespace

Immagine Copri(const Immagine& src, int orientamento, int lato) {
  const Verso verso{orientamento, src.w, src.h};
  const int W = verso.LarghezzaDritta(), H = verso.AltezzaDritta();
  // The middle square of the upright picture, its side the picture's smaller side.
  const double m = std::min(W, H);
  const Filtro fx = FiltroLato(W, (W - m) / 2, m, lato);
  const Filtro fy = FiltroLato(H, (H - m) / 2, m, lato);
  const int v0 = fy.primo.front();
  const int v1 = fy.primo.back() + fy.Quanti(lato - 1);

  // Across first, for the rows the square needs, then down.
  std::vector<float> righe(static_cast<std::size_t>(v1 - v0) * lato * 3);
  for (int v = v0; v < v1; ++v) {
    float* r = &righe[static_cast<std::size_t>(v - v0) * lato * 3];
    for (int k = 0; k < lato; ++k, r += 3) {
      const float* p = &fx.peso[fx.inizio[k]];
      for (int i = 0, u = fx.primo[k]; i < fx.Quanti(k); ++i, ++u) {
        const std::uint8_t* s = verso.Pixel(src, u, v);
        r[0] += p[i] * s[0], r[1] += p[i] * s[1], r[2] += p[i] * s[2];
      }
    }
  }
  Immagine out(lato, lato);
  for (int j = 0; j < lato; ++j) {
    const float* p = &fy.peso[fy.inizio[j]];
    for (int k = 0; k < lato; ++k) {
      float c[3] = {0, 0, 0};
      for (int i = 0; i < fy.Quanti(j); ++i) {
        const float* r = &righe[(static_cast<std::size_t>(fy.primo[j] + i - v0) * lato + k) * 3];
        c[0] += p[i] * r[0], c[1] += p[i] * r[1], c[2] += p[i] * r[2];
      }
      out.Imposta(k, j, {Byte(c[0]), Byte(c[1]), Byte(c[2])});
    }
  }
  return out;
}

Esito AdattaImmagine(std::span<const unsigned char> dati, Adattata& out, int latoMassimo) {
  out = Adattata();
  Immagine quadrato;
  {
    Immagine src;
    // A JPEG is decoded reduced no further than the largest square needs.
    if (Esito e = CaricaIntera(dati, latoMassimo, src); !e) return e;
    const int orientamento = OrientamentoExif(dati);
    out.lato = std::clamp(std::min(src.w, src.h), kLatoTavola, std::max(latoMassimo, kLatoTavola));
    quadrato = Copri(src, orientamento, out.lato);
    // A reduced JPEG may come out at the board's size too: the picture as stored is the board's
    // size when its region one pixel larger than the board is the board.
    Immagine regione;
    out.giaAdatta = orientamento == 1 && src.w == kLatoTavola && src.h == kLatoTavola &&
                    CaricaRegione(dati, kLatoTavola + 1, kLatoTavola + 1, regione) && regione.w == kLatoTavola &&
                    regione.h == kLatoTavola;
  }
  if (Esito e = Codifica(quadrato, out.jpeg); !e) return e;
  if (out.lato != kLatoTavola) return {};
  return CaricaRegione(out.jpeg, kLatoTavola, kLatoTavola, out.tavola);
}

bool TavolaMiniatura(std::span<const unsigned char> dati, Immagine& tavola) {
  const std::span<const unsigned char> miniatura = MiniaturaExif(dati);
  Immagine src;
  if (miniatura.empty() || !CaricaIntera(miniatura, 0, src) || src.w <= 0 || src.h <= 0) return false;
  tavola = Copri(src, OrientamentoExif(dati), kLatoTavola);
  return true;
}

Esito TavolaOriginale(std::span<const unsigned char> dati, Immagine& tavola) {
  Immagine regione;
  if (Esito e = CaricaRegione(dati, kLatoTavola, kLatoTavola, regione); !e) return e;
  tavola = SullaTavola(regione);
  return {};
}

Immagine Riduci(const Immagine& im, int fattore) {
  Immagine out(im.w / fattore, im.h / fattore);
  const int n = fattore * fattore;
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) {
      int s[3] = {0, 0, 0};
      for (int j = 0; j < fattore; ++j)
        for (int i = 0; i < fattore; ++i) {
          const std::uint8_t* p = im.Pixel(x * fattore + i, y * fattore + j);
          s[0] += p[0], s[1] += p[1], s[2] += p[2];
        }
      out.Imposta(x, y,
                  {static_cast<std::uint8_t>((s[0] + n / 2) / n), static_cast<std::uint8_t>((s[1] + n / 2) / n),
                   static_cast<std::uint8_t>((s[2] + n / 2) / n)});
    }
  return out;
}

}  // namespace mq

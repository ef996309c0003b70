// The preview's first sight of a photo, its Exif thumbnail, and the readers that work a choice out
// away from the window: the thumbnail first, then the picture; a newer choice makes the older stale.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Adattamento.h"
#include "Cartella.h"
#include "Exif.h"
#include "FigureDiProva.h"
#include "Immagine.h"
#include "LettureAnteprima.h"

namespace {

using mq::Colore;
using mq::Immagine;
using Byte = std::vector<unsigned char>;

Byte LeggiFile(const std::string& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

Byte Con(Byte jpeg, const Byte& segmento) {
  jpeg.insert(jpeg.begin() + 2, segmento.begin(), segmento.end());
  return jpeg;
}

// Light that changes across and down: turned the wrong way, it is far from itself.
Colore Luce(int x, int y, int w, int h) {
  return {static_cast<unsigned char>(x * 255 / w), static_cast<unsigned char>(y * 255 / h), 90};
}

// A 640 by 480 photo stored on its side (orientation 6) with its 160 by 120 thumbnail, as cameras
// store it; the thumbnail's bytes in `miniatura`.
Byte FotoConMiniatura(Byte* miniatura = nullptr) {
  prova::Cartella d;
  prova::ScriviJpeg(d / "foto.jpg", 640, 480, [](int x, int y) { return Luce(x, y, 640, 480); });
  prova::ScriviJpeg(d / "mini.jpg", 160, 120, [](int x, int y) { return Luce(x, y, 160, 120); });
  const Byte m = LeggiFile(d / "mini.jpg");
  if (miniatura) *miniatura = m;
  return Con(LeggiFile(d / "foto.jpg"), prova::SegmentoMiniatura(6, m, true));
}

TEST(MiniaturaExif, FoundOnlyWhollyInsideTheExifBlock) {
  prova::Cartella d;
  prova::ScriviJpeg(d / "p.jpg", 16, 16, [](int x, int y) { return Luce(x, y, 16, 16); });
  const Byte jpeg = LeggiFile(d / "p.jpg");
  Byte m;
  FotoConMiniatura(&m);
  const auto n = static_cast<std::uint32_t>(m.size());
  using prova::SegmentoMiniatura;
  // The thumbnail's true place, from the TIFF header, is 56.
  const struct {
    const char* nome;
    Byte dati;
    bool trovata;
  } casi[] = {
      {"big-endian", Con(jpeg, SegmentoMiniatura(6, m, true)), true},
      {"little-endian", Con(jpeg, SegmentoMiniatura(1, m, false)), true},
      {"no Exif block", jpeg, false},
      {"no IFD1", Con(jpeg, prova::SegmentoOrientamento(6, true)), false},
      {"not a JPEG", Byte(m.begin() + 2, m.end()), false},
      {"thumbnail past the block's end", Con(jpeg, SegmentoMiniatura(6, m, true, {}, n + 1)), false},
      {"thumbnail cut by the file's end",
       [&] {
         Byte b = Con(jpeg, SegmentoMiniatura(6, m, true));
         b.resize(2 + SegmentoMiniatura(6, m, true).size() - 1);
         return b;
       }(),
       false},
      {"place past the block", Con(jpeg, SegmentoMiniatura(6, m, true, 0xFFFFFF00u)), false},
      {"place and length overflowing 32 bits", Con(jpeg, SegmentoMiniatura(6, m, true, 0xFFFFFFF0u, 0x48u)), false},
      {"length overflowing 32 bits", Con(jpeg, SegmentoMiniatura(6, m, true, 56, 0xFFFFFFFFu)), false},
      {"no length", Con(jpeg, SegmentoMiniatura(6, m, true, {}, 0)), false},
      {"not a JPEG there", Con(jpeg, SegmentoMiniatura(6, m, true, 8)), false},
  };
  for (const auto& c : casi) {
    const auto t = mq::MiniaturaExif(c.dati);
    EXPECT_EQ(!t.empty(), c.trovata) << c.nome;
    if (c.trovata) {
      EXPECT_TRUE(Byte(t.begin(), t.end()) == m) << c.nome;
    }
  }
  // Cut anywhere, the data holds the whole thumbnail or none; never a read past its end (the
  // sanitizer pass watches).
  const Byte intero = Con(jpeg, SegmentoMiniatura(6, m, false));
  for (std::size_t k = 0; k <= intero.size(); ++k) {
    const Byte parte(intero.begin(), intero.begin() + static_cast<long>(k));
    const auto t = mq::MiniaturaExif(parte);
    EXPECT_TRUE(t.empty() || Byte(t.begin(), t.end()) == m) << k;
  }
}

// The thumbnail's board is the fitted board, blurred: turned the same way, cut the same way.
TEST(TavolaMiniatura, IsTheFittedBoardBlurred) {
  Byte m;
  const Byte foto = FotoConMiniatura(&m);
  Immagine tavola;
  ASSERT_TRUE(mq::TavolaMiniatura(foto, tavola));
  Immagine miniatura;
  ASSERT_TRUE(mq::CaricaIntera(m, 0, miniatura));
  EXPECT_TRUE(tavola.rgb == mq::Copri(miniatura, 6, mq::kLatoTavola).rgb);
  mq::Adattata a;
  ASSERT_TRUE(mq::AdattaImmagine(foto, a));
  long diversita = 0;
  for (std::size_t i = 0; i < tavola.rgb.size(); ++i) diversita += std::abs(tavola.rgb[i] - a.tavola.rgb[i]);
  EXPECT_LT(diversita / static_cast<long>(tavola.rgb.size()), 4);
  // None where the photo carries none.
  EXPECT_FALSE(mq::TavolaMiniatura(Con(m, prova::SegmentoOrientamento(6, true)), tavola));
}

// The results of LettureAnteprima as the window's thread gets them: woken by `avvisa`, it takes them.
class Letture : public ::testing::Test {
 protected:
  Letture()
      : letture([this] {
          const std::lock_guard<std::mutex> l(m);
          ++avvisi;
          cv.notify_all();
        }) {}
  // Takes results until the newest choice's last one has come (at most half a minute).
  std::vector<mq::Anteprima> FinoAllUltima() {
    std::vector<mq::Anteprima> r;
    for (int i = 0; i < 600 && letture.InAttesa(); ++i) {
      {
        std::unique_lock<std::mutex> l(m);
        cv.wait_for(l, std::chrono::milliseconds(50));
      }
      for (auto& a : letture.Prendi()) r.push_back(std::move(a));
    }
    return r;
  }
  // A named pipe, open for writing: a reader of it waits until the test writes and closes.
  int Tubo(const std::string& p) {
    EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0);
    return ::open(p.c_str(), O_RDWR);
  }
  void Scrivi(int fd, const Byte& b) {
    EXPECT_EQ(::write(fd, b.data(), b.size()), static_cast<ssize_t>(b.size()));
    ::close(fd);
  }
  // Nothing more is handed on: a stale reader, let go, finishes at once on an unreadable picture;
  // a fifth of a second is far longer.
  void NullaDiPiu(int avvisiPrima) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(letture.Prendi().empty());
    const std::lock_guard<std::mutex> l(m);
    EXPECT_EQ(avvisi, avvisiPrima);
  }
  int Avvisi() {
    const std::lock_guard<std::mutex> l(m);
    return avvisi;
  }

  prova::Cartella d;
  std::mutex m;
  std::condition_variable cv;
  int avvisi = 0;
  mq::LettureAnteprima letture;
};

TEST_F(Letture, TheThumbnailFirstThenThePictureFitted) {
  const Byte foto = FotoConMiniatura();
  prova::Scrivi(d / "foto.jpg", foto);
  const unsigned n = letture.Avvia(d / "foto.jpg");
  EXPECT_TRUE(letture.InAttesa());
  const auto r = FinoAllUltima();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].scelta, n);
  EXPECT_EQ(r[1].scelta, n);
  EXPECT_FALSE(r[0].immagine);
  Immagine miniatura;
  ASSERT_TRUE(mq::TavolaMiniatura(foto, miniatura));
  EXPECT_TRUE(r[0].miniatura.rgb == miniatura.rgb);
  ASSERT_TRUE(r[1].immagine);
  EXPECT_EQ(r[1].miniatura.w, 0);
  mq::Adattata a;
  ASSERT_TRUE(mq::AdattaImmagine(foto, a));
  EXPECT_TRUE(r[1].immagine->AdattaPredefinita());
  EXPECT_TRUE(r[1].immagine->Adattata().tavola.rgb == a.tavola.rgb);
  EXPECT_FALSE(letture.InAttesa());

  // Without a thumbnail, and unreadable: the last result alone, with the reason as the window shows it.
  prova::Scrivi(d / "rotta.jpg", "non una figura");
  letture.Avvia(d / "rotta.jpg");
  const auto s = FinoAllUltima();
  ASSERT_EQ(s.size(), 1u);
  ASSERT_TRUE(s[0].immagine);
  EXPECT_EQ(s[0].immagine->Adattata().motivo, "formato non riconosciuto");
}

// A choice still being read when another is made, or when the picture is dimenticata, hands nothing on.
TEST_F(Letture, ANewerChoiceMakesTheOlderStale) {
  const int lenta = Tubo(d / "lenta.jpg");
  letture.Avvia(d / "lenta.jpg");
  prova::Scrivi(d / "foto.jpg", FotoConMiniatura());
  const unsigned n = letture.Avvia(d / "foto.jpg");
  const auto r = FinoAllUltima();
  ASSERT_FALSE(r.empty());
  for (const auto& a : r) EXPECT_EQ(a.scelta, n);
  // The older reader, let go now, finishes unheard.
  const int prima = Avvisi();
  Scrivi(lenta, Byte{'n', 'o'});
  NullaDiPiu(prima);

  const int dimenticata = Tubo(d / "dimenticata.jpg");
  letture.Avvia(d / "dimenticata.jpg");
  letture.Annulla();
  EXPECT_FALSE(letture.InAttesa());
  Scrivi(dimenticata, Byte{'n', 'o'});
  NullaDiPiu(Avvisi());
}

// Gone while a reader waits: the reader finishes alone and never calls back.
TEST(LettureAnteprima, OutlivedByItsReaderSafely) {
  prova::Cartella d;
  ASSERT_EQ(::mkfifo((d / "lenta.jpg").c_str(), 0600), 0);
  const int fd = ::open((d / "lenta.jpg").c_str(), O_RDWR);
  auto chiamate = std::make_shared<int>(0);
  {
    mq::LettureAnteprima letture([chiamate] { ++*chiamate; });
    letture.Avvia(d / "lenta.jpg");
  }
  ASSERT_EQ(::write(fd, "no", 2), 2);
  ::close(fd);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(*chiamate, 0);
}

}  // namespace

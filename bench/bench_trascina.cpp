// One step of a drag: a mouse move of a held tile, including the repaint it causes, on a large
// window. Runs under an X server (scripts/bench starts Xvfb).
#include <FL/Fl.H>
#include <FL/x.H>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "Gioco.h"
#include "Tessere.h"
#include "frmPuzzle.h"

namespace {

void PassoDiTrascinamento(benchmark::State& state) {
  char modello[] = "/tmp/mq-bench-trascina.XXXXXX";
  const std::string cartella = ::mkdtemp(modello);
  {
    // A plain grey BMP is enough: the cost is in moving and repainting.
    std::ofstream o(cartella + "/Matrix.bmp", std::ios::binary);
    const unsigned char h[54] = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 104, 1, 0, 0,
                                 104, 1, 0, 0, 1, 0, 24, 0};
    o.write(reinterpret_cast<const char*>(h), 54);
    const std::string riga(360 * 3, '\x80');
    for (int y = 0; y < 360; ++y) o << riga;
  }
  mq::OrologioSistema orologio;
  mq::giocatore::frmPuzzle f(1920, 1080, 1080, orologio);
  if (!f.Form_Load(cartella)) {
    state.SkipWithError("no picture");
    return;
  }
  f.optLevel_Click(0);
  f.cmdStart_Click();
  Fl::flush();
  mq::giocatore::Tessera* t = f.picTessera[0];
  int x = t->x() + 30, y = t->y() + 40;
  auto evento = [&](int e, int stato) {
    Fl::e_x = Fl::e_x_root = x;
    Fl::e_y = Fl::e_y_root = y;
    Fl::e_state = stato;
    Fl::e_keysym = FL_Button + FL_LEFT_MOUSE;
    Fl::handle(e, &f);
  };
  evento(FL_PUSH, FL_BUTTON1);
  if (Fl::pushed() != t) state.SkipWithError("the tile was not picked up");
  int passo = 3;
  for (auto _ : state) {
    x += passo, y += passo;
    if (x > 1500 || x < 200) passo = -passo;
    evento(FL_DRAG, FL_BUTTON1);
    Fl::flush();
    XSync(fl_display, False);  // include the X server's drawing, not only sending the requests
  }
  evento(FL_RELEASE, 0);
  f.cmdBack_Click();
  std::system(("rm -rf '" + cartella + "'").c_str());
}
BENCHMARK(PassoDiTrascinamento)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

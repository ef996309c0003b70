// One step of a drag: a mouse move of a held tile, including the repaint it causes, on a large
// window. Runs under an X server (scripts/bench starts Xvfb).
#include <FL/Fl.H>
#include <FL/x.H>
#include <benchmark/benchmark.h>

#include "Cartella.h"
#include "Eventi.h"
#include "FigureDiProva.h"
#include "Gioco.h"
#include "Tessere.h"
#include "frmPuzzle.h"

namespace {

void PassoDiTrascinamento(benchmark::State& state) {
  const prova::Cartella cartella;
  // A plain grey picture is enough: the cost is in moving and repainting.
  prova::ScriviBmp(cartella / "Matrix.bmp", 360, 360, [](int, int) { return mq::Colore{128, 128, 128}; });
  mq::OrologioSistema orologio;
  mq::giocatore::frmPuzzle f(1920, 1080, 1080, orologio);
  if (!f.Form_Load(cartella.path)) {
    state.SkipWithError("no picture");
    return;
  }
  f.optLevel_Click(0);
  f.cmdStart_Click();
  Fl::flush();
  mq::giocatore::Tessera* t = f.picTessera[0];
  int x = t->x() + 30, y = t->y() + 40;
  auto evento = [&](int e, int stato) { prova::Evento(&f, e, x, y, stato, FL_LEFT_MOUSE); };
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
}
BENCHMARK(PassoDiTrascinamento)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

// One step of a drag: a mouse move of a held tile, from the event to the X server having drawn
// what it changed, on a large window shown on the screen. Runs under an X server (scripts/bench
// starts Xvfb). The window's drawings are counted: a run in which a step drew nothing fails.
#include <FL/Fl.H>
#include <FL/x.H>
#include <benchmark/benchmark.h>

#include <string>

#include "Cartella.h"
#include "Eventi.h"
#include "FigureDiProva.h"
#include "Gioco.h"
#include "Tessere.h"
#include "frmPuzzle.h"

namespace {

// The game's window, counting its drawings.
class Contato : public mq::giocatore::frmPuzzle {
 public:
  using frmPuzzle::frmPuzzle;
  void draw() override {
    ++disegni;
    frmPuzzle::draw();
  }
  long disegni = 0;
};

void PassoDiTrascinamento(benchmark::State& state) {
  const prova::Cartella cartella;
  // A plain grey picture is enough: the cost is in moving and repainting.
  prova::ScriviBmp(cartella / "Matrix.bmp", 360, 360, [](int, int) { return mq::Colore{128, 128, 128}; });
  mq::OrologioSistema orologio;
  Contato f(1920, 1080, 1080, orologio);
  if (!f.Form_Load(cartella.path)) {
    state.SkipWithError("no picture");
    return;
  }
  f.show();
  // On the screen and drawn once, as a player sees it before the first drag.
  for (int i = 0; i < 200 && f.disegni == 0; ++i) Fl::wait(0.05);
  f.optLevel_Click(0);
  f.cmdStart_Click();
  Fl::flush();
  XSync(fl_display, False);
  mq::giocatore::Tessera* t = f.picTessera[0];
  int x = t->x() + 30, y = t->y() + 40;
  auto evento = [&](int e, int stato) { prova::Evento(&f, e, x, y, stato, FL_LEFT_MOUSE); };
  evento(FL_PUSH, FL_BUTTON1);
  if (Fl::pushed() != t) state.SkipWithError("the tile was not picked up");
  // Back and forth along a diagonal towards the window's middle, so that it stays well inside the
  // window: a tile held at the window's edge stops there, and a step that moves nothing draws nothing.
  const int sx = x < f.w() / 2 ? 1 : -1, sy = y < f.h() / 2 ? 1 : -1;
  int passo = 3, fatti = 0;
  const long prima = f.disegni;
  for (auto _ : state) {
    x += sx * passo, y += sy * passo, fatti += passo;
    if (fatti >= 300 || fatti <= 0) passo = -passo;
    evento(FL_DRAG, FL_BUTTON1);
    Fl::flush();
    XSync(fl_display, False);  // include the X server's drawing, not only sending the requests
  }
  const long disegni = f.disegni - prima;
  state.counters["disegni_per_passo"] = static_cast<double>(disegni) / static_cast<double>(state.iterations());
  if (disegni < static_cast<long>(state.iterations()))
    state.SkipWithError(
        ("drew " + std::to_string(disegni) + " times in " + std::to_string(state.iterations()) + " steps").c_str());
  evento(FL_RELEASE, 0);
  f.cmdBack_Click();
}
BENCHMARK(PassoDiTrascinamento)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

// The yardstick for the player's start-up: a bare window built and linked as the player is (static
// toolkit and C++ runtime), as large as the screen's work area and titled as the game window, so
// that attesa_finestra times both the same way. It paints its plain grey and waits to be closed.
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/x.H>

int main() {
  fl_open_display();
  int x, y, w, h;
  Fl::screen_work_area(x, y, w, h, 0);
  Fl_Double_Window finestra(x, y, w, h, "Mosaiquarium");
  finestra.end();
  finestra.show();
  Fl::flush();
  return Fl::run();
}

// The least an FLTK program does to show a window: a double-buffered window over the
// screen's work area, titled as the player's, and nothing in it. Built the way the player
// is built, it is what the player's start-up is measured against.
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
  return Fl::run();
}

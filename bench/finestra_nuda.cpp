// The least an FLTK program does to show a window: a double-buffered window over the
// screen's work area, titled as the player's, and nothing in it. Built the way the player
// is built, it is what the player's start-up is measured against. With --etichetta it draws
// one label as well (the toolkit's fonts loaded, one text drawn): the fair floor of a window
// that shows anything at all.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>
#include <FL/x.H>

#include <cstring>

int main(int argc, char** argv) {
  fl_open_display();
  int x, y, w, h;
  Fl::screen_work_area(x, y, w, h, 0);
  Fl_Double_Window finestra(x, y, w, h, "Mosaiquarium");
  if (argc > 1 && std::strcmp(argv[1], "--etichetta") == 0) new Fl_Box(20, 20, 200, 30, "Mosaiquarium");
  finestra.end();
  finestra.show();
  return Fl::run();
}

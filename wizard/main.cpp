// The wizard `mosaiquarium`: one window that writes a puzzle file from a picture.
#include <FL/Fl.H>

#include "Quorvane.h"

int main() {
  mq::Quorvane finestra;
  finestra.show();
  return Fl::run();
}

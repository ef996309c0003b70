// Labels that show their text as it is: no '@' symbols, no '&' shortcuts, clipped to
// the label unless told otherwise. Paths and messages may hold any character.
#pragma once
#include <FL/Fl_Box.H>

#include <string>

namespace mq::procedura {

class Etichetta : public Fl_Box {
 public:
  Etichetta(int x, int y, int w, int h, const char* l = nullptr);
  void draw() override;

  // The full text last given to AdattaTesto.
  std::string Tag;
  // False lets the text run past the label's right edge instead of being cut there.
  bool taglia = true;
};

}  // namespace mq::procedura

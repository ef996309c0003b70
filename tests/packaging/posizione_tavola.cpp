// Prints where the game window of W by H pixels puts the board: "x y".
#include <cstdio>
#include <cstdlib>

#include "Disposizione.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const mq::Disposizione d = mq::DisponiControlli(std::atoi(argv[1]), std::atoi(argv[2]));
  std::printf("%d %d\n", d.tavola.x, d.tavola.y);
  return 0;
}

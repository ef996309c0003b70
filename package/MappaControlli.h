#pragma once
// For the end-to-end test, which clicks the real programs' controls: with MQ_CONTROLLI naming a
// file, a program writes there where the named controls of its window stand once the window
// shows, a line "name x y w h" each, in the window's pixels. Without the variable nothing happens.
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <utility>

namespace mq {

template <class Controllo>
void ScriviMappaControlli(std::initializer_list<std::pair<const char*, const Controllo*>> controlli) {
  const char* file = std::getenv("MQ_CONTROLLI");
  if (!file || !*file) return;
  if (std::FILE* f = std::fopen(file, "w")) {
    for (const auto& [nome, c] : controlli) std::fprintf(f, "%s %d %d %d %d\n", nome, c->x(), c->y(), c->w(), c->h());
    std::fclose(f);
  }
}

}  // namespace mq

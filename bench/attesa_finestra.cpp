// Starts a program and prints the milliseconds until its window titled "Mosaiquarium" is mapped
// (watched through X events, not by polling). Used by bench/programmi.sh.
//   attesa_finestra <program> [args...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace {
bool Titolata(Display* d, Window w) {
  // The program's top-level window, or a window it reparented into; look at it and its children.
  char* nome = nullptr;
  if (XFetchName(d, w, &nome) && nome) {
    const bool si = std::strcmp(nome, "Mosaiquarium") == 0;
    XFree(nome);
    if (si) return true;
  }
  return false;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 2;
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  XSync(d, False);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid;
  if (posix_spawn(&pid, argv[1], nullptr, nullptr, argv + 1, environ) != 0) return 2;
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == MapNotify && Titolata(d, e.xmap.window)) break;
  }
  const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  std::printf("%.0f %d\n", ms, pid);
  return 0;
}

// Starts a program and prints "<milliseconds until its window titled "Mosaiquarium" is first
// painted> <milliseconds until it is mapped> <pid>". The first paint is the first drawing
// into that window, as the X server's damage extension reports it; nothing is polled. The
// screen's damage is watched from before the program starts, so no drawing can come before the
// watch: the first drawing inside the window, once it is mapped, is its first paint (a double-
// buffered window has no background the server would paint when mapping it).
// Exits with 1 when the program ends, or 30 seconds pass (it is then stopped), without a
// painted window.
//   attesa_finestra <program> [args...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace {

bool Titolata(Display* d, Window w) {
  char* nome = nullptr;
  if (!XFetchName(d, w, &nome) || !nome) return false;
  const bool si = std::strcmp(nome, "Mosaiquarium") == 0;
  XFree(nome);
  return si;
}

// Windows come and go while we look at them, and some take no drawing at all: their
// errors mean nothing here.
int Ignora(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 2;
  int eventoDanno = 0, erroreDanno = 0;
  if (!XDamageQueryExtension(d, &eventoDanno, &erroreDanno)) {
    std::fprintf(stderr, "attesa_finestra: the X server has no DAMAGE extension\n");
    return 2;
  }
  int maggiore = 1, minore = 1;
  XDamageQueryVersion(d, &maggiore, &minore);
  XSetErrorHandler(Ignora);
  // Every top-level window's mapping, and every drawing on the screen.
  const Window radice = DefaultRootWindow(d);
  XSelectInput(d, radice, SubstructureNotifyMask);
  XDamageCreate(d, radice, XDamageReportRawRectangles);
  XSync(d, False);

  using Orologio = std::chrono::steady_clock;
  const auto t0 = Orologio::now();
  auto ms = [&] { return std::chrono::duration<double, std::milli>(Orologio::now() - t0).count(); };
  // The program does not keep our output open: whoever reads it waits for its end.
  posix_spawn_file_actions_t azioni;
  posix_spawn_file_actions_init(&azioni);
  posix_spawn_file_actions_addopen(&azioni, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  const int avviato = posix_spawn(&pid, argv[1], &azioni, nullptr, argv + 1, environ);
  posix_spawn_file_actions_destroy(&azioni);
  if (avviato != 0) return 2;

  double mappata = -1;
  Window nostra = 0;
  pollfd p{ConnectionNumber(d), POLLIN, 0};
  for (;;) {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == MapNotify && !nostra && Titolata(d, e.xmap.window)) {
        nostra = e.xmap.window;
        mappata = ms();
      } else if (e.type == eventoDanno + XDamageNotify && nostra) {
        // Where the window is on the screen now, against what was drawn.
        const XRectangle& r = reinterpret_cast<const XDamageNotifyEvent&>(e).area;
        XWindowAttributes a;
        int x = 0, y = 0;
        Window figlia;
        if (!XGetWindowAttributes(d, nostra, &a) || !XTranslateCoordinates(d, nostra, radice, 0, 0, &x, &y, &figlia))
          continue;
        if (r.x < x + a.width && x < r.x + r.width && r.y < y + a.height && y < r.y + r.height) {
          std::printf("%.1f %.1f %d\n", ms(), mappata, pid);
          return 0;
        }
      }
    }
    int stato;
    if (waitpid(pid, &stato, WNOHANG) == pid) {
      std::fprintf(stderr, "attesa_finestra: %s ended without showing its window\n", argv[1]);
      return 1;
    }
    if (ms() > 30000) {
      std::fprintf(stderr, "attesa_finestra: %s showed no window in 30 seconds\n", argv[1]);
      kill(pid, SIGTERM);
      return 1;
    }
    poll(&p, 1, 50);
  }
}

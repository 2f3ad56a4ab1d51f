// The least an X client can pay for a label that changes its look 30 times a second: a window,
// a 185 x 52 px image in memory shared with the server, and at each change one put of it and a
// flush, with nothing drawn and nothing else done. tools/measure/response.py runs it beside the
// app's shining page, so the app's figure can be read against what no client goes under.
// Usage: selvarin_x_floor [CHANGES_A_SECOND]   (on $DISPLAY, until stopped)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

int main(int argc, char** argv) {
  constexpr unsigned kW = 185, kH = 52;
  const long changes = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 30;
  Display* d = XOpenDisplay(nullptr);
  if (!d || changes <= 0 || !XShmQueryExtension(d)) {
    std::fprintf(stderr, "selvarin_x_floor: no X display with shared memory\n");
    return 1;
  }
  const int s = DefaultScreen(d);
  const Window win = XCreateSimpleWindow(d, RootWindow(d, s), 0, 0, 1280, 720, 0, 0, WhitePixel(d, s));
  XStoreName(d, win, "x-floor");
  XMapWindow(d, win);
  GC gc = XCreateGC(d, win, 0, nullptr);
  XShmSegmentInfo seg{};
  XImage* img = XShmCreateImage(d, DefaultVisual(d, s), static_cast<unsigned>(DefaultDepth(d, s)), ZPixmap,
                                nullptr, &seg, kW, kH);
  if (!img) return 1;
  const std::size_t bytes = static_cast<std::size_t>(img->bytes_per_line) * kH;
  seg.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (seg.shmid < 0) return 1;
  seg.shmaddr = img->data = static_cast<char*>(shmat(seg.shmid, nullptr, 0));
  seg.readOnly = True;
  XShmAttach(d, &seg);
  XSync(d, False);
  shmctl(seg.shmid, IPC_RMID, nullptr);
  timespec next{};
  clock_gettime(CLOCK_MONOTONIC, &next);
  const long step = 1000000000L / changes;
  for (unsigned frame = 0;; ++frame) {
    std::memset(img->data, static_cast<int>((frame % 8) * 30), bytes);  // eight looks, as the label's
    XShmPutImage(d, win, gc, img, 0, 0, 400, 300, kW, kH, False);
    XFlush(d);
    next.tv_nsec += step;
    if (next.tv_nsec >= 1000000000L) {
      next.tv_nsec -= 1000000000L;
      ++next.tv_sec;
    }
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
  }
}

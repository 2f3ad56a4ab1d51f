// The window's changed part sent to a real X server (an Xvfb of the test's own), read back from
// the server and compared with the surface the app drew into: after each send, after a resize,
// and on a server without shared memory, where the pixels go in the requests.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/sdl/x11_window_copy.h"

namespace sel {
namespace {

// An X server of the test's own, on a display number it chooses itself.
class OwnXServer {
 public:
  explicit OwnXServer(std::vector<std::string> extra) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      std::vector<std::string> args{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "640x480x24",
                                    "-nolisten", "tcp"};
      args.insert(args.end(), extra.begin(), extra.end());
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execvp("Xvfb", argv.data());
      _exit(127);
    }
    close(fds[1]);
    char buf[32] = {};
    std::size_t got = 0;
    while (got < sizeof buf - 1) {
      const ssize_t n = read(fds[0], buf + got, sizeof buf - 1 - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
      if (buf[got - 1] == '\n') break;
    }
    close(fds[0]);
    if (got > 0) display_ = ":" + std::string(buf, got - 1);
  }
  ~OwnXServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  [[nodiscard]] const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// The window's pixels as the server holds them, against the surface's.
int pixelsOff(Display* d, Window w, SDL_Surface* s) {
  XImage* img = XGetImage(d, w, 0, 0, static_cast<unsigned>(s->w), static_cast<unsigned>(s->h), AllPlanes, ZPixmap);
  if (!img) return -1;
  int off = 0;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) off += (XGetPixel(img, x, y) & 0xFFFFFF) != (row[x] & 0xFFFFFF);
  }
  XDestroyImage(img);
  return off;
}

struct Case {
  const char* name;
  std::vector<std::string> serverOptions;
  bool shared;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class X11Copy : public ::testing::TestWithParam<Case> {};

TEST_P(X11Copy, TheWindowShowsWhatWasDrawnAfterEachSendAndAfterAResize) {
  OwnXServer server(GetParam().serverOptions);
  if (server.display().empty()) GTEST_SKIP() << "no Xvfb on this machine";
  setenv("DISPLAY", server.display().c_str(), 1);
  // As the app opens its window where the only OpenGL is drawn in software: SDL's own X11
  // surface, not one drawn through OpenGL.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  ASSERT_EQ(SDL_VideoInit("x11"), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("copy", 0, 0, 320, 240, SDL_WINDOW_RESIZABLE);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  ASSERT_NE(r, nullptr) << SDL_GetError();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_EQ(SDL_GetWindowWMInfo(window, &info), SDL_TRUE);
  Display* d = info.info.x11.display;
  const Window xw = info.info.x11.window;
  // The window mapped and its first picture, whole.
  for (int k = 0; k < 50; ++k) {
    SDL_PumpEvents();
    SDL_Delay(2);
  }
  {
  X11WindowCopy copy(window);
  ASSERT_TRUE(copy.available());
  const auto draw = [&](SDL_Color c, SDL_Rect area) {
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
    SDL_RenderFillRect(r, &area);
    SDL_RenderFlush(r);
    ASSERT_TRUE(copy.send(SDL_GetWindowSurface(window), area));
    XSync(d, False);  // the test waits for the server; the app does not
  };
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  draw({20, 30, 40, 0}, {0, 0, w, h});
  EXPECT_EQ(copy.shared(), GetParam().shared);
  EXPECT_EQ(pixelsOff(d, xw, SDL_GetWindowSurface(window)), 0);
  draw({200, 10, 90, 0}, {10, 12, 57, 33});
  draw({1, 250, 3, 0}, {300, 200, 40, 60});  // partly outside the window
  EXPECT_EQ(pixelsOff(d, xw, SDL_GetWindowSurface(window)), 0);

  SDL_SetWindowSize(window, 200, 150);
  for (int k = 0; k < 50; ++k) {
    SDL_PumpEvents();
    SDL_Delay(2);
  }
  copy.surfaceMayChange();
  SDL_GetWindowSize(window, &w, &h);
  ASSERT_EQ(w, 200);
  draw({90, 90, 250, 0}, {0, 0, w, h});
  draw({255, 255, 255, 0}, {50, 60, 20, 10});
  EXPECT_EQ(copy.shared(), GetParam().shared);
  EXPECT_EQ(pixelsOff(d, xw, SDL_GetWindowSurface(window)), 0) << "after the resize";
  }

  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(window);
  SDL_VideoQuit();
}

INSTANTIATE_TEST_SUITE_P(Servers, X11Copy,
                         ::testing::Values(Case{"SharedMemory", {}, true},
                                           Case{"NoSharedMemory", {"-extension", "MIT-SHM"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sel

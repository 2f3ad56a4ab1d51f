#pragma once
// The changed part of an SDL window's software surface sent to an X server by the app itself.
// SDL's own update of a window surface on X11 puts the image and then waits for the server's
// answer (XSync): every change of a small animation woke the app twice and the server for a
// reply. Here the put is only flushed. The surface SDL keeps for the window on a local server
// lies in memory shared with the server already: the server is told where (a segment of our
// own naming over the same memory) and reads the rectangle from there; anywhere else the
// rectangle's pixels go in the request. Where the window is not an X11 window, or its pixels
// are not laid out as its visual, `send` says false and the caller lets SDL update the window.
//
// Nothing waits for the server to have read the rectangle: should it read late, what it finds
// is the newer picture, whose own rectangle follows in a later request, so the window always
// ends on the last picture drawn.
#include <SDL.h>

#include <memory>

namespace sel {

class X11WindowCopy {
 public:
  explicit X11WindowCopy(SDL_Window* window);
  ~X11WindowCopy();
  X11WindowCopy(const X11WindowCopy&) = delete;
  X11WindowCopy& operator=(const X11WindowCopy&) = delete;

  [[nodiscard]] bool available() const noexcept { return impl_ != nullptr; }
  // Sends `area` of the window's surface (SDL_GetWindowSurface) to the window.
  bool send(SDL_Surface* surface, const SDL_Rect& area);
  // The window's surface may be made again (a resize, a reset of the renderer): it is looked
  // at afresh before the next send.
  void surfaceMayChange() noexcept;
  // Whether the last send read the pixels from shared memory (for tests).
  [[nodiscard]] bool shared() const noexcept;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sel

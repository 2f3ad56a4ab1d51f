/*
 * Copies a rectangle of a window's software surface to its X11 window. The constructor keeps an
 * Impl only for an X11 window whose visual has the expected pixel layout; without one, send()
 * returns false. send() lays an XImage over the surface's own pixels and uses it again until the
 * surface's address, size or pitch differs or surfaceMayChange() drops it. describe() tries shared
 * memory first and a plain image second, and both only borrow the pixels. Where SDL has no X11
 * driver, stubs that refuse every send take the place of all this.
 */
#include "platform/sdl/x11_window_copy.h"

#include <SDL_syswm.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#endif

namespace sel {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// Global because an Xlib error handler is given no pointer of the caller's; attach() clears it
// before asking and reads it after.
bool attachFailed = false;
int noteAttachError(Display*, XErrorEvent*) {
  attachFailed = true;
  return 0;
}

struct Segment {
  int id = -1;
  std::size_t offset = 0;  // of the address asked about, from the segment's start
  std::size_t size = 0;
};

// The System V shared memory segment that holds `p`, as the process's own map shows it (such a
// mapping is named "/SYSV<key>" and its inode is the segment's id).
Segment segmentHolding(const void* p) {
  // The id stays -1 when the map cannot be opened or `p` lies in no such segment, and describe()
  // then uses a plain image.
  Segment found;
  std::FILE* maps = std::fopen("/proc/self/maps", "re");
  if (!maps) return found;
  char line[512];
  const auto at = reinterpret_cast<std::uintptr_t>(p);
  while (std::fgets(line, sizeof line, maps)) {
    unsigned long long from = 0, to = 0, inode = 0;
    char path[256] = "";
    // An anonymous mapping has no path, so only three fields are read and the line is passed over.
    if (std::sscanf(line, "%llx-%llx %*s %*s %*s %llu %255s", &from, &to, &inode, path) != 4) continue;
    if (at < from || at >= to) continue;
    if (std::strncmp(path, "/SYSV", 5) == 0 && inode <= static_cast<unsigned long long>(INT32_MAX)) {
      // With a mapping 0x7000-0x9000 and `p` at 0x7100, the offset is 0x100 and the size 0x2000.
      found = {static_cast<int>(inode), static_cast<std::size_t>(at - from), static_cast<std::size_t>(to - from)};
    }
    // Mappings do not overlap, so the one that holds `p` ends the search whether or not it is a
    // segment.
    break;
  }
  std::fclose(maps);
  return found;
}

}  // namespace

struct X11WindowCopy::Impl {
  Display* display = nullptr;
  Window window = 0;
  GC gc = nullptr;
  Visual* visual = nullptr;
  unsigned depth = 0;
  bool haveShm = false;
  bool attached = false;
  XShmSegmentInfo segment{};
  XImage* image = nullptr;
  const void* pixels = nullptr;  // the surface the image describes
  int w = 0, h = 0, pitch = 0;

  // The display and the window were obtained from SDL, so neither is closed here; only the
  // graphics context is our own.
  ~Impl() {
    drop();
    if (gc) XFreeGC(display, gc);
  }

  void drop() {
    if (attached) {
      XShmDetach(display, &segment);
      attached = false;
    }
    if (image) {
      // XDestroyImage would free a plain image's data as well.
      image->data = nullptr;  // the pixels are the surface's
      XDestroyImage(image);
      image = nullptr;
    }
    pixels = nullptr;
  }

  // An image over the surface's pixels: in shared memory when they lie in a segment the server
  // can attach, in the requests otherwise.
  bool describe(SDL_Surface* s) {
    drop();
    auto* data = static_cast<char*>(s->pixels);
    const Segment seg = haveShm ? segmentHolding(data) : Segment{};
    const std::size_t bytes = static_cast<std::size_t>(s->pitch) * static_cast<std::size_t>(s->h);
    // The whole surface must lie inside the segment: 800 x 600 with a pitch of 3200 needs
    // 1,920,000 bytes from the offset on.
    if (seg.id >= 0 && seg.offset + bytes <= seg.size) {
      segment = {};
      segment.shmid = seg.id;
      // The segment's start, not the surface's: Xlib tells the server where the pixels are as the
      // distance of the image's data from this address.
      segment.shmaddr = data - seg.offset;
      segment.readOnly = True;
      image = XShmCreateImage(display, visual, depth, ZPixmap, data, &segment, static_cast<unsigned>(s->w),
                              static_cast<unsigned>(s->h));
      // XShmCreateImage works out its own row length, and a pitch that differs would skew the
      // picture. It is compared before attach(), so a rejected image leaves no attachment behind.
      if (image && image->bytes_per_line == s->pitch && attach()) {
        remember(s);
        return true;
      }
      if (image) {
        image->data = nullptr;
        XDestroyImage(image);
        image = nullptr;
      }
    }
    image = XCreateImage(display, visual, depth, ZPixmap, 0, data, static_cast<unsigned>(s->w),
                         static_cast<unsigned>(s->h), 32, s->pitch);
    if (!image) return false;
    remember(s);
    return true;
  }

  void remember(SDL_Surface* s) {
    pixels = s->pixels;
    w = s->w;
    h = s->h;
    pitch = s->pitch;
  }

  // A server on another machine cannot attach: it says so in an error, caught here.
  bool attach() {
    // Errors of earlier requests reach the previous handler before ours goes in; the second XSync
    // brings the answer to the attach while ours is still there. Xlib's default handler would end
    // the program.
    XSync(display, False);
    attachFailed = false;
    auto* before = XSetErrorHandler(noteAttachError);
    const bool asked = XShmAttach(display, &segment) != 0;
    XSync(display, False);
    XSetErrorHandler(before);
    attached = asked && !attachFailed;
    if (asked && attachFailed) haveShm = false;  // not to be tried again
    return attached;
  }
};

X11WindowCopy::X11WindowCopy(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo needs the caller's SDL version filled in first.
  SDL_VERSION(&info.version);
  if (!window || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  // Built aside and moved into impl_ only at the end, so an early return leaves available() false
  // and frees what was made.
  auto impl = std::make_unique<Impl>();
  impl->display = info.info.x11.display;
  impl->window = info.info.x11.window;
  XWindowAttributes attrs{};
  if (!XGetWindowAttributes(impl->display, impl->window, &attrs)) return;
  // Only the layout SDL gives a TrueColor window of 24 or 32 bits: 32-bit pixels 0x00RRGGBB.
  if ((attrs.depth != 24 && attrs.depth != 32) || !attrs.visual || attrs.visual->red_mask != 0xFF0000 ||
      attrs.visual->green_mask != 0xFF00 || attrs.visual->blue_mask != 0xFF) {
    return;
  }
  impl->visual = attrs.visual;
  impl->depth = static_cast<unsigned>(attrs.depth);
  impl->haveShm = XShmQueryExtension(impl->display) != 0;
  impl->gc = XCreateGC(impl->display, impl->window, 0, nullptr);
  if (!impl->gc) return;
  impl_ = std::move(impl);
}

// Defined here, where Impl is complete, because the unique_ptr has to delete it.
X11WindowCopy::~X11WindowCopy() = default;

void X11WindowCopy::surfaceMayChange() noexcept {
  if (impl_) impl_->drop();
}

bool X11WindowCopy::shared() const noexcept { return impl_ && impl_->attached; }

bool X11WindowCopy::send(SDL_Surface* surface, const SDL_Rect& area) {
  if (!impl_ || !surface || !surface->pixels || surface->format->BytesPerPixel != 4 ||
      surface->format->Rmask != 0xFF0000 || surface->format->Gmask != 0xFF00 || surface->format->Bmask != 0xFF) {
    return false;
  }
  Impl& x = *impl_;
  if ((!x.image || x.pixels != surface->pixels || x.w != surface->w || x.h != surface->h ||
       x.pitch != surface->pitch) &&
      !x.describe(surface)) {
    return false;
  }
  SDL_Rect whole{0, 0, surface->w, surface->h}, part{};
  // An area wholly outside the surface counts as sent, since nothing is left for the caller to
  // update. On an 800-pixel-wide surface, x = 790 with width 20 is cut to width 10.
  if (SDL_IntersectRect(&whole, &area, &part) != SDL_TRUE) return true;
  const auto pw = static_cast<unsigned>(part.w), ph = static_cast<unsigned>(part.h);
  if (x.attached) {
    // Source and destination corners are the same because the surface covers the window pixel for
    // pixel. The last argument asks for no completion event.
    XShmPutImage(x.display, x.window, x.gc, x.image, part.x, part.y, part.x, part.y, pw, ph, False);
  } else {
    XPutImage(x.display, x.window, x.gc, x.image, part.x, part.y, part.x, part.y, pw, ph);
  }
  XFlush(x.display);
  return true;
}

#else

struct X11WindowCopy::Impl {};
X11WindowCopy::X11WindowCopy(SDL_Window*) {}
X11WindowCopy::~X11WindowCopy() = default;
void X11WindowCopy::surfaceMayChange() noexcept {}
bool X11WindowCopy::shared() const noexcept { return false; }
bool X11WindowCopy::send(SDL_Surface*, const SDL_Rect&) { return false; }

#endif

}  // namespace sel

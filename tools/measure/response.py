#!/usr/bin/env python3
"""How the app answers in a real window under Xvfb, beside Chromium in a window of the same size,
in one run:
- a press to the changed picture: a button press sent through XTest, then the window read back
  (XGetImage) until the pressed part differs; the MBTI button of the menu for the app, a page
  that changes its colour on mousedown for Chromium; and, for the app, a release over that
  button to the next screen's first picture (the MBTI test's intro message);
- minimised: CPU and wakeups a second (context switches of every thread) while the window is
  iconified as a window manager does it (_NET_WM_STATE_HIDDEN set, the window unmapped);
- the meaning page of a type, whose DETAIL label shines: CPU of the app and of the X server
  together, beside Chromium's static page and, the fair peer, Chromium showing a page whose
  185 x 52 px label changes its look 30 times a second (a CSS steps() animation), each with its
  X server; and the floor: the least any X client pays for such a change (x_floor.cpp).
Latencies are medians over many presses; each CPU figure is one reading. Usage: response.py BUILD_DIR [PRESSES] [SECONDS]
The X display is SELVARIN_MEASURE_DISPLAY (default :72), the windows' size SELVARIN_MEASURE_SIZE
(default 1280x720)."""
import ctypes
import ctypes.util
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TICK = os.sysconf("SC_CLK_TCK")
# The window's size: 1280 x 720, or SELVARIN_MEASURE_SIZE (e.g. 1600x720, a 20:9 window, where the
# background shows beside the design box).
W, H = (int(v) for v in os.environ.get("SELVARIN_MEASURE_SIZE", "1280x720").split("x"))


def on_window(dx, dy):
    """A point of the 1920 x 1080 design in the window, through its letterbox."""
    scale = min(W / 1920, H / 1080)
    return round((W - 1920 * scale) / 2 + dx * scale), round((H - 1080 * scale) / 2 + dy * scale)


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int)]


class X:
    """The few Xlib and XTest calls this needs, through ctypes (no headers, no bindings)."""

    def __init__(self, display):
        self.x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.t = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XGetImage.restype = ctypes.POINTER(XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.x.XInternAtom.restype = ctypes.c_ulong
        self.x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                           ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
        for f in ("XMapWindow", "XUnmapWindow", "XDeleteProperty"):
            getattr(self.x, f).argtypes = [ctypes.c_void_p, ctypes.c_ulong] + ([ctypes.c_ulong] if f == "XDeleteProperty" else [])
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.t.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.t.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                ctypes.c_ulong]
        self.d = self.x.XOpenDisplay(display.encode())
        if not self.d:
            raise RuntimeError(f"cannot open the display {display}")

    def grab(self, win, x, y, w, h):
        """The bytes of a part of a window (ZPixmap, all planes)."""
        img = self.x.XGetImage(self.d, win, x, y, w, h, 0xFFFFFFFF, 2)
        if not img:
            return b""
        data = ctypes.string_at(img.contents.data, img.contents.bytes_per_line * h)
        self.x.XDestroyImage(img)
        return data

    def move(self, x, y):
        self.t.XTestFakeMotionEvent(self.d, -1, x, y, 0)
        self.x.XSync(self.d, 0)

    def button(self, down):
        self.t.XTestFakeButtonEvent(self.d, 1, 1 if down else 0, 0)
        self.x.XFlush(self.d)

    def iconify(self, win, on):
        """What a window manager does to minimise a window, and to restore it."""
        state = self.x.XInternAtom(self.d, b"_NET_WM_STATE", 0)
        if on:
            hidden = (ctypes.c_ulong * 1)(self.x.XInternAtom(self.d, b"_NET_WM_STATE_HIDDEN", 0))
            self.x.XChangeProperty(self.d, win, state, 4, 32, 0, hidden, 1)  # XA_ATOM, PropModeReplace
            self.x.XUnmapWindow(self.d, win)
        else:
            self.x.XDeleteProperty(self.d, win, state)
            self.x.XMapWindow(self.d, win)
        self.x.XSync(self.d, 0)


def threads_of(pid):
    try:
        return [f"/proc/{pid}/task/{t}" for t in os.listdir(f"/proc/{pid}/task")]
    except OSError:
        return []


def tree(pid):
    out = [pid]
    for child in subprocess.run(["pgrep", "-P", str(pid)], capture_output=True, text=True).stdout.split():
        out += tree(int(child))
    return out


def usage(pids):
    """CPU seconds and context switches (wakeups) of the processes, all their threads. The CPU time
    is the scheduler's own count in nanoseconds (schedstat) where the kernel keeps it: the clock
    ticks of /proc/PID/stat are 10 ms, a tenth of a percent over a 10 s reading."""
    cpu, switches = 0.0, 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            ticks = (int(fields[11]) + int(fields[12])) / TICK
        except OSError:
            continue
        ran = 0
        try:
            for task in threads_of(pid):
                with open(f"{task}/schedstat") as f:
                    ran += int(f.read().split()[0])
            cpu += ran / 1e9 if ran else ticks
        except (OSError, ValueError, IndexError):
            cpu += ticks
        for task in threads_of(pid):
            try:
                with open(f"{task}/status") as f:
                    for line in f:
                        if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                            switches += int(line.split()[1])
            except OSError:
                pass
    return cpu, switches


def rate(pids_of, seconds):
    """Percent of a core and wakeups a second over `seconds`."""
    c0, s0 = usage(pids_of())
    t0 = time.monotonic()
    time.sleep(seconds)
    c1, s1 = usage(pids_of())
    dt = time.monotonic() - t0
    return (c1 - c0) / dt * 100, (s1 - s0) / dt


def window_of(name):
    for _ in range(100):
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                             capture_output=True, text=True).stdout.split()
        if out:
            return int(out[-1])
        time.sleep(0.1)
    raise RuntimeError(f"no window named {name}")


def press_latency(x, win, px, py, box, presses, away):
    """Milliseconds from a press at (px, py) of the window to a changed picture in `box`."""
    bx, by, bw, bh = box
    out = []
    for _ in range(presses):
        x.move(px, py)
        time.sleep(0.25)
        before = x.grab(win, bx, by, bw, bh)
        t0 = time.perf_counter()
        x.button(True)
        changed = None
        while time.perf_counter() - t0 < 1.0:
            if x.grab(win, bx, by, bw, bh) != before:
                changed = time.perf_counter()
                break
        x.move(*away)  # released away from the button: it only looks pressed, and nothing opens
        x.button(False)
        time.sleep(0.3)
        if changed is not None:
            out.append((changed - t0) * 1000)
    return out


def open_latency(x, win, bx, by, times, env):
    """Milliseconds from a release over the menu's MBTI button to the test's first picture (its
    intro message in the middle of the window); then back to the menu (Return, BackSpace, Tab to
    YA, Return)."""
    out = []
    box = (W // 2 - 100, H // 2 - 40, 200, 80)
    for _ in range(times):
        x.move(bx, by)
        x.button(True)
        time.sleep(0.3)
        before = x.grab(win, *box)
        t0 = time.perf_counter()
        x.button(False)
        while time.perf_counter() - t0 < 2.0:
            if x.grab(win, *box) != before:
                out.append((time.perf_counter() - t0) * 1000)
                break
        time.sleep(0.6)
        for k in ("Return", "BackSpace", "Tab", "Return"):
            subprocess.run(["xdotool", "key", "--window", str(win), k], check=True, env=env)
            time.sleep(0.6)
        time.sleep(1)
    return out


def xvfb(display):
    proc = subprocess.Popen(["Xvfb", display, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    return proc


def stop(*procs):
    for p in procs:
        p.terminate()
        p.wait()


def measure_app(build, display, presses, seconds, env):
    server = xvfb(display)
    x = X(display)
    app = subprocess.Popen([os.path.join(build, "selvarin"), "--no-ads"], env=env)
    result = {}
    try:
        win = window_of("SELVARIN")
        subprocess.run(["xdotool", "windowmove", str(win), "0", "0"], check=True, env=env)
        subprocess.run(["xdotool", "windowsize", str(win), str(W), str(H)], check=True, env=env)
        time.sleep(3)  # the splash ends and the menu stands
        # The MBTI button, at (1010, 480) of the 1920 x 1080 design.
        bx, by = on_window(1010, 480)
        result["press"] = press_latency(x, win, bx, by, (bx - 110, by - 50, 220, 100), presses, (40, 40))
        result["open"] = open_latency(x, win, bx, by, max(3, presses // 3), env)
        x.iconify(win, True)
        time.sleep(1)
        result["minimised"] = rate(lambda: [app.pid], seconds)
        x.iconify(win, False)
        time.sleep(1)
        # Into the MBTI test, past its intro message, Space to the result.
        x.move(bx, by)
        x.button(True)
        time.sleep(0.05)
        x.button(False)
        time.sleep(0.8)
        subprocess.run(["xdotool", "key", "--window", str(win), "Return"], check=True, env=env)
        time.sleep(0.5)
        subprocess.run(["xdotool", "key", "--window", str(win), "space"], check=True, env=env)
        time.sleep(1)
        # DETAIL on the result (1700, 900 of the design) opens the meaning page, whose DETAIL shines.
        x.move(*on_window(1700, 900))
        x.button(True)
        time.sleep(0.05)
        x.button(False)
        x.move(5, 5)
        time.sleep(1.5)
        result["page"] = x.grab(win, 0, 0, W, H)
        result["shining"] = rate(lambda: [app.pid], seconds)
        result["shining_x"] = rate(lambda: [server.pid], seconds)
    finally:
        stop(app, server)
    return result


PAGE = """<!doctype html><title>answer</title>
<body style="margin:0;height:100vh;background:#FFF7E8;font:40px sans-serif"
 onmousedown="document.body.style.background='#0F766E'" onmouseup="document.body.style.background='#FFF7E8'">
<h1>SELVARIN</h1><p>A static page for comparison; a press turns it teal.</p>"""

# The fair peer of the shining page: a 185 x 52 px label whose look changes 30 times a second
# (a sweep of light across it in 30 steps a second), the rest of the page still.
SHINING_PAGE = """<!doctype html><title>shining</title>
<style>
body{margin:0;height:100vh;overflow:hidden;background:#FFF7E8;font:40px sans-serif}
#label{position:absolute;left:900px;top:560px;width:185px;height:52px;border-radius:26px;
 background:linear-gradient(100deg,#0F766E 40%,#7FE0D6 50%,#0F766E 60%) 0 0/370px 52px #0F766E;
 color:#fff;font:bold 28px sans-serif;line-height:52px;text-align:center;
 animation:sweep 1s steps(30) infinite}
@keyframes sweep{from{background-position:185px 0}to{background-position:-185px 0}}
</style>
<h1>SELVARIN</h1><p>A still page with one shining label.</p><div id="label">DETAIL</div>"""


def start_chromium(display, html, env):
    """Chromium alone on a fresh X server, showing `html` in an app window of the measured size."""
    chromium = shutil.which("chromium")
    if not chromium:
        return None
    server = xvfb(display)
    page = tempfile.NamedTemporaryFile("w", suffix=".html", delete=False)
    page.write(html)
    page.close()
    profile = tempfile.mkdtemp()
    args = [chromium, f"--user-data-dir={profile}", "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--disable-gpu", f"--window-size={W},{H}",
            "--window-position=0,0", f"--app=file://{page.name}"]
    if os.geteuid() == 0:
        args.insert(1, "--no-sandbox")
    browser = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return server, browser, profile, page.name


def stop_chromium(server, browser, profile, page):
    browser.terminate()
    browser.wait()
    server.terminate()
    server.wait()
    shutil.rmtree(profile, ignore_errors=True)
    os.unlink(page)


def measure_chromium_shining(display, seconds, env):
    """Chromium's processes and the X server while the shining label page stands."""
    started = start_chromium(display, SHINING_PAGE, env)
    if not started:
        return None
    server, browser = started[0], started[1]
    X(display).move(5, 5)
    result = {}
    try:
        time.sleep(6)
        window_of("shining")
        time.sleep(1)
        result["shining"] = rate(lambda: tree(browser.pid), seconds)
        result["shining_x"] = rate(lambda: [server.pid], seconds)
    finally:
        stop_chromium(*started)
    return result


def measure_chromium(display, presses, seconds, env):
    started = start_chromium(display, PAGE, env)
    if not started:
        return None
    server, browser = started[0], started[1]
    x = X(display)
    result = {}
    try:
        time.sleep(6)
        win = window_of("answer")
        cx, cy = W // 2, H // 2
        result["press"] = press_latency(x, win, cx, cy, (cx - 110, cy - 50, 220, 100), presses, (cx + 200, cy + 100))
        x.move(5, 5)
        time.sleep(1)
        result["static"] = rate(lambda: tree(browser.pid), seconds)
        result["static_x"] = rate(lambda: [server.pid], seconds)
        x.iconify(win, True)
        time.sleep(1)
        result["minimised"] = rate(lambda: tree(browser.pid), seconds)
        x.iconify(win, False)
    finally:
        stop_chromium(*started)
    return result


def measure_floor(build, display, seconds, env):
    """The least any X client pays for the shining label: tools/measure/x_floor.cpp, which puts a
    185 x 52 px image from shared memory 30 times a second and does nothing else, and its X server."""
    floor = os.path.join(build, "selvarin_x_floor")
    if not os.path.exists(floor):
        return None
    server = xvfb(display)
    client = subprocess.Popen([floor, "30"], env=env)
    result = {}
    try:
        time.sleep(2)
        result["client"] = rate(lambda: [client.pid], seconds)
        result["x"] = rate(lambda: [server.pid], seconds)
    finally:
        stop(client, server)
    return result


def median(v):
    return statistics.median(v) if v else float("nan")


def main():
    build = sys.argv[1]
    presses = int(sys.argv[2]) if len(sys.argv) > 2 else 45
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 10
    display = os.environ.get("SELVARIN_MEASURE_DISPLAY", ":72")
    # A card saved on the way goes into a folder of this run's own, never the user's pictures.
    pictures = tempfile.mkdtemp()
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"),
               XDG_PICTURES_DIR=pictures)
    env.pop("SDL_VIDEODRIVER", None)
    env.pop("SDL_RENDER_DRIVER", None)
    os.environ["DISPLAY"] = display  # for xdotool
    a = measure_app(build, display, presses, seconds, env)
    if os.environ.get("SELVARIN_MEASURE_PAGE"):  # the page measured, as raw 32-bit pixels, for a look
        open(os.environ["SELVARIN_MEASURE_PAGE"], "wb").write(a["page"])
    c = measure_chromium(display, presses, seconds, env)
    cs = measure_chromium_shining(display, seconds, env)
    fl = measure_floor(build, display, seconds, env)
    shutil.rmtree(pictures, ignore_errors=True)
    print(f"real window {W} x {H} under Xvfb, {seconds:.0f} s per reading")
    p = a["press"]
    print(f"  press to changed picture, the app: median {median(p):5.1f} ms over {len(p)} presses"
          + (f" (fastest {min(p):.1f}, slowest {max(p):.1f})" if p else ""))
    if c:
        q = c["press"]
        print(f"  press to changed picture, Chromium: median {median(q):5.1f} ms over {len(q)} presses"
              + (f" (fastest {min(q):.1f}, slowest {max(q):.1f})" if q else ""))
    o = a["open"]
    print(f"  release over MBTI to the test's first picture, the app: median {median(o):5.1f} ms over {len(o)}"
          + (f" (fastest {min(o):.1f}, slowest {max(o):.1f})" if o else ""))
    print(f"  minimised, the app:  {a['minimised'][0]:6.3f} % of a core, {a['minimised'][1]:5.1f} wakeups a second")
    if c:
        print(f"  minimised, Chromium: {c['minimised'][0]:6.3f} % of a core, {c['minimised'][1]:5.1f} wakeups a second"
              " (all processes)")
    app_line, app_x = with_x_server(a["shining"], a["shining_x"])
    print(f"  meaning page, DETAIL shining: the app {app_line}")
    if c:
        print(f"  Chromium, static page: {c['static'][0]:.2f} % + X server {c['static_x'][0]:.2f} %"
              f" = {c['static'][0] + c['static_x'][0]:.2f} % of a core")
    def beside_app(both):
        return f" (the app and its X server {app_x / both:.2f}x of it)" if both > 0 else ""
    if cs:
        line, both = with_x_server(cs["shining"], cs["shining_x"])
        print(f"  Chromium, a 185 x 52 px label changing 30 times a second: {line}{beside_app(both)}")
    if fl:
        line, both = with_x_server(fl["client"], fl["x"])
        print(f"  the least an X client pays for that change (one shared-memory put a change, nothing drawn):"
              f" {line}{beside_app(both)}")


def with_x_server(client, server):
    """A client's and its X server's (CPU %, wakeups a second) as one line, and their CPU together."""
    both = client[0] + server[0]
    return (f"{client[0]:.2f} % + X server {server[0]:.2f} % = {both:.2f} % of a core;"
            f" {client[1]:.0f} + {server[1]:.0f} wakeups a second"), both


if __name__ == "__main__":
    main()

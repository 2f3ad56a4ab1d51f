#!/usr/bin/env python3
"""What the app costs in a real window: CPU per second, wakeups per second and resident memory of
the app under Xvfb, driven by xdotool as a user would, beside Chromium showing a static page in a
window of the same size, in one run. CPU is the threads' own run time (/proc/.../schedstat, in
nanoseconds); a wakeup is a context switch of any of the threads (voluntary or not). The app
runs three times: with no audio device at all, which shows what the rest of the app costs; with
SDL's dummy audio driver, whose thread mixes in real time as a sound card's would but which gives
a program one device only (so the music goes through the clicks' mixer); and with SDL's disk
driver writing into /dev/null, in real time as well, which like a desktop's sound server gives
the music a device of its own beside the clicks'. The tours of every screen run on the last.
Usage: window.py BUILD_DIR [SECONDS]
The X display is SELVARIN_MEASURE_DISPLAY (default :71)."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

def rss_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def tree_rss(pid):
    total = 0.0
    for child in subprocess.run(["pgrep", "-P", str(pid)], capture_output=True, text=True).stdout.split():
        total += tree_rss(int(child))
    try:
        total += rss_mib(pid)
    except OSError:
        pass
    return total


def descendants(pid):
    out = [pid]
    for child in subprocess.run(["pgrep", "-P", str(pid)], capture_output=True, text=True).stdout.split():
        out += descendants(int(child))
    return out


def threads(pid, tree=False):
    """{(pid, tid): (name, run nanoseconds, context switches)} of the process (and its children)."""
    found = {}
    for p in descendants(pid) if tree else [pid]:
        try:
            tids = os.listdir(f"/proc/{p}/task")
        except OSError:
            continue
        for tid in tids:
            try:
                with open(f"/proc/{p}/task/{tid}/schedstat") as f:
                    ns = int(f.read().split()[0])
                with open(f"/proc/{p}/task/{tid}/status") as f:
                    status = dict(line.split(":", 1) for line in f if ":" in line)
                switches = int(status["voluntary_ctxt_switches"]) + int(status["nonvoluntary_ctxt_switches"])
                found[(p, tid)] = (status["Name"].strip(), ns, switches)
            except (OSError, KeyError, ValueError):
                continue
    return found


class Reading:
    """CPU (% of a core) and wakeups per second over a stretch, in all and per thread name."""

    def __init__(self, pid, seconds, tree=False):
        before, start = threads(pid, tree), time.monotonic()
        time.sleep(seconds)
        after, took = threads(pid, tree), time.monotonic() - start
        self.cpu, self.wakeups, self.by_name = 0.0, 0.0, {}
        for key, (name, ns, sw) in after.items():
            _, ns0, sw0 = before.get(key, (name, 0, 0))
            cpu, wake = (ns - ns0) / 1e9 / took * 100, (sw - sw0) / took
            self.cpu += cpu
            self.wakeups += wake
            c, w = self.by_name.get(name, (0.0, 0.0))
            self.by_name[name] = (c + cpu, w + wake)
        self.main = self.by_name.get("selvarin", (0.0, 0.0))

    def audio(self):
        """What SDL's audio threads took ("SDLAudioP..." and the like)."""
        c = sum(v[0] for k, v in self.by_name.items() if k.startswith("SDLAudio"))
        w = sum(v[1] for k, v in self.by_name.items() if k.startswith("SDLAudio"))
        return c, w

    def line(self, what, split=True):
        ac, aw = self.audio()
        out = f"  {what:27s} {self.cpu:5.2f} % of a core, {self.wakeups:5.1f} wakeups/s"
        if split:
            out += f" (main thread {self.main[0]:.2f} %, {self.main[1]:.1f}/s; audio threads {ac:.2f} %, {aw:.1f}/s)"
        return out


def xdo(*args):
    subprocess.run(["xdotool", *args], check=True)


def window_of(pid, name):
    for _ in range(100):
        out = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", name],
                             capture_output=True, text=True).stdout.split()
        if out:
            return out[0]
        time.sleep(0.1)
    raise RuntimeError(f"no window named {name}")


def click(win, x, y):
    """A tap at a design point of the 1920 x 1080 design, in the 1280 x 720 window."""
    xdo("mousemove", "--window", win, str(int(x * 2 / 3)), str(int(y * 2 / 3)))
    xdo("mousedown", "1")
    time.sleep(0.05)
    xdo("mouseup", "1")


def key(win, name):
    xdo("key", "--window", win, name)


def still_screens(build, env, seconds):
    """The menu, then a still MBTI item with its intro gone: a reading of each."""
    app = subprocess.Popen([os.path.join(build, "selvarin"), "--no-ads"], env=env, stderr=subprocess.DEVNULL)
    try:
        win = window_of(app.pid, "SELVARIN")
        xdo("windowmove", win, "0", "0")
        time.sleep(3)  # the splash ends and the menu stands
        menu = Reading(app.pid, seconds)
        menu_rss = rss_mib(app.pid)
        click(win, 1010, 480)  # MBTI
        time.sleep(0.5)
        key(win, "Return")  # the intro message
        time.sleep(1)
        still = Reading(app.pid, seconds)
        return app, win, menu, menu_rss, still
    except BaseException:
        app.terminate()
        app.wait()
        raise


def main():
    build = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    display = os.environ.get("SELVARIN_MEASURE_DISPLAY", ":71")
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # A card saved on the way goes into a folder of this run's own, never the user's pictures.
    pictures = tempfile.mkdtemp()
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", XDG_PICTURES_DIR=pictures)
    env.pop("SDL_VIDEODRIVER", None)
    env.pop("SDL_RENDER_DRIVER", None)
    os.environ["DISPLAY"] = display
    time.sleep(1)
    # Without any audio device the app runs silent: no audio thread at all.
    print("reading the app without audio ...", file=sys.stderr)
    silent, _, silent_menu, _, silent_still = still_screens(build, dict(env, SDL_AUDIODRIVER="none"), seconds)
    silent.terminate()
    silent.wait()
    print("reading the app with dummy audio ...", file=sys.stderr)
    dummy, _, dummy_menu, _, dummy_still = still_screens(build, env, seconds)
    dummy.terminate()
    dummy.wait()
    print("reading the app with disk audio into /dev/null, then three tours ...", file=sys.stderr)
    disk = dict(env, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=os.devnull)
    app, win, menu, menu_rss, still = still_screens(build, disk, seconds)
    try:
        # Every kind of screen, three times over: Space along the tests and results, the arrows
        # of the info tour, then Back to the menu and into the MBTI test again.
        peak, after = rss_mib(app.pid), []
        for tour in range(3):
            for _ in range(9):
                key(win, "space")
                time.sleep(0.6)
                key(win, "Return")  # the intro message of a test, where there is one
                time.sleep(0.4)
                peak = max(peak, rss_mib(app.pid))
            for _ in range(10):
                click(win, 1810, 900)
                time.sleep(0.8)
                peak = max(peak, rss_mib(app.pid))
            after.append(rss_mib(app.pid))
            key(win, "BackSpace")
            time.sleep(0.5)
            key(win, "Tab")     # the question starts on TIDAK
            time.sleep(0.2)
            key(win, "Return")  # YA: back to the menu
            time.sleep(1)
            click(win, 1010, 480)
            time.sleep(0.5)
            key(win, "Return")
            time.sleep(0.5)
    finally:
        app.terminate()
        app.wait()

    chromium = shutil.which("chromium")
    chrome_cpu = chrome_rss = None
    if chromium:
        page = tempfile.NamedTemporaryFile("w", suffix=".html", delete=False)
        page.write("<!doctype html><title>static</title><body style='background:#FFF7E8;font:40px sans-serif'>"
                   "<h1>SELVARIN</h1><p>A static page for comparison.</p>")
        page.close()
        profile = tempfile.mkdtemp()
        args = [chromium, f"--user-data-dir={profile}", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--disable-gpu", "--window-size=1280,720",
                "--window-position=0,0", f"file://{page.name}"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        browser = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            time.sleep(6)
            chrome = Reading(browser.pid, seconds, tree=True)
            chrome_cpu = chrome.cpu
            chrome_rss = tree_rss(browser.pid)
        finally:
            browser.terminate()
            browser.wait()
            shutil.rmtree(profile, ignore_errors=True)
            os.unlink(page.name)
    xvfb.terminate()
    xvfb.wait()
    shutil.rmtree(pictures, ignore_errors=True)

    print(f"real window 1280 x 720 under Xvfb, --no-ads, {seconds:.0f} s per reading")
    print(menu.line("menu (disk audio):") + f", {menu_rss:.1f} MiB resident")
    print(still.line("still MBTI item (disk):"))
    print(dummy_menu.line("menu (dummy audio):"))
    print(dummy_still.line("still MBTI item (dummy):"))
    print(silent_menu.line("menu (no audio):"))
    print(silent_still.line("still MBTI item (no audio):"))
    print(f"  every kind of screen:       {peak:5.1f} MiB resident at most; after each of three tours "
          + ", ".join(f"{a:.1f}" for a in after) + " MiB")
    if chrome_cpu is not None:
        print(chrome.line("Chromium, static page:", split=False) +
              f" (all processes), {chrome_rss:.1f} MiB resident")


if __name__ == "__main__":
    main()

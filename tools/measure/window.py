#!/usr/bin/env python3
"""What the app costs in a real window: CPU per second and resident memory of the app under Xvfb,
driven by xdotool as a user would, beside Chromium showing a static page in a window of the same
size, in one run. Usage: window.py BUILD_DIR [SECONDS]
The X display is SELVARIN_MEASURE_DISPLAY (default :71)."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """User and system time of the process and its threads, in seconds."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def rss_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def tree_cpu(pid):
    """CPU of a process and all its children (Chromium runs several)."""
    total = 0.0
    try:
        out = subprocess.run(["pgrep", "-P", str(pid)], capture_output=True, text=True).stdout.split()
    except OSError:
        out = []
    for child in out:
        total += tree_cpu(int(child))
    try:
        total += cpu_seconds(pid)
    except OSError:
        pass
    return total


def tree_rss(pid):
    total = 0.0
    for child in subprocess.run(["pgrep", "-P", str(pid)], capture_output=True, text=True).stdout.split():
        total += tree_rss(int(child))
    try:
        total += rss_mib(pid)
    except OSError:
        pass
    return total


def cpu_share(pid, seconds, tree=False):
    measure = tree_cpu if tree else cpu_seconds
    before, start = measure(pid), time.monotonic()
    time.sleep(seconds)
    return (measure(pid) - before) / (time.monotonic() - start) * 100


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
    app = subprocess.Popen([os.path.join(build, "selvarin"), "--no-ads"], env=env)
    try:
        win = window_of(app.pid, "SELVARIN")
        xdo("windowmove", win, "0", "0")
        time.sleep(3)  # the splash ends and the menu stands
        menu_cpu = cpu_share(app.pid, seconds)
        menu_rss = rss_mib(app.pid)
        click(win, 1010, 480)  # MBTI
        time.sleep(0.5)
        key(win, "Return")  # the intro message
        time.sleep(1)
        still_cpu = cpu_share(app.pid, seconds)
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
            chrome_cpu = cpu_share(browser.pid, seconds, tree=True)
            chrome_rss = tree_rss(browser.pid)
        finally:
            browser.terminate()
            browser.wait()
            shutil.rmtree(profile, ignore_errors=True)
            os.unlink(page.name)
    xvfb.terminate()
    xvfb.wait()
    shutil.rmtree(pictures, ignore_errors=True)

    print(f"real window 1280 x 720 under Xvfb, {seconds:.0f} s per reading")
    print(f"  animated menu:          {menu_cpu:5.1f} % of a core, {menu_rss:5.1f} MiB resident")
    print(f"  still MBTI test screen: {still_cpu:5.1f} % of a core")
    print(f"  every kind of screen:   {peak:5.1f} MiB resident at most; after each of three tours "
          + ", ".join(f"{a:.1f}" for a in after) + " MiB")
    if chrome_cpu is not None:
        print(f"  Chromium, static page:  {chrome_cpu:5.1f} % of a core, {chrome_rss:5.1f} MiB resident (all processes)")


if __name__ == "__main__":
    main()

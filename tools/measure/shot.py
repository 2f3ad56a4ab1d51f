#!/usr/bin/env python3
"""The headless shot beside headless Chromium on the same static page, in one run: the ENFJ
meaning page as the app draws it, and as a static HTML file (its background SVG, its texts in
the same fonts) that Chromium renders to a PNG of the same size. Wall time and peak resident
memory of each, the median of several runs, and their ratios.
Usage: shot.py BUILD_DIR [RUNS]"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def enfj():
    """The four texts of the ENFJ meaning page, from the content table."""
    text = open(os.path.join(ROOT, "content", "mbti_types.txt"), encoding="utf-8").read()
    fields = dict(re.findall(r"^@ENFJ (\w+)\n(.*?)(?=^@)", text, re.S | re.M))
    return fields["nickname"].strip(), fields["description"].strip("\n")


def page(folder):
    nickname, description = enfj()
    fonts = os.path.join(ROOT, "assets", "fonts")
    bg = os.path.join(ROOT, "assets", "sprites", "bg_pages_0.svg")
    lines = "<br>".join(description.splitlines())
    html = f"""<!doctype html><meta charset="utf-8"><title>ENFJ</title><style>
@font-face {{ font-family: NotoR; src: url("file://{fonts}/NotoSans-Regular.ttf"); }}
@font-face {{ font-family: NotoB; src: url("file://{fonts}/NotoSans-Bold.ttf"); }}
html, body {{ margin: 0; width: 1920px; height: 1080px; overflow: hidden; }}
body {{ background: url("file://{bg}") 0 0 / 1920px 1080px; text-align: center; }}
h1 {{ font: 96px NotoB; margin: 40px 0 0; }} h2 {{ font: 30px NotoB; margin: 10px 0 0; }}
p {{ font: 38px/60px NotoR; margin: 40px auto; width: 1850px; }}
</style><h1>ENFJ</h1><h2>DIKENAL SEBAGAI</h2><h2>{nickname}</h2><p>{lines}</p>"""
    path = os.path.join(folder, "enfj.html")
    open(path, "w", encoding="utf-8").write(html)
    return path


def timed(cmd, env=None):
    """Wall seconds (by the clock here: /usr/bin/time counts in hundredths) and peak resident MiB
    (by /usr/bin/time) of a command."""
    start = time.perf_counter()
    out = subprocess.run(["/usr/bin/time", "-f", "%M", *cmd], capture_output=True, text=True, env=env)
    seconds = time.perf_counter() - start
    if out.returncode != 0:
        raise RuntimeError(f"{cmd[0]} failed: {out.stderr[-500:]}")
    kib = out.stderr.strip().splitlines()[-1].split()[0]
    return seconds, int(kib) / 1024


def main():
    build = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    folder = tempfile.mkdtemp()
    script = os.path.join(folder, "enfj.txt")
    open(script, "w").write(f"set hasil ENFJ\ngo r_arti\nwait 1\nshot {folder}/app.png\n")
    html = page(folder)
    chromium = shutil.which("chromium")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    app, browser = [], []
    for _ in range(runs):
        app.append(timed([os.path.join(build, "selvarin"), "--headless", "--script", script], env))
        if chromium:
            profile = tempfile.mkdtemp(dir=folder)
            args = [chromium, "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                    "--disable-component-update", "--disable-sync", f"--user-data-dir={profile}",
                    "--hide-scrollbars", "--window-size=1920,1080", f"--screenshot={folder}/chromium.png",
                    f"file://{html}"]
            if os.geteuid() == 0:
                args.insert(1, "--no-sandbox")
            browser.append(timed(args))
    shutil.rmtree(folder, ignore_errors=True)
    t_app = statistics.median(t for t, _ in app)
    m_app = statistics.median(m for _, m in app)
    print(f"headless shot of the ENFJ meaning page, median of {runs} runs")
    print(f"  the app:  {t_app * 1000:6.0f} ms, {m_app:6.1f} MiB peak")
    if browser:
        t_b = statistics.median(t for t, _ in browser)
        m_b = statistics.median(m for _, m in browser)
        print(f"  Chromium: {t_b * 1000:6.0f} ms, {m_b:6.1f} MiB peak (its largest process)")
        print(f"  the app is {t_b / t_app:.1f}x faster and {m_b / m_app:.1f}x lighter"
              " (the aim: at least 10x faster and 15x lighter)")


if __name__ == "__main__":
    main()

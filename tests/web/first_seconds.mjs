// When a phone's user sees the menu, beside a static page of the same menu, in one run: a
// measurement, not a test. The phone: 915 x 412 CSS px landscape, pixel ratio 2.625, touch, 4x
// CPU slowdown, slow 4G (150 ms latency, 1.6 Mbps down, 750 kbps up); the site served as a
// static host serves it (tools/web/serve.py: gzip, cache headers). Three kinds of visit, each
// in a browser profile of its own: a first visit (empty cache, the service worker blocked), a
// returning visit (the worker installed by an earlier visit, nothing changed since), and an
// offline one (the same, with the network off).
//
// "Menu on screen" is what a user sees: the page is filmed (DevTools screencast) and the time
// counted is that of the first frame that matches the finished menu (a frame taken once the app
// says it is on the menu with every picture in), within a tolerance, since the menu's eye moves.
// Beside it, the moment the page holds an accessible "MBTI" button (what a screen reader finds),
// and the browser's largest contentful paint with the element it chose. The static page has the
// menu's background, its texts and its 7 buttons in the same fonts, at the app's places.
// Usage: node first_seconds.mjs SITE_DIR [RUNS] [--trace DIR] (SELVARIN_VISITS=first,returning,offline:
// which visits; SELVARIN_TRACE=1: every frame's time and how far it is from the finished menu;
// --trace DIR: a DevTools trace of each of the app's visits into DIR, from the navigation to the
// finished menu, for the DevTools' performance panel)
import { launchChromium, PHONE, slowPhone } from "./site.mjs";
import { spawn } from "node:child_process";
import { cp, mkdtemp, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { inflateSync } from "node:zlib";

const here = dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const traceAt = args.indexOf("--trace");
const traceDir = traceAt >= 0 ? resolve(args.splice(traceAt, 2)[1]) : null;
const root = resolve(args[0] || join(here, "../../build-web/site"));
const runs = Number(args[1] || 3);
const trace = !!process.env.SELVARIN_TRACE;

// A frame matches the reference when fewer than this share of its pixels differ from it by more
// than CHANNEL in a colour channel: the eye (its blink, its look) stays under it, the loading
// screen, the splash and a menu without its buttons or texts do not.
const SHARE = 0.02, CHANNEL = 40;

const phone = PHONE;
// What a trace records: the timeline's own categories, V8's (the WebAssembly's compilation among
// them), the page's marks and the decoding of pictures. Not the layers' pictures
// ("disabled-by-default-devtools.timeline.picture"): recording them adds 50 to 70 ms at 4x to
// every paint of the page, which the trace then shows as the page's own work.
const TRACED = ["devtools.timeline", "disabled-by-default-devtools.timeline", "disabled-by-default-devtools.timeline.frame",
                "toplevel", "v8", "v8.wasm", "disabled-by-default-v8.wasm.detailed", "blink", "blink.user_timing", "loading",
                "cc", "gpu", "ServiceWorker", "navigation", "disabled-by-default-v8.cpu_profiler"];
let traced = 0;
// --- the server: a copy of the site with the static page beside it, served by tools/web/serve.py
// (PORT 0: one the system picks). "The network off" is this server stopped: nothing answers.
async function serve(dir, port = 0) {
  const server = spawn("python3", [join(here, "../../tools/web/serve.py"), dir, String(port), "127.0.0.1"],
                       { stdio: ["ignore", "pipe", "inherit"] });
  if (!port) {
    port = await new Promise((ok, fail) => {
      server.stdout.once("data", (d) => ok(Number(String(d).trim())));
      server.once("exit", (code) => fail(new Error(`serve.py ended (${code})`)));
    });
  } else {
    await waitForPort(port);
  }
  return { server, port, url: `http://127.0.0.1:${port}/` };
}

async function waitForPort(port) {
  for (let k = 0; k < 100; k++) {
    if (await fetch(`http://127.0.0.1:${port}/manifest.json`).then(() => true, () => false)) return;
    await new Promise((ok) => setTimeout(ok, 50));
  }
  throw new Error(`serve.py did not come up on port ${port}`);
}

async function stop(server) {
  if (server.exitCode !== null) return;
  const ended = new Promise((ok) => server.once("exit", ok));
  server.kill();
  await ended;
}

// --- the screencast's PNG frames, decoded to RGB (8-bit RGB or RGBA, not interlaced) ---------
function decodePng(buf) {
  let pos = 8, width = 0, height = 0, bpp = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString("ascii", pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || (data[9] !== 2 && data[9] !== 6) || data[12] !== 0) throw new Error("unexpected PNG form");
      bpp = data[9] === 6 ? 4 : 3;
    } else if (type === "IDAT") {
      idat.push(data);
    } else if (type === "IEND") {
      break;
    }
    pos += 12 + len;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * bpp;
  const rgb = Buffer.alloc(width * height * 3);
  let prev = Buffer.alloc(stride), line = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const at = y * (stride + 1), filter = raw[at];
    for (let x = 0; x < stride; x++) {
      const a = x >= bpp ? line[x - bpp] : 0, b = prev[x], c = x >= bpp ? prev[x - bpp] : 0;
      let v = raw[at + 1 + x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[x] = v & 255;
    }
    for (let x = 0; x < width; x++) {
      for (let k = 0; k < 3; k++) rgb[(y * width + x) * 3 + k] = line[x * bpp + k];
    }
    [prev, line] = [line, prev];
  }
  return { width, height, rgb };
}

function differingShare(a, b) {
  if (a.width !== b.width || a.height !== b.height) return 1;
  let off = 0;
  for (let p = 0; p < a.rgb.length; p += 3) {
    if (Math.abs(a.rgb[p] - b.rgb[p]) > CHANNEL || Math.abs(a.rgb[p + 1] - b.rgb[p + 1]) > CHANNEL ||
        Math.abs(a.rgb[p + 2] - b.rgb[p + 2]) > CHANNEL) off++;
  }
  return off / (a.width * a.height);
}

// --- what the page itself notes: the accessible button's arrival, the largest paints ---------
function watchPage() {
  window.firstSeconds = { button: -1, lcp: [] };
  const look = () => {
    if (window.firstSeconds.button >= 0) return;
    for (const b of document.querySelectorAll("button")) {
      if (b.textContent.trim() === "MBTI") {
        window.firstSeconds.button = performance.now();
        seen.disconnect();
        return;
      }
    }
  };
  const seen = new MutationObserver(look);
  seen.observe(document, { childList: true, subtree: true, characterData: true });
  const name = (el) => !el ? "?" : el.closest("#loading") ? "the loading screen's text" :
    `${el.tagName.toLowerCase()}${el.id ? "#" + el.id : ""}`;
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) window.firstSeconds.lcp.push({ t: e.startTime, size: e.size, what: name(e.element) });
  }).observe({ type: "largest-contentful-paint", buffered: true });
}

// --- one visit -------------------------------------------------------------------------------
// The app is on the menu and the loading indication is away (it covers the canvas while a
// picture of the screen is missing).
const appDone = () => window.selvarinReady === true &&
  Module.ccall("sel_query", "string", ["string"], ["screen"]) === "menu" &&
  !["first", "shown", "failed"].some((c) => document.getElementById("loading").classList.contains(c));
const peerDone = () => document.readyState === "complete" && document.fonts.status === "loaded";

async function prime(context, url, isApp) {
  const page = await context.newPage();
  await page.goto(url);
  if (isApp) {
    // Installed (every file kept) and serving this page, and the first screen's rasters kept.
    for (let k = 0; ; k++) {
      if (await page.evaluate(async () => (await navigator.serviceWorker.getRegistration())?.active?.state === "activated" &&
                                          !!navigator.serviceWorker.controller &&
                                          performance.getEntriesByName("selvarin-rasters-kept").length > 0)) break;
      if (k > 600) throw new Error(`${url}: the service worker was not installed in a minute`);
      await page.waitForTimeout(100);
    }
  }
  await page.waitForTimeout(300);
  await page.close();
}

async function visit(browser, kind, url, isApp) {
  const context = await browser.newContext({ ...phone, serviceWorkers: kind === "first" ? "block" : "allow" });
  if (kind !== "first") await prime(context, url, isApp);
  if (kind === "offline") await stop(site.server);
  const page = await context.newPage();
  await page.addInitScript(watchPage);
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  await slowPhone(cdp);
  // Bytes that came over the network (not from the worker or the browser's cache).
  const fromNetwork = new Set();
  let bytes = 0;
  cdp.on("Network.responseReceived", (e) => {
    const r = e.response;
    if (r.url.startsWith("http") && !r.fromServiceWorker && !r.fromDiskCache && !r.fromPrefetchCache) fromNetwork.add(e.requestId);
  });
  cdp.on("Network.loadingFinished", (e) => { if (fromNetwork.has(e.requestId)) bytes += e.encodedDataLength; });
  const frames = [];
  cdp.on("Page.screencastFrame", (f) => {
    frames.push({ at: f.metadata.timestamp * 1000, png: f.data });
    cdp.send("Page.screencastFrameAck", { sessionId: f.sessionId }).catch(() => {});
  });
  await cdp.send("Page.startScreencast", { format: "png", maxWidth: phone.viewport.width, maxHeight: phone.viewport.height });
  const tracePath = traceDir && isApp ? join(traceDir, `${kind}-${++traced}.json`) : null;
  if (tracePath) await browser.startTracing(page, { path: tracePath, categories: TRACED });
  await page.goto(url, { waitUntil: "commit", timeout: 60000 });
  await page.waitForFunction(isApp ? appDone : peerDone, null, { timeout: 60000, polling: 250 });
  if (tracePath) await browser.stopTracing();
  await page.waitForTimeout(1200);  // the finished menu, and a frame of it
  const origin = await page.evaluate(() => performance.timeOrigin);
  const noted = await page.evaluate(() => ({ ...window.firstSeconds,
    marks: performance.getEntriesByType("mark").map((m) => `${m.name}:${Math.round(m.startTime)}`).join(" ") }));
  await cdp.send("Page.stopScreencast");
  await context.close();
  if (kind === "offline") site = await serve(work, site.port);
  if (!frames.length) throw new Error(`${url}: no frame filmed`);
  // The reference is the last frame: the finished menu. The menu was on screen from the first
  // frame from which on every frame matches it.
  const decoded = frames.map((f) => ({ at: f.at - origin, image: decodePng(Buffer.from(f.png, "base64")) }));
  const reference = decoded[decoded.length - 1].image;
  let first = decoded.length - 1;
  const shares = decoded.map((f) => differingShare(f.image, reference));
  while (first > 0 && shares[first - 1] < SHARE) first--;
  if (trace) {
    if (isApp) console.log(kind, "app's marks", noted.marks);
    console.log(kind, isApp ? "app" : "peer", decoded.map((f, k) => `${Math.round(f.at)}:${(shares[k] * 100).toFixed(1)}%`).join(" "));
    if (process.env.SELVARIN_FRAMES) {
      for (const [k, f] of frames.entries()) {
        await writeFile(join(process.env.SELVARIN_FRAMES, `${kind}-${isApp ? "app" : "peer"}-${Math.round(f.at - origin)}.png`),
                        Buffer.from(f.png, "base64"));
      }
    }
  }
  const lcp = noted.lcp[noted.lcp.length - 1];
  return { picture: decoded[first].at, button: noted.button, lcp, bytes };
}

// --- the static page: the menu's background, texts and buttons at the app's places -----------
async function menuLayout(browser, url) {
  const context = await browser.newContext({ ...phone, serviceWorkers: "block" });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(appDone, null, { timeout: 60000 });
  const layout = await page.evaluate(() => [...document.querySelectorAll("#semantics p, #semantics button")].map((e) => {
    const r = e.getBoundingClientRect();
    return { tag: e.tagName.toLowerCase(), text: e.textContent, box: [r.left, r.top, r.width, r.height].map(Math.round) };
  }));
  await context.close();
  return layout;
}

const BUTTON_PICTURES = { "MBTI": "spr_btn_mbti", "PERSONALITY PLUS": "spr_btn_pplus", "Kokology": "spr_btn_kokology",
                          "INFO": "spr_btn_info", "16 Personality": "spr_btn_browser_16",
                          "Personality plus": "spr_btn_browser_pplus", "Aplikasi Lainnya": "spr_btn_more" };

function staticPage(layout) {
  const esc = (s) => s.replace(/&/g, "&amp;").replace(/</g, "&lt;");
  const at = ([x, y, w, h]) => `left:${x}px;top:${y}px;width:${w}px;height:${h}px`;
  const parts = [];
  let title = true;
  for (const n of layout) {
    if (n.tag === "p") {
      const style = title ? `font:700 ${Math.round(n.box[3] * 0.8)}px sel-bold` : "font:13px/1.25 sel-regular";
      parts.push(`<p style="${at(n.box)};${style}">${esc(n.text)}</p>`);
      title = false;
    } else if (BUTTON_PICTURES[n.text]) {
      const face = n.text === "16 Personality" || n.text === "Personality plus" ? "400" : "700";
      parts.push(`<button style="${at(n.box)};font:${face} ${Math.round(n.box[3] * 0.3)}px sel-bold,sel-regular;` +
                 `background-image:url(sprites/${BUTTON_PICTURES[n.text]}_0.svg)">` +
                 `${esc(n.text)}</button>`);
    }
  }
  if (parts.filter((p) => p.startsWith("<button")).length !== 7) throw new Error("the menu's 7 buttons were not all found");
  return `<!doctype html><html lang="id"><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1"><title>SELVARIN</title>
<style>
@font-face { font-family: sel-bold; font-weight: 700; src: url(fonts/NotoSans-Bold.ttf); }
@font-face { font-family: sel-regular; src: url(fonts/NotoSans-Regular.ttf); }
@font-face { font-family: sel-bold; font-weight: 400; src: url(fonts/NotoSans-Regular.ttf); }
html, body { margin: 0; height: 100%; background: #FFF7E8; overflow: hidden; }
img { position: fixed; inset: 0; width: 100vw; height: 100vh; object-fit: cover; }
p, button { position: fixed; margin: 0; text-align: center; color: #000; }
button { border: 0; padding: 0; background: none center / 100% 100% no-repeat; color: #fff; }
</style>
<img src="sprites/bg_menu_0.svg" alt="">
${parts.join("\n")}
</html>`;
}

// --- the run ---------------------------------------------------------------------------------
const work = await mkdtemp(join(tmpdir(), "selvarin-first-seconds-"));
await cp(root, work, { recursive: true });
let site = await serve(work);
const url = site.url;
const browser = await launchChromium();
try {
  await writeFile(join(work, "menu.html"), staticPage(await menuLayout(browser, url)));
  const kinds = (process.env.SELVARIN_VISITS || "first,returning,offline").split(",");
  const results = {};
  for (const kind of kinds) {
    results[kind] = { app: [], peer: [] };
    for (let k = 0; k < runs; k++) {
      results[kind].app.push(await visit(browser, kind, url, true));
      if (kind !== "offline") results[kind].peer.push(await visit(browser, kind, url + "menu.html", false));
    }
  }
  const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  const s = (ms) => (ms / 1000).toFixed(2) + " s";
  const shown = (r) => Math.max(r.picture, r.button);
  const cell = (rs) => {
    if (!rs.length) return "—";
    const m = median(rs.map(shown));
    return `${s(m)} (picture ${s(median(rs.map((r) => r.picture)))}, button ${s(median(rs.map((r) => r.button)))}; ` +
           `${(median(rs.map((r) => r.bytes)) / 1024).toFixed(0)} KB from the network)`;
  };
  console.log(`the menu on screen with an accessible "MBTI" button, emulated phone (915x412, DPR 2.625, 4x CPU, ` +
              `slow 4G), served gzipped, median of ${runs}:`);
  console.log("| visit | app | static page | app / static |");
  console.log("|---|---|---|---|");
  const names = { first: "first visit (worker blocked)", returning: "returning visit (through the worker)", offline: "offline (the worker serving)" };
  for (const kind of kinds) {
    const { app, peer } = results[kind];
    const ratio = peer.length ? (median(app.map(shown)) / median(peer.map(shown))).toFixed(1) + "x" : "—";
    console.log(`| ${names[kind]} | ${cell(app)} | ${cell(peer)} | ${ratio} |`);
  }
  const lcps = (results.first?.app || []).map((r) => r.lcp).filter(Boolean);
  const lcp = lcps.sort((a, b) => a.t - b.t)[Math.floor(lcps.length / 2)];
  if (lcp) console.log(`  largest contentful paint on a first visit: ${s(lcp.t)}, ${lcp.what} (${lcp.size} px²)`);
} finally {
  await browser.close();
  await stop(site.server);
  await rm(work, { recursive: true, force: true });
}

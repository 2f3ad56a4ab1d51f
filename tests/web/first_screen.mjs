// When the menu is usable on an emulated mid-range phone, beside a static page, in one run: a
// measurement, not a test. The phone: 915 x 412 CSS px landscape, pixel ratio 2.625, touch, 4x
// CPU slowdown, slow 4G (150 ms latency, 1.6 Mbps down, 750 kbps up), a new user (empty cache,
// no service worker). "Menu usable" is the moment a tap at the MBTI button's drawn place opens
// the MBTI test: the page is tapped there again and again, and the first tap that opens it
// counts (the loading indication covers the canvas until every picture of the screen is there,
// so a tap that lands means the menu was drawn whole). The static page counts when a tap on its
// button works. Usage: node first_screen.mjs SITE_DIR [RUNS]
import { launchChromium, serveSite, PHONE, slowPhone } from "./site.mjs";
import { join, resolve } from "node:path";

const root = resolve(process.argv[2] || "../../build-web/site");
const runs = Number(process.argv[3] || 3);
const peer = "<!doctype html><html lang=en><meta name=viewport content='width=device-width'><title>peer</title>" +
             "<body style='margin:0;background:#FFF7E8;font:20px sans-serif'><h1>SELVARIN</h1>" +
             "<button id=b style='position:fixed;left:380px;top:180px;width:160px;height:60px' " +
             "onclick='window.tapped=true'>MBTI</button>";

const { server, url: base } = await serveSite(root, { "/peer.html": peer });

const browser = await launchChromium();
const phone = { ...PHONE, serviceWorkers: "block" };

// Where the MBTI button is drawn, found once on an unthrottled phone.
async function mbtiButton() {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(base);
  const at = await page.waitForFunction(() => window.selvarinReady &&
    Module.ccall("sel_query", "string", ["string"], ["screen"]) === "menu" &&
    Module.ccall("sel_query", "string", ["string"], ["element MbtiButton 1"]), null, { timeout: 30000 });
  const [x, y] = (await at.jsonValue()).split(" ").map(Number);
  await context.close();
  return { x, y };
}

// Milliseconds from navigation to the first tap that worked, and what was fetched until then.
async function usable(url, at, worked) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
  await slowPhone(cdp);
  const fetched = new Map();
  const urls = new Map();
  const t0 = Date.now();
  cdp.on("Network.requestWillBeSent", (e) => urls.set(e.requestId, e.request.url));
  cdp.on("Network.loadingFinished", (e) => {
    const u = urls.get(e.requestId) || "";
    if (!u.startsWith("http")) return;  // the frames the page cuts out of a file of frames
    fetched.set(e.requestId, e.encodedDataLength);
    if (process.env.SELVARIN_TRACE) console.log(Date.now() - t0, e.encodedDataLength, u.replace(/^.*\//, ""));
  });
  // Each tap's time, taken by the page itself as the touch arrives, and the first frame at which
  // the tap had worked.
  await page.addInitScript((source) => {
    const worked = new Function(`return (${source})()`);
    window.measuredTaps = [];
    addEventListener("pointerdown", (e) => window.measuredTaps.push(e.timeStamp), true);
    const look = (now) => {
      if (window.measuredTaps.length && worked()) window.measuredOpen = now;
      else requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  }, worked.toString());
  await page.goto(url, { waitUntil: "commit" });
  for (;;) {
    await page.touchscreen.tap(at.x, at.y).catch(() => {});
    if (await page.evaluate(worked).catch(() => false)) {
      // The tap that worked: the last one before the frame that showed it had.
      await page.waitForFunction(() => window.measuredOpen !== undefined);
      const t = await page.evaluate(() => Math.max(...window.measuredTaps.filter((x) => x < window.measuredOpen)));
      if (process.env.SELVARIN_TRACE) console.log(await page.evaluate(() => JSON.stringify([window.measuredOpen, window.measuredTaps.slice(-8).map(Math.round)])));
      const bytes = [...fetched.values()].reduce((a, b) => a + b, 0);
      const requests = fetched.size;
      const started = await page.evaluate(() => performance.getEntriesByName("selvarin-started")[0]?.startTime ?? -1);
      await page.waitForTimeout(15000);  // the rest loads in the background
      const all = [...fetched.values()].reduce((a, b) => a + b, 0);
      const result = { ms: t, started, requests, bytes, allRequests: fetched.size, allBytes: all };
      await context.close();
      return result;
    }
    if (Date.now() - t0 > 60000) throw new Error(`${url}: no tap worked in a minute`);
  }
}

const at = await mbtiButton();
const app = [], still = [];
for (let k = 0; k < runs; k++) {
  app.push(await usable(base, at, () => window.selvarinReady === true &&
    Module.ccall("sel_query", "string", ["string"], ["screen"]) === "r_tes_mbti"));
  still.push(await usable(base + "peer.html", { x: 460, y: 210 }, () => window.tapped === true));
}
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const kb = (b) => (b / 1024).toFixed(0) + " KB";
const a = app.map((r) => r.ms), p = still.map((r) => r.ms);
const last = app[app.length - 1];
console.log(`first screen, emulated phone (4x CPU, slow 4G, no service worker), ${runs} runs: the menu is usable ` +
            `${(median(a) / 1000).toFixed(2)} s after navigation (runs: ${a.map((m) => (m / 1000).toFixed(2)).join(", ")}); ` +
            `a static page ${(median(p) / 1000).toFixed(2)} s`);
console.log(`  the app started ${app.map((r) => (r.started / 1000).toFixed(2)).join(", ")} s after navigation; ` +
            `by then ${last.requests} requests, ${kb(last.bytes)}; the whole first visit ${last.allRequests} requests, ` +
            `${kb(last.allBytes)} (uncompressed)`);
await browser.close();
server.close();

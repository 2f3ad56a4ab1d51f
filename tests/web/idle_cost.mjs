// What the web app costs while nobody touches it, on an emulated mid-range phone (4x CPU
// slowdown): the main thread's busy time per second on the menu at rest (every picture in, no
// request in flight for 2 s), beside a static page of the same size, in one run. A measurement,
// not a test. Usage: node idle_cost.mjs SITE_DIR [SECONDS]
import { launchChromium, serveSite, PHONE } from "./site.mjs";
import { resolve } from "node:path";

const root = resolve(process.argv[2] || "../../build-web/site");
const seconds = Number(process.argv[3] || 5);
const peer = "<!doctype html><meta name=viewport content='width=device-width'><title>peer</title>" +
             "<body style='margin:0;background:#FFF7E8;font:20px sans-serif'><h1>SELVARIN</h1><p>A static page.</p>";

const { server, url: base } = await serveSite(root, { "/peer.html": peer });

const browser = await launchChromium();

// Busy milliseconds of the page's main thread per second, over `seconds` of idling.
async function busy(url, ready) {
  const context = await browser.newContext({ ...PHONE, serviceWorkers: "block" });
  const page = await context.newPage();
  let inFlight = 0, lastRequest = Date.now();
  page.on("request", () => { inFlight++; lastRequest = Date.now(); });
  for (const done of ["requestfinished", "requestfailed"]) page.on(done, () => { inFlight--; lastRequest = Date.now(); });
  const cdp = await context.newCDPSession(page);
  await cdp.send("Performance.enable");
  await page.goto(url);
  await ready(page);
  await page.waitForTimeout(2500);  // the splash has gone, the menu stands
  // Idle is after the pictures a user meets later have come in the background, and after the
  // first screen's rasters have been kept (once, on a visit that drew it from its SVGs).
  await page.waitForFunction(() => typeof pictures === "undefined" ||
                                   ([...pictures.values()].every((p) => p.state === "ready") &&
                                    performance.getEntriesByName("selvarin-rasters-kept").length > 0), null, { timeout: 60000 });
  // At rest: nothing asked of the network for two seconds.
  for (let k = 0; k < 300 && (inFlight > 0 || Date.now() - lastRequest < 2000); k++) await page.waitForTimeout(100);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  const metric = async () => (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
  const before = await metric();
  const start = Date.now();
  await page.waitForTimeout(seconds * 1000);
  const spent = (await metric()) - before;
  await context.close();
  return (spent * 1000) / ((Date.now() - start) / 1000);
}

const app = await busy(base, (p) => p.waitForFunction(() => window.selvarinReady === true, null, { timeout: 20000 }));
const still = await busy(base + "peer.html", async () => {});
console.log(`menu at rest, emulated phone at 4x CPU slowdown, ${seconds} s: the app keeps the main thread busy ` +
            `${app.toFixed(1)} ms per second; a static page ${still.toFixed(1)} ms per second`);
await browser.close();
server.close();

// Plays a complete MBTI run in Debian's Chromium on a phone-sized touch screen, by taps, and
// checks the result screen. Usage: node mbti_run.mjs [WEB_BUILD_DIR] [SCREENSHOT_DIR]
// The browser is chromium on PATH, or the one named by SELVARIN_CHROMIUM; none is downloaded.
import { launchChromium, serveSite, PHONE } from "./site.mjs";
import { mkdir } from "node:fs/promises";
import { join, resolve } from "node:path";

const root = resolve(process.argv[2] || "../../build-web/site");
const shots = resolve(process.argv[3] || "out");

function fail(why) {
  console.error("web test: " + why);
  process.exit(1);
}

const { server, url } = await serveSite(root);

const browser = await launchChromium(["--autoplay-policy=no-user-gesture-required"]);
const context = await browser.newContext(PHONE);
const page = await context.newPage();
const errors = [];
page.on("pageerror", (e) => errors.push(String(e)));
page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
page.on("response", (r) => { if (r.status() >= 400) errors.push(`${r.status()} ${r.url()}`); });

const query = (q) => page.evaluate((q) => Module.ccall("sel_query", "string", ["string"], [q]), q);
async function until(what, test, timeout = 5000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await query(what);
    if (test(value)) return value;
    if (Date.now() > end) fail(`waited for ${what}, last saw: ${JSON.stringify(value).slice(0, 300)}`);
    await page.waitForTimeout(20);
  }
}
async function tapElement(cls, k = 1) {
  const at = await until(`element ${cls} ${k}`, (v) => v.length > 0);
  const [x, y] = at.split(" ").map(Number);
  await page.touchscreen.tap(x, y);
}
const soal = async () => Number((await query("state")).match(/soal=(-?\d+)/)[1]);

const started = Date.now();
await page.goto(url);
await page.waitForFunction(() => window.selvarinReady === true, null, { timeout: 20000 });
const loadMs = Date.now() - started;
await until("screen", (s) => s === "menu", 10000);
await mkdir(shots, { recursive: true });
await page.waitForTimeout(300);
await page.screenshot({ path: join(shots, "web_menu.png") });

await tapElement("MbtiButton");
await until("screen", (s) => s === "r_tes_mbti");
const ok = (await until("dialog", (d) => d.startsWith("OK "))).split("\n")[0].split(" ");
await page.touchscreen.tap(Number(ok[1]), Number(ok[2]));
await until("dialog", (d) => d === "");
for (let item = 1; item <= 60; item++) {
  await until("state", (s) => s.includes(`soal=${item} `));
  const texts = await query("texts");
  if (!texts.includes(`Pernyataan ${item}\n`)) fail(`item ${item} is not on screen`);
  await tapElement("MbtiAnswerBoxA");
}
await until("screen", (s) => s === "r_hasil");
const texts = await until("texts", (t) => t.includes("ISTP"));
for (const line of ["INTROVERT (I) = 60%", "EKTROVERT (E) = 40%", "SENSING (S) = 80%", "INTUITION (N) = 20%",
                    "THINGKING (T) = 73%", "FEELING (F) = 27%", "JUDGING (J) = 40%", "PERCEIVING (P) = 60%"]) {
  if (!texts.includes(line + "\n")) fail(`the result lacks "${line}"`);
}
await page.waitForTimeout(200);
await page.screenshot({ path: join(shots, "web_mbti_result.png") });
if (await soal() !== 61) fail("the test did not end after item 60");
if (errors.length) fail("the page reported errors:\n" + errors.join("\n"));

// Once loaded, the app opens without a network: the service worker keeps its files.
await page.evaluate(() => navigator.serviceWorker.ready);
await page.waitForFunction(async () => {
  const files = (await (await fetch("assets.json")).json()).files.length;
  const names = await caches.keys();
  return names.length > 0 && (await (await caches.open(names[0])).keys()).length >= files;
}, null, { timeout: 20000, polling: 1000 });
await context.setOffline(true);
await page.reload();
await page.waitForFunction(() => window.selvarinReady === true, null, { timeout: 20000 });
await until("screen", (s) => s === "r_splash" || s === "menu");
// The texts too, without which no tap would leave the menu.
await page.waitForFunction(() => textsIn === true, null, { timeout: 20000 })
  .catch(() => fail("offline, the texts did not come from the worker's cache"));
await context.setOffline(false);
console.log(`web test: a full MBTI run by touch gave ISTP; page ready in ${loadMs} ms; it opens offline; ` +
            `screenshots in ${shots}`);
await browser.close();
server.close();

// What a phone user relies on, checked in Debian's Chromium without timing anything: an updated
// deploy is taken and the app still opens offline; the manifest makes the app installable; no
// black bars on a 20:9 screen; the browser's Back is the app's Back; a tap lands on its control
// while the viewport is shorter than the screen; no test ad; a tap that comes before the texts
// waits for them and then does what it would have; a damaged file is named instead of shown.
// Usage: node phone_checks.mjs SITE_DIR
import { launchChromium, serveSite, PHONE } from "./site.mjs";
import { createHash } from "node:crypto";
import { cp, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

const built = resolve(process.argv[2] || "../../build-web/site");

function fail(why) {
  console.error("phone checks: " + why);
  process.exit(1);
}

// A copy of the site, so that the update check can deploy over it.
const root = await mkdtemp(join(tmpdir(), "selvarin-site-"));
await cp(built, root, { recursive: true });
const { server, url } = await serveSite(root);

const browser = await launchChromium();
const phone = PHONE;

// A fresh phone on the app's menu; `before` is a page it showed first (history to go back to),
// `prepare` is done to the browser context first.
async function open(options, before = null, prepare = async () => {}) {
  const context = await browser.newContext({ ...phone, ...options });
  await prepare(context);
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  const query = (q) => page.evaluate((q) => Module.ccall("sel_query", "string", ["string"], [q]), q);
  const until = async (what, test, why) => {
    try {
      await page.waitForFunction(([q, source]) => window.selvarinReady &&
        new Function("v", `return (${source})(v)`)(Module.ccall("sel_query", "string", ["string"], [q])),
        [what, test.toString()], { timeout: 20000, polling: 50 });
    } catch { fail(`${why}: last saw ${JSON.stringify(await query(what).catch(() => "")).slice(0, 200)}`); }
  };
  const tap = async (cls) => {
    const [x, y] = (await query(`element ${cls} 1`)).split(" ").map(Number);
    await page.touchscreen.tap(x, y);
  };
  if (before) await page.goto(before);
  await page.goto(url);
  await until("screen", (s) => s === "menu", "the menu never came");
  return { context, page, query, until, tap, errors };
}

// --- an updated deploy is taken on the next or second visit; offline use keeps working -------
{
  const { context, page } = await open({});
  const first = JSON.parse(await readFile(join(root, "assets.json"), "utf8")).hash;
  // The first visit's worker has kept the deploy and taken the page.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction((hash) => navigator.serviceWorker.controller !== null &&
                                       caches.keys().then((k) => k.includes("selvarin-" + hash)), first,
                             { timeout: 20000, polling: 200 }).catch(() => fail("the worker kept nothing"));
  // A deploy: app.js changes, and the build's hashes and the worker with it.
  const assets = JSON.parse(await readFile(join(root, "assets.json"), "utf8"));
  const appJs = (await readFile(join(root, "app.js"), "utf8")) + "\nwindow.selvarinDeploy = 2;\n";
  await writeFile(join(root, "app.js"), appJs);
  assets.sha256["app.js"] = createHash("sha256").update(appJs).digest("hex");
  const oldHash = assets.hash;
  assets.hash = createHash("sha256").update(JSON.stringify(assets.sha256)).digest("hex");
  await writeFile(join(root, "assets.json"), JSON.stringify(assets));
  const sw = await readFile(join(root, "sw.js"), "utf8");
  await writeFile(join(root, "sw.js"), sw.replace(oldHash, assets.hash));

  // Each visit opens the app afresh, as a user coming back does. Between two visits the new
  // worker is let finish: it takes the page when it has the whole deploy. (Nothing here polls
  // the cache storage, which would hold the worker's copying back.)
  let taken = false;
  let visitPage = page;
  for (let visit = 1; visit <= 2 && !taken; visit++) {
    await visitPage.close();
    visitPage = await context.newPage();
    await visitPage.goto(url);
    const changed = visitPage.evaluate(() => new Promise((ok) => {
      navigator.serviceWorker.addEventListener("controllerchange", () => ok(true), { once: true });
      setTimeout(() => ok(false), 30000);
    })).catch(() => false);
    await visitPage.waitForFunction(() => window.selvarinReady === true, null, { timeout: 20000 });
    taken = await visitPage.evaluate(() => window.selvarinDeploy === 2);
    if (!taken) await changed;
  }
  if (!taken) fail("two visits after a deploy still ran the old app.js");
  await context.setOffline(true);
  await visitPage.reload();
  await visitPage.waitForFunction(() => window.selvarinReady === true, null, { timeout: 20000 })
    .catch(() => fail("the app does not open offline after the update"));
  if (!(await visitPage.evaluate(() => window.selvarinDeploy === 2))) fail("offline, the old deploy came back");
  await context.close();
}

// --- installable: icons of the right sizes, and Chromium's own verdict ----------------------
{
  const { context, page, query } = await open({});
  const manifest = await page.evaluate(async () => (await fetch("manifest.json")).json());
  for (const [field, want] of [["display", "fullscreen"], ["orientation", "landscape"], ["name", "SELVARIN"],
                               ["short_name", "SELVARIN"]]) {
    if (manifest[field] !== want) fail(`the manifest's ${field} is ${manifest[field]}, not ${want}`);
  }
  if (!manifest.theme_color || !manifest.background_color) fail("the manifest has no theme or background colour");
  for (const size of [192, 512]) {
    const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}`);
    if (!icon) fail(`the manifest has no ${size} px icon`);
    const got = await page.evaluate(async (src) => {
      const img = new Image();
      img.src = src;
      await img.decode();
      return [img.naturalWidth, img.naturalHeight];
    }, icon.src);
    if (got[0] !== size || got[1] !== size) fail(`${icon.src} is ${got.join("x")}, not ${size}x${size}`);
  }
  const cdp = await context.newCDPSession(page);
  // A test browser's context is a private one, which Chromium never installs from; anything
  // else it finds is the page's.
  const errs = (await cdp.send("Page.getInstallabilityErrors")).installabilityErrors
    .filter((e) => e.errorId !== "in-incognito");
  if (errs.length) fail("not installable: " + JSON.stringify(errs));

  // --- the bars of a 20:9 screen show the background, never black; no test ad on the menu ---
  if ((await query("texts")).includes("IKLAN UJI")) fail("a test ad shows on the menu of the release build");
  const dark = await page.evaluate(() => {
    const c = document.getElementById("app");
    const probe = document.createElement("canvas");
    probe.width = c.width;
    probe.height = c.height;
    const p = probe.getContext("2d");
    p.drawImage(c, 0, 0);
    const out = [];
    for (const x of [1, Math.floor(c.width * 0.05), c.width - Math.floor(c.width * 0.05), c.width - 2]) {
      for (const y of [1, Math.floor(c.height / 2), c.height - 2]) {
        const [r, g, b] = p.getImageData(x, y, 1, 1).data;
        if (r + g + b < 120) out.push(`${x},${y}`);
      }
    }
    return out;
  });
  if (dark.length) fail("black in the bars of a 20:9 screen at " + dark.join(" "));
  await context.close();
}

// --- the browser's Back is the app's Back ---------------------------------------------------
{
  const { context, page, query, until, tap, errors } = await open({}, "about:blank");
  await tap("MbtiButton");
  await until("screen", (s) => s === "r_tes_mbti", "the MBTI button did not open the test");
  await until("dialog", (d) => d.startsWith("OK "), "the test's intro message did not show");
  const ok = (await query("dialog")).split("\n")[0].split(" ");
  await page.touchscreen.tap(Number(ok[1]), Number(ok[2]));
  await until("dialog", (d) => d === "", "the intro message did not close");
  await page.evaluate(() => history.back());
  await until("question", (q) => q === "BACK TO MENU ?", "history.back() on the test did not ask to go back");
  await page.evaluate(() => history.back());
  await until("question", (q) => q === "", "a second Back did not close the question");
  if (await query("screen") !== "r_tes_mbti" || !page.url().startsWith(url)) fail("Back left the test");
  await page.evaluate(() => history.back());
  await until("question", (q) => q === "BACK TO MENU ?", "Back did not ask again: the page lost its entry");
  const yes = (await query("dialog")).split("\n").find((l) => l.startsWith("YA ")).split(" ");
  await page.touchscreen.tap(Number(yes[1]), Number(yes[2]));
  await until("screen", (s) => s === "menu", "YA did not go to the menu");
  // The menu has no Back of its own: the browser's Back leaves the app.
  await page.evaluate(() => history.back());
  await page.waitForURL("about:blank", { timeout: 20000 }).catch(() => fail("Back on the menu did not leave the app"));
  if (errors.length) fail("the page reported errors:\n" + errors.join("\n"));
  await context.close();
}

// --- a tap lands on its control with the viewport shorter than the screen ---------------------
{
  const { context, page, query, until, tap } = await open({ viewport: { width: 915, height: 330 },
                                                            screen: { width: 915, height: 412 } });
  const box = await page.evaluate(() => {
    const c = document.getElementById("app");
    const r = c.getBoundingClientRect();
    return { w: r.width, h: r.height, pw: c.width, ph: c.height, ratio: devicePixelRatio, vh: visualViewport.height };
  });
  if (Math.abs(box.h - box.vh) > 1) fail(`the canvas is ${box.h} px tall in a visible screen of ${box.vh}`);
  if (Math.abs(box.pw - box.w * box.ratio) > 1 || Math.abs(box.ph - box.h * box.ratio) > 1) {
    fail(`the canvas's pixels (${box.pw}x${box.ph}) do not match its box (${box.w}x${box.h})`);
  }
  await tap("MbtiButton");
  await until("screen", (s) => s === "r_tes_mbti", "a tap on the MBTI button missed it in a short viewport");
  if (!(await query("state")).includes("play=1")) fail("the MBTI test did not start");
  await context.close();
}

// --- the texts come late: a tap on the menu waits for them, then opens the test --------------
{
  let release;
  const gate = new Promise((ok) => { release = ok; });
  // (No service worker: it would answer from its cache, past the route.)
  const { context, page, query, until, tap, errors } = await open({ serviceWorkers: "block" }, null, (context) =>
    context.route("**/content/**", async (route) => { await gate; await route.continue(); }));
  await tap("MbtiButton");
  await page.waitForFunction(() => document.getElementById("loading").classList.contains("shown"), null,
                             { timeout: 20000 }).catch(() => fail("a tap before the texts came showed no loading indication"));
  if (await query("screen") !== "menu") fail("a tap before the texts came left the menu");
  release();
  await until("screen", (s) => s === "r_tes_mbti", "the tap that waited for the texts did not open the test");
  const first = (await readFile(join(root, "content", "mbti_statements.txt"), "utf8")).split("\n")
    .find((l) => /^1\|/.test(l)).split("|")[2];
  // (The test goes to the page as its source: the statement is written into it.)
  const shown = new Function("t", `return t.includes(${JSON.stringify(first)});`);
  await until("texts", shown, "the test shows no statement after the texts came");
  await page.waitForFunction(() => !document.getElementById("loading").classList.contains("shown"), null,
                             { timeout: 20000 }).catch(() => fail("the loading indication stayed after the texts came"));
  if (await query("content") !== "in time") fail("something read the texts before the page had handed them over");
  if (errors.length) fail("the page reported errors:\n" + errors.join("\n"));
  await context.close();
}

// --- the first screen first: the splash's and the menu's pictures are in before the app starts,
// and nothing of a later screen is asked for before the menu is on screen -----------------------
{
  const { context, page } = await open({ serviceWorkers: "block" });
  // The page marks the menu at the tick after the one that went to it: a frame after the app
  // says "menu".
  await page.waitForFunction(() => performance.getEntriesByName("selvarin-menu").length > 0, null, { timeout: 5000 })
    .catch(() => {});
  const seen = await page.evaluate(() => ({
    started: performance.getEntriesByName("selvarin-started")[0]?.startTime,
    menu: performance.getEntriesByName("selvarin-menu")[0]?.startTime,
    sprites: performance.getEntriesByType("resource").filter((r) => r.name.includes("/sprites/"))
      .map((r) => ({ file: new URL(r.name).pathname.replace(/^.*\//, ""), asked: r.startTime, done: r.responseEnd })),
  }));
  const firstScreen = /^(bg_menu|bg_splash|spr_btn_[a-z0-9_]+|spr_eye|spr_sound_toggle|spr_splash)(_0\.svg|\.svgs)$/;
  const own = seen.sprites.filter((s) => firstScreen.test(s.file));
  if (seen.started === undefined || seen.menu === undefined) fail("the page marked no start or no menu");
  if (own.length < 12) fail(`only ${own.length} of the first screen's 12 pictures were fetched`);
  const late = own.filter((s) => s.done > seen.started).map((s) => s.file);
  if (late.length) fail(`the app started before the first screen's ${late.join(", ")} came`);
  const early = seen.sprites.filter((s) => !firstScreen.test(s.file) && s.asked < seen.menu).map((s) => s.file);
  if (early.length) fail(`asked for before the menu was on screen: ${early.join(", ")}`);
  await context.close();
}

// --- the first screen's rasters: a later visit starts from those the first one kept, which are
// its pictures pixel for pixel; a damaged entry is let go, that visit uses the SVGs and keeps them
// again ---------------------------------------------------------------------------------------------
{
  const context = await browser.newContext({ ...phone, serviceWorkers: "block" });
  const visit = async () => {
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.selvarinReady && Module.ccall("sel_query", "string", ["string"], ["screen"]) === "menu" &&
      performance.getEntriesByName("selvarin-rasters-kept").length > 0, null, { timeout: 30000 })
      .catch(() => fail("a visit never reached the menu with its rasters kept"));
    const seen = await page.evaluate(() => {
      const started = performance.getEntriesByName("selvarin-started")[0].startTime;
      return { rasters: fromRaster.size, svgs: performance.getEntriesByType("resource")
        .filter((r) => r.name.includes("/sprites/") && r.startTime < started).length };
    });
    return { page, seen };
  };
  const first = await visit();
  if (first.seen.rasters !== 0 || first.seen.svgs < 12) fail(`a first visit drew from rasters: ${JSON.stringify(first.seen)}`);
  await first.page.close();

  const second = await visit();
  if (second.seen.rasters !== 12 || second.seen.svgs !== 0) {
    fail(`a second visit did not start from the 12 pictures' rasters alone: ${JSON.stringify(second.seen)}`);
  }
  // Once the SVGs have replaced them, each kept raster is compared with its SVG drawn at its size.
  await second.page.waitForFunction(() => [...images.values()].every((p) => !p.raster), null, { timeout: 30000 })
    .catch(() => fail("the SVGs never replaced the rasters"));
  const worst = await second.page.evaluate(async () => {
    const hit = await (await caches.open("selvarin-raster")).match(rasterKey());
    const blob = await hit.blob();
    let at = 0, worst = { name: "", off: 0 };
    for (const [name, length, type, w, h, x, y] of JSON.parse(hit.headers.get("x-selvarin-parts"))) {
      const bitmap = await createImageBitmap(blob.slice(at, at + length, type));
      at += length;
      const pixels = (draw) => {
        const c = new OffscreenCanvas(bitmap.width, bitmap.height);
        draw(c.getContext("2d"));
        return c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
      };
      const kept = pixels((g) => g.drawImage(bitmap, 0, 0));
      const drawn = pixels((g) => { g.translate(-x, -y); drawPicture(g, images.get(name), w, h); });
      let off = 0;
      for (let k = 0; k < kept.length; k++) off = Math.max(off, Math.abs(kept[k] - drawn[k]));
      if (off >= worst.off) worst = { name, off };
    }
    return worst;
  });
  if (worst.off > 2) fail(`the kept raster of ${worst.name} is not its picture (a channel off by ${worst.off})`);
  // A byte of the entry changed: the next visit passes over it and keeps the pictures anew.
  await second.page.evaluate(async () => {
    const cache = await caches.open("selvarin-raster");
    const hit = await cache.match(rasterKey());
    const bytes = new Uint8Array(await hit.arrayBuffer());
    bytes[bytes.length >> 1] ^= 0x40;
    await cache.put(rasterKey(), new Response(bytes, { headers: hit.headers }));
  });
  await second.page.close();
  const third = await visit();
  if (third.seen.rasters !== 0 || third.seen.svgs < 12) fail(`a damaged raster entry was drawn from: ${JSON.stringify(third.seen)}`);
  await third.page.close();
  const fourth = await visit();
  if (fourth.seen.rasters !== 12) fail("after a damaged entry the rasters were not kept again");
  await context.close();
}

// --- a file that comes damaged stops the app with its name, over everything ------------------
{
  const damaged = await mkdtemp(join(tmpdir(), "selvarin-damaged-"));
  const served = await serveSite(damaged);
  const cases = [
    ["intact", null, null],
    ["the menu's background cut to 300 bytes", "sprites/bg_menu_0.svg",
     async (f) => writeFile(f, (await readFile(f)).subarray(0, 300))],
    ["the bold font in place of the regular one", "fonts/NotoSans-Regular.ttf",
     async (f) => cp(join(damaged, "fonts", "NotoSans-Bold.ttf"), f)],
  ];
  for (const [what, file, damage] of cases) {
    await rm(damaged, { recursive: true, force: true });
    await cp(built, damaged, { recursive: true });
    if (damage) await damage(join(damaged, file));
    const context = await browser.newContext({ ...phone, serviceWorkers: "block" });
    const page = await context.newPage();
    await page.goto(served.url);
    const failed = () => page.evaluate(() => document.getElementById("loading").classList.contains("failed"));
    if (!file) {
      await page.waitForFunction(() => window.selvarinReady && Module.ccall("sel_query", "string", ["string"], ["screen"]) === "menu",
                                 null, { timeout: 20000 }).catch(() => fail("the intact copy never reached the menu"));
      if (await failed()) fail("the intact copy was called damaged");
    } else {
      await page.waitForFunction(() => document.getElementById("loading").classList.contains("failed"), null,
                                 { timeout: 20000 }).catch(() => fail(`${what}: no failure was shown`));
      const [said, visible] = await page.evaluate(() => {
        const box = document.getElementById("loading");
        return [box.textContent, getComputedStyle(box).visibility === "visible" && getComputedStyle(box).opacity === "1"];
      });
      if (!said.includes(file) || !said.includes("rusak")) fail(`${what}: the failure does not name the file: ${said}`);
      if (!visible) fail(`${what}: the failure is not on show`);
    }
    await context.close();
  }
  served.server.close();
  await rm(damaged, { recursive: true, force: true });
}

console.log("phone checks: installable (icons 192 and 512 px, no installability errors); the bars of a 20:9 " +
            "screen show the background; no test ad; history.back() is the app's Back and leaves from the menu; " +
            "a tap lands in a short viewport; a tap before the texts came waited for them; the first screen's " +
            "pictures came before the start and nothing else before the menu; a later visit starts from the first " +
            "screen's kept rasters, which are its pictures, and passes over a damaged entry; an update is taken " +
            "within two visits and opens offline; a damaged picture or font is named, not shown");
await browser.close();
server.close();
await rm(root, { recursive: true, force: true });

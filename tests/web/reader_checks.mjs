// What a screen-reader user meets on the emulated phone, checked by the accessibility tree and
// by what the live region said: the menu's mirror there with its first frame, Back mid-test after
// activations alone, no empty banner strip, the portrait notice and nothing behind it, each text
// once, what entering a screen announces, the menu's order, the temperament winner after its
// lines, the dialog's first focus, English words marked, a downloaded card announced, and a tap
// while pinch-zoomed. axe-core on the new screens.
// Usage: node reader_checks.mjs SITE_DIR
import { launchChromium, serveSite, PHONE } from "./site.mjs";
import { readFile } from "node:fs/promises";
import { createRequire } from "node:module";
import { resolve } from "node:path";

const root = resolve(process.argv[2] || "../../build-web/site");
const axeSource = await readFile(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

function fail(why) {
  console.error("reader checks: " + why);
  process.exit(1);
}

// A page with a real button where the MBTI button stands, to see where the browser puts a tap.
const staticPage = `<!doctype html><html lang="en"><meta name="viewport" content="width=device-width, initial-scale=1">
<body style="margin:0"><button id="b" style="position:absolute;left:456px;top:163px;width:40px;height:40px">B</button>
<script>window.hit = []; document.getElementById("b").addEventListener("click", () => hit.push(1));</script></body></html>`;
const { server, url } = await serveSite(root, { "/static.html": staticPage });
const browser = await launchChromium();
const phone = PHONE;

// A phone on the menu, `before` a page it showed first (history to go back to). Everything the
// live region says is kept in window.heard.
async function open(before = null) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  if (before) await page.goto(before);
  await page.goto(url);
  await page.waitForFunction(() => window.selvarinReady === true, null, { timeout: 20000 });
  await page.evaluate(() => {
    window.heard = [];
    const live = document.getElementById("live");
    new MutationObserver(() => { if (live.innerText.trim()) heard.push(live.innerText.trim()); })
      .observe(live, { childList: true, subtree: true, characterData: true });
  });
  const query = (q) => page.evaluate((q) => Module.ccall("sel_query", "string", ["string"], [q]), q);
  const r = { context, page, errors, query };
  r.tree = () => tree(page);
  r.until = (what, test, timeout = 8000) => until(page, what, test, timeout);
  r.heard = () => page.evaluate(() => heard);
  // A screen reader's activation: a click on the mirrored control, with no touch or key before.
  r.activate = async (name, role = "button") => {
    await r.until(`${role} "${name}"`, (t) => t.some((n) => n.role === role && n.name === name));
    await page.getByRole(role, { name, exact: true }).first().dispatchEvent("click");
  };
  await r.until("the menu", (t) => t.some((n) => n.role === "button" && n.name === "MBTI"), 15000);
  return r;
}

// The accessibility tree as a screen reader gets it, flattened in reading order (a button's
// words are its name).
async function tree(page) {
  const out = [];
  const walk = (n) => {
    if (!n) return;
    if (!["InlineTextBox", "none", "generic", "paragraph"].includes(n.role)) {
      out.push({ role: n.role, name: n.name || "", focused: !!n.focused });
    }
    if (n.role !== "button") for (const c of n.children || []) walk(c);
  };
  walk(await page.accessibility.snapshot({ interestingOnly: false }));
  return out;
}
const show = (t) => JSON.stringify(t.map((n) => `${n.role} ${n.name.slice(0, 30)}${n.focused ? " *" : ""}`)).slice(0, 900);
async function until(page, what, test, timeout) {
  const end = Date.now() + timeout;
  for (;;) {
    const t = await tree(page);
    if (test(t)) return t;
    if (Date.now() > end) fail(`waited for ${what}; the tree holds ${show(t)}`);
    await page.waitForTimeout(20);
  }
}
const texts = (t) => t.filter((n) => n.role === "StaticText" || n.role === "text").map((n) => n.name);
const buttons = (t) => t.filter((n) => n.role === "button").map((n) => n.name);
const focused = (t) => (t.find((n) => n.focused) || {}).name;
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

async function axe(page, where) {
  await page.evaluate(axeSource);
  const result = await page.evaluate(() => axe.run(document, { resultTypes: ["violations"] }));
  const bad = result.violations.filter((v) => ["moderate", "serious", "critical"].includes(v.impact));
  if (bad.length) fail(`axe on ${where}: ` + bad.map((v) => `${v.id} (${v.impact}): ${v.nodes[0]?.html}`).join("; "));
}

// Once the live region has spoken and emptied again, no text stands twice in the tree.
async function readOnce(r, where) {
  await r.page.waitForFunction(() => document.getElementById("live").textContent === "", null, { timeout: 8000 })
    .catch(() => fail(`the live region on ${where} was never emptied`));
  const t = await r.tree();
  const seen = new Set();
  for (const name of texts(t)) {
    if (seen.has(name)) fail(`"${name.slice(0, 60)}" is read twice on ${where}: ${show(t)}`);
    seen.add(name);
  }
  return t;
}

// The sound switch is the app's own, not a way anywhere: last.
const MENU = ["MBTI", "PERSONALITY PLUS", "Kokology", "INFO", "16 Personality", "Personality plus", "Aplikasi Lainnya",
              "Matikan suara"];

// --- the menu: the tests first, no banner strip, read once; Tab follows the same order --------
{
  const r = await open();
  const t = await readOnce(r, "the menu");
  if (!same(buttons(t), MENU)) fail("the menu's buttons read as " + JSON.stringify(buttons(t)));
  if (!(await r.heard()).some((h) => h.includes("SELVARIN"))) fail("the menu announced " + JSON.stringify(await r.heard()));
  const tabbed = [];
  for (let k = 0; k < MENU.length; k++) {
    await r.page.keyboard.press("Tab");
    await r.page.waitForTimeout(40);
    tabbed.push(focused(await r.tree()));
  }
  if (!same(tabbed, MENU)) fail("Tab walks the menu as " + JSON.stringify(tabbed));
  await r.context.close();
}

// --- the mirror comes with the menu's first frame: what a screen reader finds is on the page
// the moment the menu is seen. Every tick of the app (which draws the canvas) and every change of
// the loading screen is followed in the page; at the first moment the canvas shows the menu
// uncovered, the mirror already holds the menu's buttons. On a phone at full speed, where the
// menu's pictures are in before the splash ends (the menu shows in the frame it is entered), and
// at 4x CPU slowdown, where it waits for them. An order, not a time.
for (const rate of [1, 4]) {
  const context = await browser.newContext({ ...phone, serviceWorkers: "block" });
  const page = await context.newPage();
  await page.addInitScript(() => {
    window.menuFirstFrame = null;
    const look = () => {
      if (window.menuFirstFrame || !window.selvarinReady) return;
      const box = document.getElementById("loading");
      if (["first", "shown", "failed"].some((c) => box.classList.contains(c))) return;
      if (Module.ccall("sel_query", "string", ["string"], ["screen"]) !== "menu") return;
      window.menuFirstFrame = [...document.querySelectorAll("#semantics button")].map((b) => b.textContent);
    };
    // The page calls Module._sel_tick: each call is followed by a look.
    const follow = (m) => {
      let tick = null;
      Object.defineProperty(m, "_sel_tick", { configurable: true, set: (f) => { tick = f; },
        get: () => tick && ((...a) => { const r = tick(...a); look(); return r; }) });
    };
    let module;
    Object.defineProperty(window, "Module", { configurable: true, get: () => module,
      set: (m) => { if (m !== module) follow(m); module = m; } });
    new MutationObserver(look).observe(document, { attributes: true, attributeFilter: ["class"], subtree: true });
  });
  const cdp = await context.newCDPSession(page);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate });
  await page.goto(url);
  const seen = await page.waitForFunction(() => window.menuFirstFrame, null, { timeout: 60000 })
    .catch(() => fail(`${rate}x: the menu was never seen uncovered (or the page's ticks were not followed)`));
  const first = await seen.jsonValue();
  if (!same(first, MENU)) fail(`at ${rate}x CPU, on the menu's first frame the mirror holds ${JSON.stringify(first)}`);
  await context.close();
}

// --- focus or a click on the mirror keeps the history entry, as a touch does --------------------
for (const way of ["focus", "click"]) {
  const r = await open("about:blank");
  const before = await r.page.evaluate(() => history.length);
  const button = r.page.getByRole("button", { name: "INFO", exact: true });
  if (way === "focus") await button.focus();
  else await button.dispatchEvent("click");
  await r.page.waitForFunction((n) => history.length === n + 1 && history.state?.selvarin, before, { timeout: 5000 })
    .catch(() => fail(`a ${way} on the mirror added no history entry`));
  await r.context.close();
}

// --- Back mid-test after activations alone; the dialog starts on TIDAK; its words are English --
{
  const r = await open("about:blank");
  await r.activate("MBTI");
  await r.until("the intro message", (t) => t.some((n) => n.role === "alertdialog" && n.name.startsWith("TERDAPAT 60 SOAL")));
  await r.activate("OK");
  await r.until("item 1", (t) => !t.some((n) => n.role === "alertdialog") && texts(t).includes("Pernyataan 1"));
  const heard = await r.heard();
  const [a, b] = buttons(await r.tree())
    .filter((n) => n !== "Menu utama");
  if (!heard.some((h) => h.startsWith("Pernyataan 1") && h.includes(a) && h.includes(b))) {
    fail("item 1 was announced as " + JSON.stringify(heard));
  }
  await readOnce(r, "an MBTI item");
  await r.page.evaluate(() => history.back());
  const t = await r.until("BACK TO MENU ?", (t) => t.some((n) => n.role === "alertdialog" && n.name === "BACK TO MENU ?"));
  if (!r.page.url().startsWith(url)) fail("Back left the app mid-test");
  if (focused(t) !== "TIDAK") fail(`the question came up with the focus on "${focused(t)}"`);
  const langs = await r.page.evaluate(() => {
    const d = document.querySelector("[role=alertdialog]");
    return [d.lang, ...[...d.querySelectorAll("button")].map((b) => `${b.textContent}:${b.lang}`)];
  });
  if (!same(langs, ["en", "TIDAK:id", "YA:id"])) fail("the question's languages are " + JSON.stringify(langs));
  await axe(r.page, "the Back question");
  await r.activate("TIDAK");
  await r.until("the test again", (t) => !t.some((n) => n.role === "alertdialog") && texts(t).includes("Pernyataan 1"));
  if (await r.query("screen") !== "r_tes_mbti") fail("TIDAK left the test");

  // --- portrait: only the notice is there, and nothing behind it takes a key -----------------
  await r.page.setViewportSize({ width: 412, height: 915 });
  const notice = "Putar ponsel Anda ke posisi mendatar untuk memakai SELVARIN.";
  const p = await r.until("the portrait notice", (t) => !buttons(t).length && texts(t).includes(notice));
  if (p.some((n) => n.name.startsWith("Pernyataan") || n.name === "Menu utama")) fail("behind the notice: " + show(p));
  await r.page.waitForFunction((n) => heard.some((h) => h === n), notice, { timeout: 5000 })
    .catch(async () => fail("the notice was not announced: " + JSON.stringify(await r.heard())));
  for (const key of ["Tab", "Tab", "Enter"]) await r.page.keyboard.press(key);
  await r.page.waitForTimeout(200);
  if (!(await r.query("state")).includes("soal=1 ")) fail("a key behind the notice answered the item");
  await axe(r.page, "the portrait notice");
  await r.page.setViewportSize(phone.viewport);
  await r.until("the test after turning back", (t) => buttons(t).includes("Menu utama"));
  if (r.errors.length) fail("the page reported errors:\n" + r.errors.join("\n"));
  await r.context.close();
}

// --- opened in portrait: the notice is said, and nothing of the app behind it ------------------
{
  const context = await browser.newContext({ ...phone, viewport: { width: 412, height: 915 } });
  const page = await context.newPage();
  await page.addInitScript(() => {
    window.heard = [];
    addEventListener("DOMContentLoaded", () => {
      const live = document.getElementById("live");
      new MutationObserver(() => { if (live.textContent.trim()) heard.push(live.textContent.trim()); })
        .observe(live, { childList: true, subtree: true, characterData: true });
    });
  });
  await page.goto(url);
  // The page is still loading its code at first: ask only once the app is up.
  await page.waitForFunction(() => window.selvarinReady &&
                             Module.ccall("sel_query", "string", ["string"], ["screen"]) === "menu", null,
                             { timeout: 20000 }).catch(() => fail("the menu never came behind the notice"));
  await page.waitForTimeout(300);
  const heard = await page.evaluate(() => heard);
  if (!same(heard, ["Putar ponsel Anda ke posisi mendatar untuk memakai SELVARIN."])) {
    fail("opened in portrait, the live region said " + JSON.stringify(heard));
  }
  if (buttons(await tree(page)).length) fail("opened in portrait, the menu's buttons can be reached");
  await context.close();
}

// --- the browsers say what they are; a nickname and DETAIL are English; Kokology's story ------
{
  const r = await open();
  await r.activate("16 Personality");
  await r.until("the type browser", (t) => buttons(t).includes("INTJ"));
  await r.page.waitForFunction(() => heard.some((h) => h.includes("16 tipe")), null, { timeout: 5000 })
    .catch(async () => fail("the type browser announced " + JSON.stringify(await r.heard())));
  await r.activate("INTJ");
  await r.until("the meaning page", (t) => texts(t).includes("DIKENAL SEBAGAI"));
  const marked = await r.page.evaluate(() => [...document.querySelectorAll("#semantics [lang=en]")]
    .map((e) => [e.textContent, [...e.querySelectorAll("[lang=id]")].map((s) => s.textContent)]));
  const nickname = marked.find(([words]) => words.includes("&"));
  if (!nickname || nickname[1].length !== 2 || !nickname[1].every((g) => g.startsWith("("))) {
    fail("the nickname is not English with Indonesian glosses: " + JSON.stringify(marked));
  }
  if (!marked.some(([words]) => words === "DETAIL")) fail("DETAIL is not marked English: " + JSON.stringify(marked));
  await readOnce(r, "the meaning page");
  await axe(r.page, "the meaning page");
  await r.activate("Menu utama");
  await r.activate("Personality plus");
  await r.until("the temperament browser", (t) => buttons(t).includes("MELANKOLIS"));
  await r.page.waitForFunction(() => heard.some((h) => h.includes("4 temperamen")), null, { timeout: 5000 })
    .catch(async () => fail("the temperament browser announced " + JSON.stringify(await r.heard())));
  await r.activate("Menu utama");
  await r.activate("Kokology");
  const k = await r.until("story 1", (t) => texts(t).includes("Pernyataan 1") && buttons(t).length >= 4);
  if (!(await r.heard()).some((h) => h.startsWith("Cerita 1 dari 21"))) fail("story 1 was announced as " + JSON.stringify(await r.heard()));
  await readOnce(r, "a story");
  await r.activate(buttons(k)[0]);
  await r.until("an interpretation", (t) => buttons(t).includes("Bagikan"));
  await readOnce(r, "an interpretation");

  // --- a card that is downloaded (no share sheet here) is announced --------------------------
  await r.activate("Bagikan");
  await r.page.waitForFunction(() => window.selvarinShared?.via === "download", null, { timeout: 8000 })
    .catch(() => fail("the card was not downloaded"));
  await r.page.waitForFunction(() => heard.includes("Kartu hasil diunduh"), null, { timeout: 5000 })
    .catch(async () => fail("the download was announced as " + JSON.stringify(await r.heard())));
  if (r.errors.length) fail("the page reported errors:\n" + r.errors.join("\n"));
  await r.context.close();
}

// --- Personality Plus: MENU and Share, the four lines, the winner, then what they mean ---------
{
  const r = await open();
  await r.activate("PERSONALITY PLUS");
  await r.until("the intro message", (t) => t.some((n) => n.role === "alertdialog"));
  await r.activate("OK");
  for (let item = 1; item <= 40; item++) {
    const t = await r.until(`item ${item}`, (t) => !t.some((n) => n.role === "alertdialog") &&
                            texts(t).includes(`Pernyataan ${item}`) && buttons(t).length === 5);
    await r.activate(buttons(t)[1]);  // the first statement: Sanguinis
  }
  await r.until("the result", (t) => texts(t).includes("SANGUINIS = 100%"));
  const t = await readOnce(r, "the temperament result");
  const order = t.filter((n) => ["button", "StaticText", "text", "img", "image"].includes(n.role)).map((n) => n.name);
  const want = ["Menu utama", "Bagikan", "SANGUINIS = 100%", "KOLERIS (E) = 0%", "MELANKOLIS (S) = 0%",
                "PLEGMATIS (N) = 0%", "Karakter Sanguinis", "Lihat detail",
                "Arti persentase hasil Personality Plus"];
  if (!same(order, want)) fail("the temperament result reads " + JSON.stringify(order));
  await axe(r.page, "the temperament result");
  await r.context.close();
}

// --- pinch-zoomed: the release lands where the press did, on the control the browser shows ---
{
  const r = await open();
  const cdp = await r.context.newCDPSession(r.page);
  const [x, y] = (await r.query("element MbtiButton 1")).split(" ").map(Number);
  const tapAt = async (page, session) => {
    await session.send("Emulation.setPageScaleFactor", { pageScaleFactor: 2 });
    await page.waitForFunction(() => visualViewport.scale === 2, null, { timeout: 5000 });
    await session.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y }] });
    await session.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  };
  // The browser's own button at that place takes the tap there...
  const other = await browser.newContext(phone);
  const plain = await other.newPage();
  await plain.goto(url + "static.html");
  await tapAt(plain, await other.newCDPSession(plain));
  await plain.waitForFunction(() => hit.length === 1, null, { timeout: 5000 }).catch(() => fail("the static page's button missed the tap"));
  await other.close();
  // ...and so does the app's, though its first touch asks for the whole screen, which ends the
  // zoom before the finger lifts.
  await tapAt(r.page, cdp);
  await r.page.waitForFunction(() => Module.ccall("sel_query", "string", ["string"], ["screen"]) === "r_tes_mbti", null,
                               { timeout: 5000 }).catch(() => fail("a tap on MBTI while pinch-zoomed missed it"));
  await r.context.close();
}

console.log("reader checks: the menu's mirror is there with its first frame; the menu reads (and tabs) its tests first, with no banner strip; focus or a click on " +
            "the mirror keeps the history entry, so Back mid-test asks BACK TO MENU ? with the focus on TIDAK; " +
            "English words marked; portrait leaves only the notice, announced; no text read twice; browsers, " +
            "items and stories announced; the winner named after the lines; a download announced; a " +
            "pinch-zoomed tap lands; axe: nothing of moderate impact or more");
await browser.close();
server.close();

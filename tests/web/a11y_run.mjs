// A complete MBTI run in Debian's Chromium using only the accessibility tree and the keyboard:
// every step finds its control by role and name in the tree, moves to it with Tab and presses
// Enter; the result's type and percentages are read from the tree. axe-core checks the menu, a
// dialog, a test item and the result. Usage: node a11y_run.mjs [WEB_BUILD_DIR]
import { launchChromium, serveSite } from "./site.mjs";
import { readFile } from "node:fs/promises";
import { createRequire } from "node:module";
import { join, resolve } from "node:path";

const root = resolve(process.argv[2] || "../../build-web");
const axeSource = await readFile(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

function fail(why) {
  console.error("accessibility test: " + why);
  process.exit(1);
}

const { server, url } = await serveSite(root);

const browser = await launchChromium();
const context = await browser.newContext({ viewport: { width: 915, height: 412 }, deviceScaleFactor: 2 });
const page = await context.newPage();
const errors = [];
page.on("pageerror", (e) => errors.push(String(e)));
const popups = [];
page.on("popup", (p) => popups.push(p.url()));

// The accessibility tree as the browser gives it to a screen reader, flattened in its order.
async function tree() {
  const out = [];
  const walk = (n) => {
    if (!n) return;
    if (!["InlineTextBox", "none", "generic", "paragraph"].includes(n.role)) {
      out.push({ role: n.role, name: n.name || "", focused: !!n.focused, value: n.value });
    }
    for (const c of n.children || []) walk(c);
  };
  walk(await page.accessibility.snapshot({ interestingOnly: false }));
  return out;
}
async function until(what, test, timeout = 5000) {
  const end = Date.now() + timeout;
  for (;;) {
    const t = await tree();
    if (test(t)) return t;
    if (Date.now() > end) fail(`waited for ${what}; the tree holds: ` + JSON.stringify(t.map((n) => `${n.role} ${n.name}`)).slice(0, 600));
    await page.waitForTimeout(15);
  }
}
const hasText = (t, name) => t.some((n) => (n.role === "text" || n.role === "StaticText" || n.role === "paragraph") && n.name === name);
const focusedName = (t) => (t.find((n) => n.focused) || {}).name;
async function tabTo(name) {
  for (let k = 0; k < 30; k++) {
    if (focusedName(await tree()) === name) return;
    await page.keyboard.press("Tab");
    await page.waitForTimeout(40);
  }
  fail(`Tab never reached "${name}": ` + JSON.stringify((await tree()).map((n) => n.role + " " + n.name.slice(0, 20) + (n.focused ? " *" : ""))));
}
async function axe(where) {
  await page.evaluate(axeSource);
  const result = await page.evaluate(() => axe.run(document, { resultTypes: ["violations"] }));
  const bad = result.violations.filter((v) => ["moderate", "serious", "critical"].includes(v.impact));
  if (bad.length) fail(`axe on ${where}: ` + bad.map((v) => `${v.id} (${v.impact}): ${v.nodes[0]?.html}`).join("; "));
  return result.violations.length;
}

await page.goto(url);
await page.waitForFunction(() => window.selvarinReady === true, null, { timeout: 20000 });
// The live region empties itself a moment after it speaks: what it said is kept here.
await page.evaluate(() => {
  window.heard = [];
  const live = document.getElementById("live");
  new MutationObserver(() => { if (live.textContent) heard.push(live.textContent); })
    .observe(live, { childList: true, subtree: true, characterData: true });
});
let t = await until("the menu", (t) => t.some((n) => n.role === "button" && n.name === "MBTI"), 10000);
if (!t.some((n) => n.role === "main")) fail("the app stands in no landmark");

const minor = [await axe("the menu")];

// Space is the app's, never a press of the focused button: the store page does not open.
await tabTo("Aplikasi Lainnya");
await page.keyboard.press("Space");
await page.waitForTimeout(100);
if (popups.length) fail("Space pressed the focused button");

await tabTo("MBTI");
await page.keyboard.press("Enter");
t = await until("the intro dialog", (t) => t.some((n) => n.role === "alertdialog" && n.name.startsWith("TERDAPAT 60 SOAL")));
if (focusedName(t) !== "OK") fail(`the dialog came up with the focus on "${focusedName(t)}"`);
minor.push(await axe("a dialog"));
await page.keyboard.press("Enter");
t = await until("item 1", (t) => hasText(t, "Pernyataan 1") && !t.some((n) => n.role === "alertdialog"));
const buttons = t.filter((n) => n.role === "button").map((n) => n.name);
if (buttons[0] !== "Menu utama" || buttons.length !== 3) fail("the test's controls are " + JSON.stringify(buttons));
await tabTo(buttons[1]);
minor.push(await axe("a test item"));
for (let item = 1; item <= 60; item++) {
  await until(`item ${item}`, (t) => hasText(t, `Pernyataan ${item}`));
  await page.keyboard.press("Enter");
}
t = await until("the result", (t) => hasText(t, "ISTP"), 8000);
for (const line of ["INTROVERT (I) = 60%", "EKTROVERT (E) = 40%", "SENSING (S) = 80%", "INTUITION (N) = 20%",
                    "THINGKING (T) = 73%", "FEELING (F) = 27%", "JUDGING (J) = 40%", "PERCEIVING (P) = 60%"]) {
  if (!hasText(t, line)) fail(`the result lacks "${line}"`);
}
const live = await page.evaluate(() => heard.join(" | "));
if (!live.includes("ISTP")) fail(`the live region said "${live.slice(-200)}"`);
minor.push(await axe("the result"));

// A screen reader activates a button with a click on it: the MENU button goes to the menu.
await page.getByRole("button", { name: "Menu utama" }).dispatchEvent("click");
await until("the menu again", (t) => t.some((n) => n.role === "button" && n.name === "MBTI"));
if (errors.length) fail("the page reported errors:\n" + errors.join("\n"));
console.log(`accessibility test: a full MBTI run by the tree and the keyboard gave ISTP; axe: no violation of ` +
            `moderate impact or more (minor ones: ${minor.join(", ")} on the menu, a dialog, an item, the result)`);
await browser.close();
server.close();

// The page's half of the web back end: the canvas, the web fonts, the SVG pictures, the sounds,
// the content files and the input, for the C++ half (src/platform/web/web_canvas.cpp draws,
// src/web_main.cpp puts the app together and takes the page's calls). It also
// loads the app: the code, the fonts and the menu's and the splash's pictures before the app
// starts, the texts while the splash plays, everything else once the menu stands idle, in the
// order a user meets it; and it shows the loading indication while a screen waits for a
// picture or a press for the texts.
"use strict";

// The canvas font of each of the app's fonts, in FontId's order, with the faces and sizes of
// the asset manifest, which the app measures with.
let fontCss = [];
// The input kinds by name and the keys by the browser's name for them, with the numbers the
// app takes them by: the app's own table (sel_input_codes), read once it runs.
let INPUT = null;
const ROLE = { text: 0, button: 1, dialog: 2, field: 3, image: 4 };

const canvas = document.getElementById("app");
let ctx = canvas.getContext("2d"); // the page's canvas, or a result card while one is drawn
// "name_frame" -> { img: an HTMLImageElement (an SVG) or an ImageBitmap (a kept raster), cell: its
// part of a sheet, or null }
const images = new Map();
const fontFiles = new Map(); // "NotoSans-Bold.ttf" -> its bytes, handed to the app
const contentFiles = new Map(); // "kokology.txt" -> its bytes, handed to the app
// The page's part of the asset manifest (assets.json), written into the page by the build:
// fonts, sounds, sprites, content files, and the start of each file's hash.
let manifest = null;
const tinted = new Map();   // "name_frame#tint#w#h" -> canvas
const sounds = new Map();   // name -> [HTMLAudioElement]
let soundFiles = new Map(); // name -> url
let unlocked = false;       // browsers let sound play only after a first touch
const waiting = new Map();  // sounds asked for before that touch: name -> loop

function css(color, alpha) {
  return `rgba(${(color >> 16) & 255},${(color >> 8) & 255},${color & 255},${alpha})`;
}

// A file's address with the start of its hash, so that a browser may keep it as long as it likes:
// another deploy of it is another address.
function versioned(path) {
  const sum = manifest && manifest.versions[path];
  return sum ? `${path}?v=${sum}` : path;
}

// --- what was fetched is this deploy's own ---------------------------------------------------
// The page carries the start of each file's SHA-256, as the build hashed it. A file that comes
// with other bytes (damaged on the server or on its way, or of another deploy) stops the app
// with a message naming it, rather than a wrong font, a black screen or a button not there.
// (crypto.subtle is there on https and on localhost; a page served otherwise goes unchecked.)
class Damaged extends Error {}
let damagedFile = null;

async function verified(file, bytes) {
  const want = manifest && manifest.versions[file];
  if (!want || !(globalThis.crypto && crypto.subtle)) return bytes;
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
  const got = [...digest].map((b) => b.toString(16).padStart(2, "0")).join("").slice(0, want.length);
  if (got === want) return bytes;
  showDamaged(file);
  throw new Damaged(file);
}

async function fetchVerified(file) {
  const response = await fetch(versioned(file));
  if (!response.ok) throw new Error(`${file}: ${response.status}`);
  return verified(file, await response.arrayBuffer());
}

// The loading box says what is wrong, over everything, and nothing more is fetched or started.
function showDamaged(file) {
  if (damagedFile) return;
  damagedFile = file;
  queue.length = 0;
  loadingBox.classList.remove("first", "waiting");
  loadingBox.classList.add("shown", "failed");
  loadingBox.setAttribute("role", "alert");
  for (const a of ["aria-label", "aria-valuemin", "aria-valuemax", "aria-valuenow"]) loadingBox.removeAttribute(a);
  loadingBox.querySelector(".message").textContent =
    `SELVARIN tidak dapat dibuka: berkas ${file} rusak. Muat ulang halaman untuk mencoba lagi.`;
}

// The canvas covers the visible screen (its CSS says how); its pixels follow its own box, not
// the window's, which differs while a phone browser's toolbar shows. Setting a canvas's size
// clears it, so the app draws the whole of it again.
function canvasSize() {
  const ratio = window.devicePixelRatio || 1;
  const box = canvas.getBoundingClientRect();
  return [Math.max(1, Math.round(box.width * ratio)), Math.max(1, Math.round(box.height * ratio))];
}
function resize() {
  const [w, h] = canvasSize();
  if (canvas.width === w && canvas.height === h) return;
  canvas.width = w;
  canvas.height = h;
  if (window.selvarinReady) Module._sel_redraw();
  wakeApp();
}

// A pressed answer is its picture multiplied by a colour; the browser draws SVG sharp at any size.
// A picture at 0, 0, w x h: the whole image, a frame's part of its animation's sheet, or a kept
// raster (of the part of the picture the canvas showed: `raster` says where it lies in the whole).
function drawPicture(g, pic, w, h) {
  const c = pic.cell, r = pic.raster;
  if (c) g.drawImage(pic.img, c.x, c.y, c.w, c.h, 0, 0, w, h);
  else if (r) g.drawImage(pic.img, (r.x * w) / r.w, (r.y * h) / r.h, (pic.img.width * w) / r.w, (pic.img.height * h) / r.h);
  else g.drawImage(pic.img, 0, 0, w, h);
}
const decoded = (pic) => pic && (pic.raster || (pic.img.complete && pic.img.naturalWidth > 0));

// A kept raster is the picture at the size the canvas shows it: where it is that size still, it
// is copied to the nearest whole pixel rather than scaled by a hair (which costs the browser a
// filtered draw of every pixel of it).
function placeRaster(pic, x, y, w, h, alpha) {
  const m = ctx.getTransform(), r = pic.raster;
  if (m.b !== 0 || m.c !== 0 || Math.abs(m.a * w - r.w) > 1 || Math.abs(m.d * h - r.h) > 1) return false;
  ctx.save();
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.globalAlpha = alpha;
  ctx.drawImage(pic.img, Math.round(m.a * x + m.e) + r.x, Math.round(m.d * y + m.f) + r.y);
  ctx.restore();
  return true;
}

function tintedImage(pic, key, tint, w, h) {
  const id = `${key}#${tint}#${w}#${h}`;
  let c = tinted.get(id);
  if (c) return c;
  c = document.createElement("canvas");
  c.width = Math.max(1, w);
  c.height = Math.max(1, h);
  const t = c.getContext("2d");
  drawPicture(t, pic, c.width, c.height);
  t.globalCompositeOperation = "multiply";
  t.fillStyle = css(tint, 1);
  t.fillRect(0, 0, c.width, c.height);
  t.globalCompositeOperation = "destination-in";
  drawPicture(t, pic, c.width, c.height);
  if (tinted.size > 64) tinted.clear();
  tinted.set(id, c);
  return c;
}

// The card as a PNG file, made at once: a share sheet opens only close to the user's touch.
function cardFile(card, name) {
  const url = card.toDataURL("image/png");
  const bytes = atob(url.slice(url.indexOf(",") + 1));
  const buf = new Uint8Array(bytes.length);
  for (let i = 0; i < bytes.length; i++) buf[i] = bytes.charCodeAt(i);
  return new File([buf], `${name}.png`, { type: "image/png" });
}

function download(file) {
  const a = document.createElement("a");
  a.href = URL.createObjectURL(file);
  a.download = file.name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 60000);
  window.selvarinShared = { name: file.name, via: "download" };
  // A share sheet shows itself; a download happens out of sight.
  announce(["Kartu hasil diunduh"]);
}

function startSound(name, loop) {
  const url = soundFiles.get(name);
  if (!url) return;
  const a = new Audio(url);
  a.loop = !!loop;
  const list = sounds.get(name) || [];
  list.push(a);
  sounds.set(name, list);
  a.addEventListener("ended", () => sounds.set(name, (sounds.get(name) || []).filter((x) => x !== a)));
  a.play().catch(() => {});
}

window.SelvarinWeb = {
  scale: 1,
  // A frame draws again only the part of the canvas that changed: clipped to it, over black.
  frame(x, y, w, h) {
    this.clip(x, y, w, h);
    ctx.fillStyle = "#000";
    ctx.fillRect(x, y, w, h);
  },
  layer(scale, offX, offY) {
    this.scale = scale;
    ctx.setTransform(scale, 0, 0, scale, offX, offY);
  },
  // A box in canvas pixels that nothing drawn after it reaches out of (the frame's changed part,
  // the design box within it, so that nothing of the app's list reaches into the bars).
  clip(x, y, w, h) {
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.beginPath();
    ctx.rect(x, y, w, h);
    ctx.clip();
  },
  unclip() {
    ctx.restore();
  },
  // Whether a picture can be drawn; asking for one that cannot fetches it before the others.
  ready(name, frame) {
    if (decoded(images.get(`${name}_${frame}`))) return 1;
    if (!pictures.has(name)) return 1;  // not the page's to wait for
    hurry(name);
    return 0;
  },
  loading(on) {
    waitFor("pictures", on);
  },
  waitingForTexts(on) {
    waitFor("texts", on);
  },
  fontSize(file) {
    const bytes = fontFiles.get(file);
    return bytes ? bytes.length : -1;
  },
  fontBytes: (file) => fontFiles.get(file),
  contentSize(file) {
    const bytes = contentFiles.get(file);
    return bytes ? bytes.length : -1;
  },
  contentBytes: (file) => contentFiles.get(file),
  // Canvas pixels to the page's CSS pixels, for the browser test.
  cssX(px) {
    const box = canvas.getBoundingClientRect();
    return box.left + (px * box.width) / canvas.width;
  },
  cssY(py) {
    const box = canvas.getBoundingClientRect();
    return box.top + (py * box.height) / canvas.height;
  },
  end() {
    ctx.restore();
  },
  sprite(name, frame, x, y, w, h, tint, alpha, flipX, flipY) {
    const key = `${name}_${frame}`;
    const pic = images.get(key);
    if (!decoded(pic)) return;
    if (!drawnAt.has(name) && FIRST.includes(name)) {
      const m = ctx.getTransform();
      drawnAt.set(name, { x: Math.round(m.a * x + m.e), y: Math.round(m.d * y + m.f), w: Math.round(m.a * w), h: Math.round(m.d * h) });
    }
    if (pic.raster && !flipX && !flipY && (tint & 0xFFFFFF) === 0xFFFFFF && placeRaster(pic, x, y, w, h, alpha)) return;
    ctx.save();
    ctx.globalAlpha = alpha;
    ctx.translate(flipX ? x + w : x, flipY ? y + h : y);
    ctx.scale(flipX ? -1 : 1, flipY ? -1 : 1);
    if ((tint & 0xFFFFFF) === 0xFFFFFF) {
      drawPicture(ctx, pic, w, h);
    } else {
      const pw = Math.round(w * this.scale), ph = Math.round(h * this.scale);
      ctx.drawImage(tintedImage(pic, key, tint, pw, ph), 0, 0, w, h);
    }
    ctx.restore();
  },
  rect(x, y, w, h, r, color, alpha) {
    ctx.fillStyle = css(color, alpha);
    ctx.beginPath();
    if (ctx.roundRect) ctx.roundRect(x, y, w, h, Math.min(r, w / 2, h / 2));
    else ctx.rect(x, y, w, h);
    ctx.fill();
  },
  text(font, color, alpha, x, baseline, text) {
    ctx.font = fontCss[font];
    ctx.textAlign = "left";
    ctx.textBaseline = "alphabetic";
    ctx.fillStyle = css(color, alpha);
    ctx.fillText(text, x, baseline);
  },
  // A card is drawn with the same calls as a frame, on a canvas of its own at one unit a pixel.
  beginCard(w, h) {
    const card = document.createElement("canvas");
    card.width = Math.round(w);
    card.height = Math.round(h);
    this.page = { ctx, scale: this.scale };
    ctx = card.getContext("2d");
    ctx.fillStyle = "#fff";
    ctx.fillRect(0, 0, card.width, card.height);
    this.scale = 1;
  },
  // Web Share with the file where the browser can; a download where it cannot, or where the
  // share sheet failed for another reason than the user closing it.
  shareCard(name, title) {
    const card = ctx.canvas;
    ({ ctx, scale: this.scale } = this.page);
    const file = cardFile(card, name);
    const data = { files: [file], title };
    if (navigator.canShare && navigator.canShare(data)) {
      navigator.share(data).then(
        () => { window.selvarinShared = { name: file.name, via: "share" }; },
        (e) => { if (!e || e.name !== "AbortError") download(file); });
    } else {
      download(file);
    }
  },
  canvasWidth: () => canvas.width,
  canvasHeight: () => canvas.height,
  play(name, loop) {
    if (!unlocked) waiting.set(name, loop);
    else startSound(name, loop);
  },
  stop(name) {
    waiting.delete(name);
    for (const a of sounds.get(name) || []) a.pause();
    sounds.set(name, []);
  },
  playing(name) {
    if (waiting.has(name)) return 1;
    return (sounds.get(name) || []).some((a) => !a.paused && !a.ended) ? 1 : 0;
  },
};

// --- the mirror of the semantic tree --------------------------------------------------------------
// The core hands over its tree whenever it changes (src/engine/semantics.h). Each control
// becomes a real <button> at its element's place, each text a paragraph, the dialog an
// alertdialog; the page's focus follows the core's, and a screen reader's focus and activation
// go back to the core, where an activation is a tap on the element.
const mirror = { tree: null, keys: "", byId: new Map() };

function place(el, box) {
  el.style.left = `${box[0]}px`;
  el.style.top = `${box[1]}px`;
  el.style.width = `${Math.max(1, box[2] - box[0])}px`;
  el.style.height = `${Math.max(1, box[3] - box[1])}px`;
}

// English words are spoken as English; in a nickname the Indonesian glosses in parentheses stay
// Indonesian ("The Thinkers (Pemikir) & Architect (Arsitek)").
function setWords(el, n) {
  if (n.lang !== "en") {
    if (el.textContent !== n.name) el.textContent = n.name;
    return;
  }
  el.lang = "en";
  const parts = n.name.split(/(\([^()]*\))/).filter((s) => s !== "").map((s) => {
    if (!s.startsWith("(")) return document.createTextNode(s);
    const gloss = document.createElement("span");
    gloss.lang = "id";
    gloss.textContent = s;
    return gloss;
  });
  el.replaceChildren(...parts);
}

function mirrorNode(n, t) {
  let el;
  if (n.role === ROLE.button) {
    el = document.createElement("button");
    el.type = "button";
    setWords(el, n);
    el.tabIndex = n.id === t.focus ? 0 : -1;
    el.dataset.id = n.id;
    mirror.byId.set(n.id, el);
  } else if (n.role === ROLE.field) {
    el = document.createElement("input");
    el.type = "text";
    el.readOnly = true;
    el.inputMode = "numeric";
    el.tabIndex = -1;
    el.value = n.value;
    el.setAttribute("aria-label", n.name);
  } else if (n.role === ROLE.image) {
    el = document.createElement("div");
    el.setAttribute("role", "img");
    el.setAttribute("aria-label", n.name);
  } else {
    el = document.createElement("p");
    setWords(el, n);
  }
  place(el, n.box);
  return el;
}

function buildMirror(t) {
  const root = document.getElementById("semantics");
  mirror.byId.clear();
  const screen = document.createElement("div");
  screen.style.inset = "0";
  for (const n of t.nodes) screen.appendChild(mirrorNode(n, t));
  const parts = [screen];
  if (t.dialog.length) {
    screen.inert = true;
    const [d, ...rest] = t.dialog;
    const box = document.createElement("div");
    box.setAttribute("role", "alertdialog");
    box.setAttribute("aria-modal", "true");
    box.style.inset = "0";
    if (d.lang === "en") box.lang = "en";
    for (const n of rest) {
      const el = box.appendChild(mirrorNode(n, t));
      if (d.lang === "en" && n.lang !== "en") el.lang = "id";  // YA, TIDAK
    }
    const message = box.querySelector("p");
    if (message) {
      message.id = "dialog-message";
      box.setAttribute("aria-labelledby", "dialog-message");
    } else {
      box.setAttribute("aria-label", d.name);
    }
    parts.push(box);
  }
  root.replaceChildren(...parts);
}

// A tree whose nodes are the same but for their names and places is updated in place, so the
// focused button keeps the page's focus (the next item of a test).
function shapeOf(t) {
  return `${t.generation}|` + [...t.nodes, ...t.dialog].map((n) => `${n.role}:${n.id}:${n.lang || ""}`).join(",");
}

function updateMirror(t) {
  const els = document.getElementById("semantics").querySelectorAll("p,button,input,[role=img]");
  const nodes = [...t.nodes, ...t.dialog.slice(1)];
  nodes.forEach((n, k) => {
    const el = els[k];
    if (n.role === ROLE.field) el.value = n.value;
    else if (n.role === ROLE.image) el.setAttribute("aria-label", n.name);
    else if (el.textContent !== n.name) setWords(el, n);
    if (n.role === ROLE.button) el.tabIndex = n.id === t.focus ? 0 : -1;
    place(el, n.box);
  });
}

function followFocus(t) {
  const el = mirror.byId.get(t.focus);
  if (el && document.activeElement !== el) el.focus({ preventScroll: true });
  if (!el && document.activeElement && document.activeElement.closest("#semantics")) document.activeElement.blur();
}

SelvarinWeb.semantics = (t) => {
  const before = mirror.tree;
  mirror.tree = t;
  const shape = shapeOf(t);
  if (shape !== mirror.keys) buildMirror(t);
  else updateMirror(t);
  mirror.keys = shape;
  followFocus(t);
  // Behind the portrait notice nothing is news; turning back says where the app is.
  if ((!before || t.announced !== before.announced) && !portrait.matches) announce(t.announcement.split("\n"));
};

// What is news is said through the live region, which is emptied again a moment later: a
// screen reader has taken the words by then, and someone reading the screen meets each text
// once, where it stands.
const live = document.getElementById("live");
let liveTimer = 0;
function announce(lines) {
  live.replaceChildren(...lines.filter((line) => line !== "").map((line) => {
    const p = document.createElement("p");
    p.textContent = line;
    return p;
  }));
  clearTimeout(liveTimer);
  liveTimer = setTimeout(() => live.replaceChildren(), 1500);
}

SelvarinWeb.mirrorLayout = (scale, offX, offY) => {
  document.getElementById("semantics").style.transform = `translate(${offX}px, ${offY}px) scale(${scale})`;
};

// A screen reader's activation and focus are a user's first touch as much as a finger's: they
// too keep the history entry that makes the browser's Back the app's.
function controlEvent(activate) {
  return (e) => {
    const el = e.target.closest?.("button[data-id]");
    const t = mirror.tree;
    if (!el || !t) return;
    keepBackEntry();
    const id = Number(el.dataset.id);
    if (activate) {
      e.preventDefault();
      unlockSound();
      Module._sel_control(1, id, t.generation);
    } else if (id !== t.focus) {
      Module._sel_control(0, id, t.generation);
    }
    wakeApp();
  };
}

// The first touch or key: the user is here, and the rest may come at once.
function unlockSound() {
  startRest();
  if (unlocked) return;
  unlocked = true;
  for (const [name, loop] of waiting) startSound(name, loop);
  waiting.clear();
}

// The visual viewport (the part of the page a pinch has zoomed into) as a touch's press saw it.
// Should the zoom change before the finger lifts (Chromium's emulated phone lets a touch end its
// zoom), the browser reports the release in the new one: it is taken back through the press's,
// so that the release lands where the press did. Without a change this is no change at all.
let pressView = null;
function viewOf() {
  const v = window.visualViewport;
  return v ? { scale: v.scale, left: v.offsetLeft, top: v.offsetTop } : { scale: 1, left: 0, top: 0 };
}
function throughPressView(x, y) {
  const now = viewOf(), then = pressView || now;
  return [((x - now.left) * now.scale) / then.scale + then.left, ((y - now.top) * now.scale) / then.scale + then.top];
}

// One touch is one press and one release: pointer events only, never the mouse events a
// browser makes up after a touch.
function pointer(kind) {
  return (e) => {
    e.preventDefault();
    if (kind === "down") {
      unlockSound();
      canvas.setPointerCapture?.(e.pointerId);
      firstTouch(e);
    }
    if (!e.isPrimary) return;
    const type = INPUT.kinds[kind];
    if (kind === "cancel") {
      pressView = null;
      Module._sel_input(type, 0, 0, 0);
      wakeApp();
      return;
    }
    if (kind === "down") pressView = viewOf();
    else if (kind === "move" && e.buttons === 0) pressView = null;  // a mouse that moves unpressed
    const [cx, cy] = throughPressView(e.clientX, e.clientY);
    if (kind === "up") pressView = null;
    // From the canvas's own box: it is where the picture is, whatever the window's size.
    const box = canvas.getBoundingClientRect();
    const x = ((cx - box.left) * canvas.width) / box.width;
    const y = ((cy - box.top) * canvas.height) / box.height;
    Module._sel_input(type, x, y, 0);
    wakeApp();
  };
}

// The first touch asks for the whole screen and for landscape, where the browser lets a page
// (not in an installed app, which is fullscreen already; iOS has neither). It also gives the
// page the history entry that the browser's Back takes away: browsers skip entries a page adds
// before anyone has touched it.
let touched = false;
function firstTouch(e) {
  keepBackEntry();
  if (touched || e.pointerType !== "touch") return;
  touched = true;
  const root = document.documentElement;
  if (document.fullscreenElement || !root.requestFullscreen || matchMedia("(display-mode: fullscreen)").matches) return;
  root.requestFullscreen({ navigationUI: "hide" })
    .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock("landscape"))
    .catch(() => {});
}

// The browser's Back (gesture, button or history.back()) is the app's Back key. On the menu the
// app has no Back of its own: there it leaves the app, as a phone's Back leaves an app.
function keepBackEntry() {
  if (!(history.state && history.state.selvarin)) history.pushState({ selvarin: true }, "");
}
function browserBack() {
  if (window.selvarinReady && Module._sel_back()) {
    keepBackEntry();
    wakeApp();
  } else {
    history.back();
  }
}

function keyCode(e) {
  return Object.prototype.hasOwnProperty.call(INPUT.keys, e.key) ? INPUT.keys[e.key] : -1;
}

function wireInput() {
  INPUT = JSON.parse(Module.ccall("sel_input_codes", "string", [], []));
  for (const kind of ["down", "up", "cancel", "move"]) canvas.addEventListener(`pointer${kind}`, pointer(kind));
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  for (const kind of ["keydown", "keyup"]) {
    window.addEventListener(kind, (e) => {
      const k = keyCode(e);
      if (k < 0) return;
      // Space never presses a focused button, nor Enter twice: the app gives both their meaning.
      e.preventDefault();
      if (kind === "keydown" && (e.repeat || portrait.matches)) return;
      unlockSound();
      keepBackEntry();
      Module._sel_input(INPUT.kinds[kind], 0, 0, k);
      wakeApp();
    });
  }
  const layer = document.getElementById("semantics");
  layer.addEventListener("click", controlEvent(true));
  layer.addEventListener("focusin", controlEvent(false));
  document.addEventListener("visibilitychange", () => {
    const hidden = document.hidden;
    Module._sel_set_paused(hidden ? 1 : 0);
    wakeApp();
    for (const list of sounds.values()) for (const a of list) hidden ? a.pause() : a.play().catch(() => {});
  });
  window.addEventListener("resize", resize);
  window.visualViewport?.addEventListener("resize", resize);
  window.addEventListener("popstate", browserBack);
  portrait.addEventListener?.("change", showOrHide);
}

// Nothing is drawn under the notice that asks for landscape; the app goes on behind it. Nor can
// anything behind it be reached: the mirror is inert, no key goes to the app, and the notice is
// what a screen reader says and finds.
const portrait = window.matchMedia("(orientation: portrait)");
function showOrHide() {
  const turned = portrait.matches;
  Module._sel_set_visible(turned ? 0 : 1);
  wakeApp();
  const layer = document.getElementById("semantics");
  if (layer.inert === turned) return;
  layer.inert = turned;
  if (turned) announce([document.getElementById("turn").textContent.trim()]);
  else if (mirror.tree) announce(mirror.tree.announcement.split("\n"));
}

// --- loading -------------------------------------------------------------------------------

// The first thing the page works for is the menu's first frame, right after a splash that plays
// at its own pace: the code and the fonts (the page asks for them at once: see the preloads of
// index.html), the menu's pictures and the splash's, each decoded as it comes while the code
// still compiles, and nothing else. The app starts once all of them are in, so the splash's
// frames come on a free main thread. While it plays only the texts' bytes are fetched. Once the
// menu is on screen and the main thread idle (or at the first touch or key), the texts go to
// the app and the other screens' pictures are fetched and decoded one at a time, each in an
// idle moment, in the order a user meets them. A picture a frame asks for goes before them all
// (SelvarinWeb.ready), at once, whatever the stage.
const CONTENT = "#content";  // the queue's name for the content files, fetched together
const MENU = ["bg_menu", "spr_btn_mbti", "spr_btn_pplus", "spr_btn_kokology", "spr_btn_info", "spr_btn_browser_pplus",
              "spr_btn_browser_16", "spr_btn_more", "spr_eye", "spr_sound_toggle"];
const SPLASH = ["bg_splash", "spr_splash"];
const FIRST = [...MENU, ...SPLASH];
const THEN = ["bg_mbti", "spr_mbti_box", "spr_menu_button", "bg_pages", "spr_detail_button", "spr_detail_label",
              "spr_arrow_next", "spr_arrow_back", "spr_share_button", "spr_explain_button", "spr_neighbour_chip", "bg_temperament", "spr_pplus_tile",
              "spr_personality_char", "spr_temperament_info", "bg_kokology", "bg_kokology_story",
              "spr_kokology_answer", "bg_card", "bg_info", "bg_browser", "spr_type_button", "spr_temperament_button"];
const AT_ONCE = 6;  // what a browser asks of one server at a time
const pictures = new Map(); // name (or CONTENT) -> { frames, state: "queued" | "loading" | "ready" }
const queue = [];           // names not yet asked for, the next first
let loadingNow = 0;
// "first" until the app starts, "splash" while it plays, "menu" once the menu is drawn, "rest"
// once the main thread has been idle on it (or a touch or a key came).
let stage = "first";

// The queue of every picture and the texts; the first screen's pictures whose rasters are kept
// come from those at once, beside it (and join it should one fail to decode).
function queuePictures(kept) {
  const order = [...FIRST, CONTENT, ...THEN];
  const known = [...manifest.sprites.map((s) => s.name), CONTENT].sort((a, b) => {
    const i = order.indexOf(a), j = order.indexOf(b);
    return (i < 0 ? order.length : i) - (j < 0 ? order.length : j);
  });
  const rasters = [];
  for (const name of known) {
    const frames = name === CONTENT ? 0 : manifest.sprites.find((s) => s.name === name).frames;
    pictures.set(name, { frames, state: "queued" });
    if (FIRST.includes(name) && kept.files.has(`${name}_0`)) rasters.push(name);
    else queue.push(name);
  }
  if (rasters.length) fromKept(rasters, kept);
  pump();
}

// The kept rasters are taken whole or not at all: should one of them not decode, the entry is
// let go and all of its pictures take the SVG's path, so that this visit keeps them anew.
function fromKept(names, kept) {
  const decodedFrames = names.map((name) => fromRasters(name, kept));
  const whole = decodedFrames.every(Boolean);
  names.forEach((name, k) => {
    if (whole) {
      decodedFrames[k].forEach((pic, f) => images.set(`${name}_${f}`, pic));
      fromRaster.add(name);
    }
    pictures.get(name).state = whole ? "ready" : "queued";
  });
  if (!whole) {
    kept.close();
    kept.drop();
    queue.unshift(...names);
  }
  progress();
  whenFirstIn();
}

const asked = new Set();  // pictures a frame has asked for
function hurry(name) {
  asked.add(name);
  now(name);
  const i = queue.indexOf(name);
  if (i < 0) return;
  queue.splice(i, 1);
  let at = 0;
  while (at < queue.length && FIRST.includes(queue[at])) at++;
  queue.splice(FIRST.includes(name) ? 0 : at, 0, name);
  pump();
}

const allReady = (names) => names.every((name) => !pictures.has(name) || pictures.get(name).state === "ready");
const firstDone = () => allReady(FIRST);

// What the stage lets go: the first screen's pictures at once, the texts from the splash on,
// the rest once the menu has stood idle; a picture a frame asked for always.
function mayLoad(name) {
  if (FIRST.includes(name) || asked.has(name)) return true;
  return name === CONTENT ? stage !== "first" : stage === "rest";
}

function pump() {
  while (!damagedFile && loadingNow < AT_ONCE && queue.length > 0 && mayLoad(queue[0])) {
    const next = queue.shift();
    if (next === CONTENT) loadContent();
    else loadPicture(next);
  }
}

// An idle moment of the main thread (Safari has no requestIdleCallback: a short wait instead).
const idle = () => new Promise((ok) => {
  if (window.requestIdleCallback) requestIdleCallback(ok, { timeout: 2000 });
  else setTimeout(ok, 50);
});

// Work for screens not yet shown (a picture's decoding), one piece an idle moment, in the order
// asked; a piece a frame waits for is done at once instead (now).
const idleWork = [];  // { name, run }
let idleBusy = false;
function inIdle(name, run) {
  idleWork.push({ name, run });
  nextInIdle();
}
async function nextInIdle() {
  if (idleBusy || idleWork.length === 0) return;
  idleBusy = true;
  await idle();
  const next = idleWork.shift();
  if (next) await next.run();
  idleBusy = false;
  nextInIdle();
}
function now(name) {
  const k = idleWork.findIndex((w) => w.name === name);
  if (k >= 0) idleWork.splice(k, 1)[0].run();
}

// The menu is drawn: once the browser has shown it and has nothing else to do, the rest may come.
function menuDrawn() {
  if (stage !== "splash") return;
  stage = "menu";
  performance.mark("selvarin-menu");  // for the browser tests
  requestAnimationFrame(() => idle().then(startRest));
}
function startRest() {
  if (stage === "rest" || stage === "first") return;
  stage = "rest";
  handTexts();
  svgsForRasters();
  pump();
  registerWorker();
  keepRasters().catch(() => {}).then(() => performance.mark("selvarin-rasters-kept"));  // for the browser tests
}

// The frames of an animation come in one file, one SVG after another, checked before an image
// is made of it. The page lays them out side by side in one SVG, a sheet (each frame's ids made
// its own): the browser then builds one document for the animation instead of one a frame, which
// is most of what an SVG picture costs to make, and draws a frame as its part of the sheet. The
// frames stand apart, so that none shows at the edge of another.
const SHEET_GAP = 16;
function sheetOf(text, size) {
  const frames = text.split(/(?=<svg[\s>])/).filter((part) => part.startsWith("<svg"));
  const own = (svg, key) => Number(new RegExp(`\\s${key}="([\\d.]+)"`).exec(svg.slice(0, svg.indexOf(">")))?.[1]);
  const cells = frames.map((svg) => ({ w: own(svg, "width") || size.width, h: own(svg, "height") || size.height }));
  const cols = Math.ceil(Math.sqrt(frames.length));
  const cw = Math.max(...cells.map((c) => c.w)) + SHEET_GAP, ch = Math.max(...cells.map((c) => c.h)) + SHEET_GAP;
  const body = frames.map((svg, k) => {
    const c = cells[k];
    c.x = (k % cols) * cw;
    c.y = Math.floor(k / cols) * ch;
    return svg.replace(/\sid="([^"]+)"/g, ` id="f${k}-$1"`).replace(/url\(#([^)]+)\)/g, `url(#f${k}-$1)`)
              .replace(/href="#([^"]+)"/g, `href="#f${k}-$1"`).replace(/^<svg/, `<svg x="${c.x}" y="${c.y}"`);
  });
  const w = cols * cw, h = Math.ceil(frames.length / cols) * ch;
  const svg = `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="${w}" ` +
              `height="${h}" viewBox="0 0 ${w} ${h}">${body.join("")}</svg>`;
  return { svg, cells };
}

// A picture's image source and, for an animation, each frame's part of its sheet.
async function pictureSource(name, frames) {
  if (frames === 1) {
    const bytes = await fetchVerified(`sprites/${name}_0.svg`);
    return { url: URL.createObjectURL(new Blob([bytes], { type: "image/svg+xml" })), cells: [null] };
  }
  const bytes = await fetchVerified(`sprites/${name}.svgs`);
  const size = manifest.sprites.find((s) => s.name === name);
  const { svg, cells } = sheetOf(new TextDecoder().decode(bytes), size);
  return { url: URL.createObjectURL(new Blob([svg], { type: "image/svg+xml" })), cells };
}

// --- the first screen's pictures kept as drawn ------------------------------------------------
// What a visit with everything at hand waits for most is the browser making the first screen's
// SVG pictures (parsing each into a document of its own, then rasterising it at its size), all
// of it on the main thread. So once the menu has stood idle, each of those pictures is drawn
// once more at the size this canvas drew it and kept as a PNG, all of them in one entry of the
// site's Cache Storage; on a later visit a worker of the page's head reads that entry and decodes
// the PNGs from the first moment on, off the main thread, while the code comes and compiles, and
// hands the bitmaps over. The rasters are the app's own pictures, never anything of the user's.
// The entry's key holds the canvas's size and the hash of every SVG they were drawn from and of
// the code that drew them: another size, picture or app is not this entry (the worker decodes it
// all the same, since the page's head does not know the key; the bitmaps are let go at once), a
// damaged one (a PNG that fails its own checksums) is dropped, and either way the pictures take
// the SVG's path (fetched and checked against their hashes as ever). Once the menu stands idle
// again, the SVGs replace the rasters, so a later change of size draws them sharp.
const RASTERS = "selvarin-raster";  // the worker keeps this cache over its deploys (sw.js)
const drawnAt = new Map();  // first-screen picture -> its box in canvas pixels, as first drawn
const fromRaster = new Set();  // pictures of this visit that came from their rasters

function rasterKey([w, h] = canvasSize()) {
  const v = manifest.versions;
  const sources = FIRST.map((name) => v[`sprites/${name}_0.svg`] || v[`sprites/${name}.svgs`]).join("");
  return `raster/first.png?canvas=${w}x${h}&app=${v["selvarin.wasm"]}${v["app.js"]}&svg=${sources}`;
}

function openRasters() {
  const usable = globalThis.caches && globalThis.OffscreenCanvas && globalThis.createImageBitmap;
  return usable ? caches.open(RASTERS).catch(() => null) : Promise.resolve(null);
}

// The kept rasters: "name_frame" -> its bitmap and where it lies in its picture, or an empty map
// (no entry, or one of another canvas or deploy, which this visit replaces). The page's worker
// has read and decoded them (index.html); a part that did not decode has no bitmap.
async function readRasters() {
  const none = { files: new Map(), drop: () => {}, close: () => {} };
  const kept = await window.selvarinKept;
  if (!kept) return none;
  const close = () => { for (const bitmap of kept.bitmaps) bitmap?.close(); };
  if (kept.url !== new URL(rasterKey(), location.href).href) {
    close();
    return none;
  }
  // The cache is opened only to let a damaged entry go: opening it is a wait the start need not have.
  const drop = () => openRasters().then((cache) => cache && cache.delete(kept.url)).catch(() => {});
  if (!kept.whole) {
    close();
    await drop();
    return none;
  }
  const files = new Map();
  kept.parts.forEach(([name, , , w, h, x, y], k) => {
    files.set(name, { bitmap: kept.bitmaps[k], raster: { w, h, x, y } });
  });
  return { files, drop, close };
}

// Every frame of a first-screen picture from its rasters, or null: a frame not kept, or one that
// did not decode (a PNG carries a checksum of each of its parts and of its pixels, and the browser
// refuses one that fails them; tried: a byte changed anywhere, or the file cut short).
function fromRasters(name, kept) {
  const files = Array.from({ length: pictures.get(name).frames }, (_, f) => kept.files.get(`${name}_${f}`));
  if (!files.every((file) => file && file.bitmap)) return null;
  return files.map(({ bitmap, raster }) => ({ img: bitmap, cell: null, raster }));
}

// On a visit that drew the first screen from its SVGs: each picture drawn once more at the size
// it was drawn, one an idle moment, and all kept together in place of what the cache held. Of a
// picture larger than the canvas (a background, which reaches out to the bars of wider screens)
// only the part the canvas showed is kept.
async function keepRasters() {
  if (fromRaster.size > 0 || damagedFile) return;
  const cache = await openRasters();
  if (!cache) return;
  const key = rasterKey();
  const parts = [], files = [];
  for (const name of FIRST.filter((n) => drawnAt.has(n))) {
    const at = drawnAt.get(name);
    const x = Math.max(0, -at.x), y = Math.max(0, -at.y);
    const w = Math.min(at.w, canvas.width - at.x) - x, h = Math.min(at.h, canvas.height - at.y) - y;
    if (w <= 0 || h <= 0) continue;
    for (let f = 0; f < pictures.get(name).frames; f++) {
      await idle();
      const pic = images.get(`${name}_${f}`);
      if (!decoded(pic) || pic.raster) return;
      const raster = new OffscreenCanvas(w, h);
      const g = raster.getContext("2d");
      g.translate(-x, -y);
      drawPicture(g, pic, at.w, at.h);
      // PNG: lossless, and decoded faster than a lossless WebP (tried), though larger.
      const file = await raster.convertToBlob({ type: "image/png" });
      const bytes = await file.arrayBuffer();
      parts.push([`${name}_${f}`, bytes.byteLength, file.type, at.w, at.h, x, y]);
      files.push(bytes);
    }
  }
  if (rasterKey() !== key) return;  // the canvas changed its size meanwhile
  for (const old of await cache.keys()) await cache.delete(old);
  await cache.put(key, new Response(new Blob(files), {
    headers: { "content-type": "application/octet-stream", "x-selvarin-parts": JSON.stringify(parts) } }));
}

// One item of the queue: fetched, and made ready by `ready` (which may throw).
async function loadItem(name, ready) {
  const p = pictures.get(name);
  p.state = "loading";
  loadingNow++;
  try {
    await ready(p);
    p.state = "ready";
    wakeApp();  // a frame may be waiting for it
  } catch (e) {
    // Offline and not kept yet, or the server is away: ask again a little later. A damaged
    // file is not asked for again (showDamaged has stopped the app).
    p.state = "queued";
    if (!(e instanceof Damaged)) setTimeout(() => { if (!damagedFile) { queue.push(name); pump(); } }, 3000);
  }
  loadingNow--;
  progress();
  whenFirstIn();
  registerWorker();
  pump();
}

// No redraw for a picture: a frame that wanted it is waiting for it and draws once it is there,
// and one that did not is untouched by it. The first screen's pictures and those a frame waits
// for are decoded as soon as they come; the others in an idle moment.
function loadPicture(name) {
  return loadItem(name, async (p) => {
    const { url, cells } = await pictureSource(name, p.frames);
    const decode = async () => {
      const img = new Image();
      img.src = url;
      await img.decode();
      cells.forEach((cell, f) => {
        const was = images.get(`${name}_${f}`);
        images.set(`${name}_${f}`, { img, cell });
        if (was && was.raster) was.img.close();
      });
    };
    if ((FIRST.includes(name) && !fromRaster.has(name)) || asked.has(name)) await decode();
    else await new Promise((ok, fail) => inIdle(name, () => decode().then(ok, fail)));
  });
}

// Once the menu stands idle: the SVGs of the pictures that came from their rasters are fetched
// and decoded in idle moments, after the other screens' pictures, and replace them.
function svgsForRasters() {
  for (const name of fromRaster) {
    if (pictures.get(name).state !== "ready") continue;
    pictures.get(name).state = "queued";
    queue.push(name);
  }
}

// Every content file, fetched while the splash plays and handed to the app together once the
// menu has stood idle (or at the first touch or key); then the input that waited for them goes
// through (src/web_main.cpp holds it back).
let textsIn = false;
let textsFetched = null;
function loadContent() {
  return loadItem(CONTENT, async () => {
    const files = manifest.content.filter((f) => !contentFiles.has(f.replace(/^.*\//, "")));
    await Promise.all(files.map(async (file) => {
      contentFiles.set(file.replace(/^.*\//, ""), new Uint8Array(await fetchVerified(file)));
    }));
    textsFetched = true;
    handTexts();
  });
}
function handTexts() {
  if (textsIn || !textsFetched || stage !== "rest") return;
  for (const name of contentFiles.keys()) Module.ccall("sel_content", null, ["string"], [name]);
  Module._sel_texts_in();
  textsIn = true;
  wakeApp();
}

// The loading indication: over everything until the first frame is drawn, and again whenever
// a screen waits for a picture or a press waits for the texts ("waiting": a bar that sweeps
// instead of filling).
const loadingBox = document.getElementById("loading");
const waitingFor = new Set();  // "pictures", "texts"
function waitFor(what, on) {
  if (waitingFor.has(what) === !!on) return;
  if (on) waitingFor.add(what);
  else waitingFor.delete(what);
  showLoading(waitingFor.size ? "waiting" : null);
}
let startItems = 0, startDone = 0;
function showLoading(kind) {
  if (damagedFile) return;
  loadingBox.classList.toggle("first", false);
  loadingBox.classList.toggle("shown", kind !== null);
  loadingBox.classList.toggle("waiting", kind === "waiting");
}
function progress(step = 0) {
  startDone += step;
  if (!loadingBox.classList.contains("first")) return;
  const ready = FIRST.filter((n) => pictures.get(n)?.state === "ready").length;
  const share = startItems ? (startDone + ready) / startItems : 0;
  loadingBox.querySelector(".bar div").style.transform = `scaleX(${share})`;
  loadingBox.setAttribute("aria-valuenow", String(Math.round(share * 100)));
}

async function loadFont(file) {
  const bytes = await fetchVerified(file);
  // One web font per file, named after it: "fonts/NotoSans-Bold.ttf" is "selvarin-notosans-bold".
  const face = new FontFace(family(file), bytes);
  document.fonts.add(await face.load());
  fontFiles.set(file.replace(/^.*\//, ""), new Uint8Array(bytes));
  progress(1);
}
const family = (url) => "selvarin-" + url.replace(/^.*\//, "").replace(/\.ttf$/, "").toLowerCase();

// The WebAssembly is fetched at once beside the script that runs it, and compiled as it arrives
// (from the worker's cache on a later visit, where the browser keeps the compiled code beside
// it), before the script has come to ask for it; its bytes are checked as well (a damaged one
// stops the start). The script is checked before it runs.
let arrived = null;  // the WebAssembly's bytes are all here (it may still be compiling)
let runtime = null;  // the WebAssembly runs
function startWasm() {
  const wasm = fetch(versioned("selvarin.wasm"));
  arrived = wasm.then((r) => r.clone().arrayBuffer())
    .then((bytes) => verified("selvarin.wasm", bytes))
    .then(() => progress(1), (e) => { if (e instanceof Damaged) throw e; });
  const compiled = wasm.then((r) => WebAssembly.compileStreaming(r.clone())
                                   .catch(() => r.arrayBuffer().then((b) => WebAssembly.compile(b))));
  Module.instantiateWasm = (imports, done) => {
    compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => done(instance, module)));
    return {};
  };
  runtime = new Promise((ok) => { Module.onRuntimeInitialized = ok; });
  fetchVerified("selvarin.js").then((bytes) => {
    const script = document.createElement("script");
    // Its checked bytes run as they are, with no further fetch (of a blob: address) before them.
    script.textContent = new TextDecoder().decode(bytes);
    document.body.appendChild(script);
  }, () => {});
}

// The first screen's pictures, all decoded (or the app stopped for a damaged one).
let firstIn = null;
let firstInDone = () => {};
function whenFirstIn() {
  if (firstDone()) firstInDone();
}

async function boot() {
  manifest = JSON.parse(document.getElementById("assets").textContent);
  soundFiles = new Map(Object.entries(manifest.sounds).map(([name, file]) => [name, versioned(file)]));
  fontCss = manifest.fonts.map((f) => `${f.size}px ${family(f.file)}`);
  const fonts = [...new Set(manifest.fonts.map((f) => f.file))];
  startItems = fonts.length + 1 + FIRST.length;
  firstIn = new Promise((ok) => { firstInDone = ok; });
  startWasm();
  const fontsIn = Promise.all(fonts.map(loadFont));
  queuePictures(await readRasters());
  await Promise.all([arrived, fontsIn]);
  await runtime;
  if (damagedFile) return;
  // The app is made while the first screen's pictures may still be coming; it draws nothing and
  // its clock does not run before its first tick.
  resize();
  Module._sel_start();
  await firstIn;
  if (damagedFile) return;
  resize();
  wireInput();
  stage = "splash";
  performance.mark("selvarin-started");  // for scripts/measure
  frameAsked = true;
  requestAnimationFrame(tick);
  // The texts are asked for once the splash's first frame is drawn, not on its way.
  requestAnimationFrame(() => setTimeout(pump, 0));
  showOrHide();
  window.selvarinReady = true;
  // The app draws its first frame on the next tick; until then the indication stays.
  requestAnimationFrame(() => requestAnimationFrame(() => {
    if (loadingBox.classList.contains("first")) showLoading(null);
  }));
}

var Module = {
  locateFile: (path) => versioned(path),
};

// While the picture changes the app ticks at the screen's frames. While it stands still the app
// says when it next can change (an animation's next image, a timer), and a timer ticks it then;
// when nothing is due there is no timer and no frame at all, until something comes from the
// page: an input, a picture or the texts in, a resize, the page shown again (wakeApp).
let tickTimer = 0;
let frameAsked = false;
function tick() {
  tickTimer = 0;
  frameAsked = false;
  // The splash ends at the end of a step; the next one draws the menu.
  if (stage === "splash" && Module.ccall("sel_query", "string", ["string"], ["screen"]) !== "r_splash") menuDrawn();
  if (Module._sel_tick()) {
    frameAsked = true;
    requestAnimationFrame(tick);
    return;
  }
  const ms = Module._sel_next_tick();
  if (ms >= 0) tickTimer = setTimeout(tick, ms);
}
function wakeApp() {
  if (!window.selvarinReady || frameAsked) return;
  clearTimeout(tickTimer);
  tickTimer = setTimeout(tick, 0);
}

// A damaged file ends the start where it was found; its message is on show.
boot().catch((e) => { if (!(e instanceof Damaged)) throw e; });

// The worker that keeps the app for offline use starts once every picture and the texts are in,
// so that its copying takes them from the browser's cache and slows no screen. A browser looks
// for a new worker on its own only now and then; asking at every start takes a new deploy on
// the next visit.
let workerAsked = false;
function registerWorker() {
  if (workerAsked || !window.selvarinReady || stage !== "rest" || !allReady([...pictures.keys()])) return;
  workerAsked = true;
  if (!("serviceWorker" in navigator) || location.protocol === "file:") return;
  const start = () => navigator.serviceWorker.register("sw.js").then((r) => {
    r.update().catch(() => {});
    // An app kept open for days looks again whenever it comes back to the screen.
    document.addEventListener("visibilitychange", () => { if (!document.hidden) r.update().catch(() => {}); });
  }).catch(() => {});
  if (document.readyState === "complete") start();
  else window.addEventListener("load", start, { once: true });
}

// The page's half of the web back end: the canvas, the web fonts, the SVG pictures, the sounds
// and the input, for the C++ half in src/platform/web/web_main.cpp.
"use strict";

// The canvas font of each of the app's fonts, in FontId's order, with the faces and sizes of
// the asset manifest (assets.json), which the app measures with.
let fontCss = [];
const KEYS = { Backspace: 0, " ": 1, Control: 2, Enter: 3, Escape: 4, "-": 5,
               Tab: 16, Shift: 17, ArrowLeft: 18, ArrowUp: 19, ArrowRight: 20, ArrowDown: 21 };
const ROLE = { text: 0, button: 1, dialog: 2, field: 3, image: 4 };

const canvas = document.getElementById("app");
let ctx = canvas.getContext("2d"); // the page's canvas, or a result card while one is drawn
const images = new Map();   // "name_frame" -> HTMLImageElement
const tinted = new Map();   // "name_frame#tint#w#h" -> canvas
const sounds = new Map();   // name -> [HTMLAudioElement]
let soundFiles = new Map(); // name -> url
let unlocked = false;       // browsers let sound play only after a first touch
const waiting = new Map();  // sounds asked for before that touch: name -> loop

function css(color, alpha) {
  return `rgba(${(color >> 16) & 255},${(color >> 8) & 255},${color & 255},${alpha})`;
}

// Setting a canvas's size clears it, so the app draws the whole of it again.
function resize() {
  const ratio = window.devicePixelRatio || 1;
  const w = Math.max(1, Math.round(window.innerWidth * ratio));
  const h = Math.max(1, Math.round(window.innerHeight * ratio));
  if (canvas.width === w && canvas.height === h) return;
  canvas.width = w;
  canvas.height = h;
  if (window.selvarinReady) Module._sel_redraw();
}

// A pressed answer is its picture multiplied by a colour; the browser draws SVG sharp at any size.
function tintedImage(img, key, tint, w, h) {
  const id = `${key}#${tint}#${w}#${h}`;
  let c = tinted.get(id);
  if (c) return c;
  c = document.createElement("canvas");
  c.width = Math.max(1, w);
  c.height = Math.max(1, h);
  const t = c.getContext("2d");
  t.drawImage(img, 0, 0, c.width, c.height);
  t.globalCompositeOperation = "multiply";
  t.fillStyle = css(tint, 1);
  t.fillRect(0, 0, c.width, c.height);
  t.globalCompositeOperation = "destination-in";
  t.drawImage(img, 0, 0, c.width, c.height);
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
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.beginPath();
    ctx.rect(x, y, w, h);
    ctx.clip();
    ctx.fillStyle = "#000";
    ctx.fillRect(x, y, w, h);
  },
  layer(scale, offX, offY) {
    this.scale = scale;
    ctx.setTransform(scale, 0, 0, scale, offX, offY);
  },
  end() {
    ctx.restore();
  },
  sprite(name, frame, x, y, w, h, tint, alpha, flipX, flipY) {
    const key = `${name}_${frame}`;
    const img = images.get(key);
    if (!img || !img.complete || img.naturalWidth === 0) return;
    ctx.save();
    ctx.globalAlpha = alpha;
    ctx.translate(flipX ? x + w : x, flipY ? y + h : y);
    ctx.scale(flipX ? -1 : 1, flipY ? -1 : 1);
    if ((tint & 0xFFFFFF) === 0xFFFFFF) {
      ctx.drawImage(img, 0, 0, w, h);
    } else {
      const pw = Math.round(w * this.scale), ph = Math.round(h * this.scale);
      ctx.drawImage(tintedImage(img, key, tint, pw, ph), 0, 0, w, h);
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

function mirrorNode(n, t) {
  let el;
  if (n.role === ROLE.button) {
    el = document.createElement("button");
    el.type = "button";
    el.textContent = n.name;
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
    el.textContent = n.name;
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
    for (const n of rest) box.appendChild(mirrorNode(n, t));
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
  return `${t.generation}|` + [...t.nodes, ...t.dialog].map((n) => `${n.role}:${n.id}`).join(",");
}

function updateMirror(t) {
  const els = document.getElementById("semantics").querySelectorAll("p,button,input,[role=img]");
  const nodes = [...t.nodes, ...t.dialog.slice(1)];
  nodes.forEach((n, k) => {
    const el = els[k];
    if (n.role === ROLE.field) el.value = n.value;
    else if (n.role === ROLE.image) el.setAttribute("aria-label", n.name);
    else if (el.textContent !== n.name) el.textContent = n.name;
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
  if (!before || t.announced !== before.announced) {
    const live = document.getElementById("live");
    live.replaceChildren(...t.announcement.split("\n").map((line) => {
      const p = document.createElement("p");
      p.textContent = line;
      return p;
    }));
  }
};

SelvarinWeb.mirrorLayout = (scale, offX, offY) => {
  document.getElementById("semantics").style.transform = `translate(${offX}px, ${offY}px) scale(${scale})`;
};

function controlEvent(activate) {
  return (e) => {
    const el = e.target.closest?.("button[data-id]");
    const t = mirror.tree;
    if (!el || !t) return;
    const id = Number(el.dataset.id);
    if (activate) {
      e.preventDefault();
      unlockSound();
      Module._sel_control(1, id, t.generation);
    } else if (id !== t.focus) {
      Module._sel_control(0, id, t.generation);
    }
  };
}

function unlockSound() {
  if (unlocked) return;
  unlocked = true;
  for (const [name, loop] of waiting) startSound(name, loop);
  waiting.clear();
}

// One touch is one press and one release: pointer events only, never the mouse events a
// browser makes up after a touch.
function pointer(type) {
  return (e) => {
    e.preventDefault();
    if (type === 0) {
      unlockSound();
      canvas.setPointerCapture?.(e.pointerId);
    }
    if (!e.isPrimary) return;
    if (type === 5) {
      Module._sel_input(5, 0, 0, 0);
      return;
    }
    const ratio = window.devicePixelRatio || 1;
    Module._sel_input(type, e.clientX * ratio, e.clientY * ratio, 0);
  };
}

function keyCode(e) {
  if (e.key in KEYS) return KEYS[e.key];
  if (/^[0-9]$/.test(e.key)) return 6 + Number(e.key);
  return -1;
}

function wireInput() {
  canvas.addEventListener("pointerdown", pointer(0));
  canvas.addEventListener("pointerup", pointer(1));
  canvas.addEventListener("pointercancel", pointer(5));
  canvas.addEventListener("pointermove", pointer(2));
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  for (const [type, name] of [[3, "keydown"], [4, "keyup"]]) {
    window.addEventListener(name, (e) => {
      const k = keyCode(e);
      if (k < 0) return;
      // Space never presses a focused button, nor Enter twice: the app gives both their meaning.
      e.preventDefault();
      if (type === 3 && e.repeat) return;
      unlockSound();
      Module._sel_input(type, 0, 0, k);
    });
  }
  const layer = document.getElementById("semantics");
  layer.addEventListener("click", controlEvent(true));
  layer.addEventListener("focusin", controlEvent(false));
  document.addEventListener("visibilitychange", () => {
    const hidden = document.hidden;
    Module._sel_set_paused(hidden ? 1 : 0);
    for (const list of sounds.values()) for (const a of list) hidden ? a.pause() : a.play().catch(() => {});
  });
  window.addEventListener("resize", resize);
  portrait.addEventListener?.("change", showOrHide);
}

// Nothing is drawn under the notice that asks for landscape; the app goes on behind it.
const portrait = window.matchMedia("(orientation: portrait)");
function showOrHide() {
  Module._sel_set_visible(portrait.matches ? 0 : 1);
}

async function loadAssets() {
  const manifest = await (await fetch("assets.json")).json();
  soundFiles = new Map(Object.entries(manifest.sounds));
  // One web font per file, named after it: "fonts/NotoSans-Bold.ttf" is "selvarin-notosans-bold".
  const family = (url) => "selvarin-" + url.replace(/^.*\//, "").replace(/\.ttf$/, "").toLowerCase();
  fontCss = manifest.fonts.map((f) => `${f.size}px ${family(f.file)}`);
  const urls = [...new Set(manifest.fonts.map((f) => f.file))];
  const fontBytes = await Promise.all(urls.map(async (url) => {
    const bytes = await (await fetch(url)).arrayBuffer();
    const face = new FontFace(family(url), bytes);
    document.fonts.add(await face.load());
    return [url, new Uint8Array(bytes)];
  }));
  await Promise.all(manifest.sprites.map(({ name, frames }) => {
    const loads = [];
    for (let f = 0; f < frames; f++) {
      const img = new Image();
      img.decoding = "async";
      img.src = `sprites/${name}_${f}.svg`;
      images.set(`${name}_${f}`, img);
      // A picture the app asked for before it was ready was left out: draw again when it is.
      loads.push(img.decode().then(() => window.selvarinReady && Module._sel_redraw(), () => {}));
    }
    return Promise.all(loads);
  }));
  return fontBytes;
}

var Module = {
  noInitialRun: false,
  preRun: [],
  onRuntimeInitialized() {
    loadAssets().then((fontBytes) => {
      Module.FS.mkdir("/fonts");
      for (const [url, bytes] of fontBytes) Module.FS.writeFile("/" + url, bytes);
      resize();
      wireInput();
      document.getElementById("loading").remove();
      Module._sel_start();
      showOrHide();
      window.selvarinReady = true;
    });
  },
};

if ("serviceWorker" in navigator && location.protocol !== "file:") {
  navigator.serviceWorker.register("sw.js").catch(() => {});
}

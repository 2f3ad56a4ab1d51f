// The page's half of the web back end: the canvas, the web fonts, the SVG pictures, the sounds
// and the input, for the C++ half in src/platform/web/web_main.cpp.
"use strict";

// The canvas font of each of the app's fonts, in FontId's order, with the faces and sizes of
// the asset manifest (assets.json), which the app measures with.
let fontCss = [];
const KEYS = { Backspace: 0, " ": 1, Control: 2, Enter: 3, Escape: 4, "-": 5 };

const canvas = document.getElementById("app");
const ctx = canvas.getContext("2d");
const images = new Map();   // "name_frame" -> HTMLImageElement
const tinted = new Map();   // "name_frame#tint#w#h" -> canvas
const sounds = new Map();   // name -> [HTMLAudioElement]
let soundFiles = new Map(); // name -> url
let unlocked = false;       // browsers let sound play only after a first touch
const waiting = new Map();  // sounds asked for before that touch: name -> loop

function css(color, alpha) {
  return `rgba(${(color >> 16) & 255},${(color >> 8) & 255},${color & 255},${alpha})`;
}

function resize() {
  const ratio = window.devicePixelRatio || 1;
  canvas.width = Math.max(1, Math.round(window.innerWidth * ratio));
  canvas.height = Math.max(1, Math.round(window.innerHeight * ratio));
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
  begin(scale, offX, offY) {
    if (scale !== 1 || offX !== 0 || offY !== 0) {
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.fillStyle = "#000";
      ctx.fillRect(0, 0, canvas.width, canvas.height);
    }
    this.scale = scale;
    ctx.setTransform(scale, 0, 0, scale, offX, offY);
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
  canvas.addEventListener("pointercancel", pointer(1));
  canvas.addEventListener("pointermove", pointer(2));
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  for (const [type, name] of [[3, "keydown"], [4, "keyup"]]) {
    window.addEventListener(name, (e) => {
      const k = keyCode(e);
      if (k < 0) return;
      e.preventDefault();
      if (type === 3 && e.repeat) return;
      unlockSound();
      Module._sel_input(type, 0, 0, k);
    });
  }
  document.addEventListener("visibilitychange", () => {
    const hidden = document.hidden;
    Module._sel_set_paused(hidden ? 1 : 0);
    for (const list of sounds.values()) for (const a of list) hidden ? a.pause() : a.play().catch(() => {});
  });
  window.addEventListener("resize", resize);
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
      loads.push(img.decode().catch(() => {}));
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
      window.selvarinReady = true;
    });
  },
};

if ("serviceWorker" in navigator && location.protocol !== "file:") {
  navigator.serviceWorker.register("sw.js").catch(() => {});
}

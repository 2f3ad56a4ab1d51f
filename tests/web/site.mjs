// What every browser run here shares: a local server for a built site (and, at a path of its
// own, a page given as text), and the browser: chromium on PATH, or the one named by
// SELVARIN_CHROMIUM, headless and kept from the network of its own. None is downloaded.
import { chromium } from "playwright-core";
import { execSync } from "node:child_process";
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join } from "node:path";

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".json": "application/json",
                ".svg": "image/svg+xml", ".svgs": "text/plain", ".ttf": "font/ttf", ".ogg": "audio/ogg",
                ".png": "image/png", ".txt": "text/plain" };

export async function serveSite(root, pages = {}) {
  const server = createServer(async (req, res) => {
    const path = decodeURIComponent(new URL(req.url, "http://x").pathname);
    if (Object.hasOwn(pages, path)) {
      res.writeHead(200, { "content-type": "text/html" }).end(pages[path]);
      return;
    }
    const file = join(root, path.endsWith("/") ? path + "index.html" : path);
    if (!file.startsWith(root)) { res.writeHead(403).end(); return; }
    let body;
    try {
      body = await readFile(file);
    } catch {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "content-type": types[extname(file)] || "application/octet-stream" }).end(body);
  });
  await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

function chromiumPath() {
  return process.env.SELVARIN_CHROMIUM ||
         execSync("command -v chromium || command -v chromium-browser", { shell: "/bin/sh" }).toString().trim();
}

// The landscape phone every run emulates (a mid-range Android phone's screen).
export const PHONE = { viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };

// That phone's speed on a slow 4G network (150 ms, 1.6 Mbit/s down) and with 4x less CPU.
export async function slowPhone(cdp) {
  await cdp.send("Network.emulateNetworkConditions", { offline: false, latency: 150,
    downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 });
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
}

// The browser every run uses, with `extra` flags of its own.
export function launchChromium(extra = []) {
  return chromium.launch({ executablePath: chromiumPath(), headless: true,
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", ...extra] });
}

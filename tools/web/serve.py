#!/usr/bin/env python3
"""Serves the web build as a static host would: text compressed with gzip, and cache headers.

A file asked for with its hash in the query (?v=..., as the page asks for everything it loads)
may be kept for a year; the page itself, the service worker, assets.json and anything asked for
without a hash are checked again at every visit (no-cache, answered 304 when unchanged).

    python3 tools/web/serve.py SITE_DIR [PORT] [ADDRESS]

With PORT 0 the system picks a free port, and the server prints it on a line of its own.
"""
import email.utils
import gzip
import http.server
import os
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
    ".json": "application/json", ".wasm": "application/wasm", ".svg": "image/svg+xml",
    ".svgs": "text/plain; charset=utf-8", ".ttf": "font/ttf", ".ogg": "audio/ogg",
    ".png": "image/png", ".txt": "text/plain; charset=utf-8",
}
COMPRESSED = {".html", ".js", ".json", ".wasm", ".svg", ".svgs", ".ttf", ".txt"}
YEAR = 365 * 24 * 3600


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"  # every answer has its length: connections are kept
    site = "."
    packed = {}  # (path, mtime) -> gzip bytes

    def do_HEAD(self):
        self.answer(body=False)

    def do_GET(self):
        self.answer(body=True)

    def answer(self, body):
        url = urllib.parse.urlsplit(self.path)
        rel = urllib.parse.unquote(url.path).lstrip("/") or "index.html"
        if rel.endswith("/"):
            rel += "index.html"
        path = os.path.realpath(os.path.join(self.site, rel))
        if not path.startswith(os.path.realpath(self.site) + os.sep) or not os.path.isfile(path):
            self.send_error(404)
            return
        ext = os.path.splitext(path)[1]
        mtime = int(os.path.getmtime(path))
        versioned = "v" in urllib.parse.parse_qs(url.query)
        since = self.headers.get("If-Modified-Since")
        if since and not versioned:
            try:
                if email.utils.parsedate_to_datetime(since).timestamp() >= mtime:
                    self.send_response(304)
                    self.headers_for(ext, mtime, versioned)
                    self.end_headers()
                    return
            except (TypeError, ValueError):
                pass
        with open(path, "rb") as f:
            data = f.read()
        gzipped = ext in COMPRESSED and "gzip" in self.headers.get("Accept-Encoding", "")
        if gzipped:
            key = (path, mtime)
            if key not in self.packed:
                self.packed[key] = gzip.compress(data, 9, mtime=0)
            data = self.packed[key]
        self.send_response(200)
        self.headers_for(ext, mtime, versioned)
        if gzipped:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if body:
            self.wfile.write(data)

    def headers_for(self, ext, mtime, versioned):
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        self.send_header("Cache-Control", "public, max-age=%d, immutable" % YEAR if versioned else "no-cache")
        self.send_header("Last-Modified", email.utils.formatdate(mtime, usegmt=True))
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("X-Content-Type-Options", "nosniff")

    def log_message(self, *args):
        pass


def main():
    Handler.site = sys.argv[1] if len(sys.argv) > 1 else "."
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8765
    address = sys.argv[3] if len(sys.argv) > 3 else "127.0.0.1"
    server = http.server.ThreadingHTTPServer((address, port), Handler)
    if port == 0:
        print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()

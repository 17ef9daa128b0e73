#!/usr/bin/python3
"""Serves the web page on localhost, gzip-compressed as a web server would send it, with
validators, so that a browser revalidating its copy (the service worker's install, say) is
answered "304 Not Modified" without the body.
usage: serve.py SITE [PORT]   (PORT 0: any free port; the address is printed)
With DOUSE_SERVE_LOG=1 each answer is printed: "sent BYTES STATUS PATH"."""

import functools
import gzip
import http.server
import os
import sys

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
         ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml", ".html": "text/html"}


class Handler(http.server.SimpleHTTPRequestHandler):
    zipped = {}  # path -> (mtime, gzip bytes)

    def log_message(self, *args):
        pass

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return super().do_GET()
        st = os.stat(path)
        mtime = st.st_mtime
        tag = '"%x-%x"' % (st.st_mtime_ns, st.st_size)
        if self.headers.get("If-None-Match") == tag:
            self.send_response(304)
            self.send_header("ETag", tag)
            self.end_headers()
            self.report(0, 304)
            return
        body = open(path, "rb").read()
        gz = "gzip" in self.headers.get("Accept-Encoding", "")
        if gz:
            hit = self.zipped.get(path)
            if not hit or hit[0] != mtime:
                hit = self.zipped[path] = (mtime, gzip.compress(body, 9))
            body = hit[1]
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        self.send_header("ETag", tag)
        if gz:
            self.send_header("Content-Encoding", "gzip")
        self.end_headers()
        self.wfile.write(body)
        self.report(len(body), 200)

    def report(self, sent, status):
        if os.environ.get("DOUSE_SERVE_LOG") == "1":
            print("sent %d %d %s" % (sent, status, self.path), flush=True)


def main():
    site = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port),
                                             functools.partial(Handler, directory=site))
    print("web: serving %s on http://localhost:%d/" % (site, server.server_address[1]), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()

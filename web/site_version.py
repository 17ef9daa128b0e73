#!/usr/bin/python3
"""Writes the site's content hash into its service worker, so that a changed site replaces
the browser's offline copy (the worker checks the files it caches against it: the same
files in the same order as sw.js's HASHED). usage: site_version.py SITE"""

import hashlib
import os
import re
import sys

site = sys.argv[1]
h = hashlib.sha256()
for name in ["index.html", "douse.js", "douse.wasm", "douse.data", "manifest.webmanifest", "douse.svg", "douse-192.png", "douse-512.png"]:
    with open(os.path.join(site, name), "rb") as f:
        h.update(f.read())
sw = os.path.join(site, "sw.js")
with open(sw, encoding="utf-8") as f:
    text = f.read()
text = re.sub(r'const VERSION = "[^"]*";', 'const VERSION = "%s";' % h.hexdigest()[:16], text, count=1)
with open(sw, "w", encoding="utf-8") as f:
    f.write(text)

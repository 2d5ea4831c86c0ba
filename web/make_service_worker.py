"""Writes SITE/sw.js from web/service_worker.js: the list of files a player needs to play
offline, and a version named after their contents.

    python3 web/make_service_worker.py TEMPLATE SITE FILE...
"""
import hashlib
import json
import os
import sys


def main():
    template, site, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0")
        with open(os.path.join(site, name), "rb") as f:
            digest.update(f.read())
    with open(template, encoding="utf-8") as f:
        text = f.read()
    text = text.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(files))
    with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()

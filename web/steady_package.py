"""Names the data package after its contents in its loader, where emscripten's file packager
writes a random package_uuid: the site built twice is then the same byte for byte.

    python3 web/steady_package.py DATA DATA_JS
"""
import hashlib
import re
import sys
import uuid


def main():
    data, loader = sys.argv[1], sys.argv[2]
    with open(data, "rb") as f:
        name = str(uuid.UUID(bytes=hashlib.sha256(f.read()).digest()[:16]))
    with open(loader, encoding="utf-8") as f:
        text = f.read()
    text, count = re.subn(r'"package_uuid": "[0-9a-f-]+"', '"package_uuid": "%s"' % name, text)
    if count != 1:
        sys.exit("%s: no package_uuid to replace" % loader)
    with open(loader, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()

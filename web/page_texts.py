"""Writes the page's script with its texts in every language the game speaks: OUT is
`var pageTexts = {LANGUAGE: {SOURCE: TRANSLATION, ...}, ...};` followed by web/page.js.

    /usr/bin/python3 web/page_texts.py PAGE_JS PAGE_POT PO_DIR OUT

PAGE_POT is what xgettext collected from PAGE_JS (the texts in T()); the translations come
from the game's own catalogues, po/LANGUAGE.po for every language in po/LINGUAS, read with
Debian's polib. A text a catalogue leaves untranslated or fuzzy is left out: the page then
shows its Azerbaijani source, as the game does.
"""
import json
import os
import sys

import polib


def key(entry):
    """The page's key of a text: as gettext's, its context and "\x04" before it if it has one."""
    return entry.msgid if entry.msgctxt is None else entry.msgctxt + "\x04" + entry.msgid


def languages(po_dir):
    with open(os.path.join(po_dir, "LINGUAS"), encoding="utf-8") as f:
        return [w for line in f if not line.startswith("#") for w in line.split()]


def main():
    page_js, page_pot, po_dir, out = sys.argv[1:]
    wanted = {key(e) for e in polib.pofile(page_pot) if e.msgid}
    texts = {}
    for language in languages(po_dir):
        catalogue = polib.pofile(os.path.join(po_dir, language + ".po"))
        texts[language] = {key(e): e.msgstr for e in catalogue
                           if key(e) in wanted and e.translated() and not e.obsolete}
    with open(page_js, encoding="utf-8") as f:
        script = f.read()
    with open(out, "w", encoding="utf-8") as f:
        f.write("var pageTexts = %s;\n" % json.dumps(texts, ensure_ascii=False, sort_keys=True))
        f.write(script)


if __name__ == "__main__":
    main()

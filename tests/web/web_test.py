"""The browser build in headless Chromium: the title screen as on a desktop, "Başla" to the
play screen, a saved game that survives a reload, and a readable error for a missing image.

    /usr/bin/python3 tests/web/web_test.py WEB_BUILD DESKTOP_BUILD

WEB_BUILD is the browser build's directory (site/ is what a player downloads, package/ what
its data package was made from); DESKTOP_BUILD is a release build of the desktop game, whose
drawing code makes the frames the canvas is compared with.
"""
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser, StaticServer  # noqa: E402

WEB_BUILD = DESKTOP_BUILD = None
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
# The record of the prepared save: level 4, so its play screen differs from level 1's.
SAVED = "5-6-1-2-3-0-4-250-0-"
DEFAULT = "5-6-0-0-2-0-1-100-0-"
FILE_PACKAGER = "/usr/share/emscripten/tools/file_packager.py"


def pixels(png):
    return numpy.asarray(Image.open(io.BytesIO(png) if isinstance(png, bytes) else png)
                         .convert("RGB"), dtype=numpy.int16)


def far_fraction(a, b, tolerance=48):
    """The share of pixels whose largest channel difference exceeds `tolerance`."""
    return float((numpy.abs(a - b).max(axis=2) > tolerance).mean())


def button_centre(index):
    """Centre of the title screen's button 0 ("Başla"), 1 ("Davam") or 2 ("Bitir")."""
    with Image.open(os.path.join(ASSETS, "bb_but.png")) as image:
        en, hun = image.size
    x = [800 // 4 - en // 2, (800 - en) // 2, (800 * 3) // 4 - en // 2][index]
    return x + en // 2, 300 + hun + hun // 2


def make_references(out):
    """The desktop build's title frame and its play screen's frames for the default and the
    saved record, with the pointer held where the browser test holds it."""
    subprocess.run([os.path.join(DESKTOP_BUILD, "tests", "web", "title_frame"),
                    os.path.join(out, "title.png")], check=True)
    for name, record, button in (("play_default", DEFAULT, 0), ("play_saved", SAVED, 1)):
        scenario = os.path.join(out, name + ".json")
        with open(scenario, "w") as f:
            json.dump({"record": [int(v) for v in record.split("-")[:9]], "seed": 1,
                       "frames": 2, "mouse": [list(button_centre(button))]}, f)
        subprocess.run([os.path.join(DESKTOP_BUILD, "tulmerok-replay"), "--assets", ASSETS,
                        "--screenshot", "1=" + os.path.join(out, name + ".png"), scenario],
                       check=True, stdout=subprocess.DEVNULL)


class Page:
    """The game's page in one browser, with what the checks need of it."""

    def __init__(self, browser, url):
        self.b = browser
        self.url = url

    def open(self):
        self.b.open(self.url)
        # The first frame is up once the canvas is no longer blank.
        ok = self.b.wait_for(
            "(() => { const c = document.getElementById('canvas');"
            " if (!c) return false; const d = c.getContext('2d').getImageData(0, 0, 800, 600).data;"
            " for (let i = 0; i < d.length; i += 4000) if (d[i] || d[i+1] || d[i+2]) return true;"
            " return false; })()", timeout=90)
        return ok

    def hold_after_music(self, x, y):
        """Moves the pointer to (x, y) during the title music, waits for the title screen to
        take events again (its console shows the motion), then holds the left button."""
        self.b.mouse("mouseMoved", x, y)
        line = "mouse motion pos=(%d, %d)" % (x, y)
        seen = self.b.wait_for("false", timeout=0)  # flush
        for _ in range(300):
            if any(line in text for _, text in self.b.console):
                seen = True
                break
            self.b.pump(0.1)
        self.b.mouse("mousePressed", x, y, buttons=1)
        return seen

    def wait_for_frame(self, reference, timeout=20, limit=0.08):
        """Waits until the canvas agrees with `reference`; returns the last share of far pixels."""
        share = 1.0
        for _ in range(int(timeout / 0.25)):
            share = far_fraction(pixels(self.b.canvas_png()), reference)
            if share < limit:
                return share
            self.b.pump(0.25)
        return share


class WebBuild(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.references = tempfile.mkdtemp(prefix="tulmerok-web-references-")
        make_references(cls.references)
        cls.server = StaticServer(os.path.join(WEB_BUILD, "site"))
        # A window in which the page scales the canvas: the pointer mapping is part of the test.
        cls.browser = Browser(width=1000, height=820)
        cls.page = Page(cls.browser, cls.server.url + "tulmerok.html")
        cls.title = pixels(os.path.join(cls.references, "title.png"))
        cls.play_default = pixels(os.path.join(cls.references, "play_default.png"))
        cls.play_saved = pixels(os.path.join(cls.references, "play_saved.png"))

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()
        shutil.rmtree(cls.references, ignore_errors=True)

    def test_1_title_then_basla_reaches_the_play_screen(self):
        self.assertTrue(self.page.open(), "the canvas stayed blank")
        self.browser.pump(1.0)
        shot = pixels(self.browser.canvas_png())
        Image.fromarray(shot.astype(numpy.uint8)).save(os.path.join(WEB_BUILD, "title-in-browser.png"))
        # Text may rasterise a little differently; everything else is the same picture.
        share = far_fraction(shot, self.title)
        self.assertLess(share, 0.02, "the title frame differs from the desktop's in %.1f %% of pixels"
                        % (100 * share))
        self.assertGreater(far_fraction(shot, self.play_default), 0.2)
        x, y = button_centre(0)
        self.assertTrue(self.page.hold_after_music(x, y),
                        "no console line for the pointer at (%d, %d): %s" % (x, y, self.browser.console[-5:]))
        share = self.page.wait_for_frame(self.play_default)
        self.assertLess(share, 0.08, "no play screen at level 1 (%.1f %% far)" % (100 * share))
        self.browser.mouse("mouseReleased", x, y)

    def test_2_saved_game_survives_a_reload_and_davam_continues_it(self):
        if not self.browser.eval("typeof FS !== 'undefined' && !!Module.calledRun"):
            self.assertTrue(self.page.open())
        # What "Saxla" does: write save.txt in the working directory, then keep it.
        self.browser.eval("FS.writeFile('save.txt', %r)" % SAVED)
        self.browser.eval("new Promise(r => Module.persistSavedFile('save.txt', r))",
                          await_promise=True)
        self.assertTrue(self.page.open(), "the canvas stayed blank after the reload")
        self.assertEqual(self.browser.eval("FS.readFile('save.txt', {encoding: 'utf8'})"), SAVED)
        x, y = button_centre(1)
        self.assertTrue(self.page.hold_after_music(x, y))
        share = self.page.wait_for_frame(self.play_saved)
        self.assertLess(share, 0.08, "no play screen at the saved level (%.1f %% far)" % (100 * share))
        self.assertGreater(far_fraction(pixels(self.browser.canvas_png()), self.play_default), 0.2)
        self.browser.mouse("mouseReleased", x, y)

    def test_3_missing_image_shows_a_readable_error(self):
        with tempfile.TemporaryDirectory(prefix="tulmerok-web-") as tmp:
            site = os.path.join(tmp, "site")
            shutil.copytree(os.path.join(WEB_BUILD, "site"), site)
            package = os.path.join(tmp, "package")
            shutil.copytree(os.path.join(WEB_BUILD, "package"), package)
            os.remove(os.path.join(package, "tulmerok", "meg.jpg"))
            # Its reminder to build with a file system goes to stderr; the build has one.
            subprocess.run([sys.executable, FILE_PACKAGER, "tulmerok.data", "--preload",
                            package + "@/", "--js-output=tulmerok.data.js"], cwd=site, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            server = StaticServer(site)
            try:
                self.browser.open(server.url + "tulmerok.html")
                text = self.browser.wait_for(
                    "(() => { const e = document.getElementById('error');"
                    " return !!e && getComputedStyle(e).display !== 'none' && e.textContent; })()",
                    timeout=60)
            finally:
                server.close()
        self.assertTrue(text, "no error shown on the page")
        self.assertIn("Oyun başlaya bilmədi", text)
        self.assertIn("meg.jpg", text)


if __name__ == "__main__":
    WEB_BUILD, DESKTOP_BUILD = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)

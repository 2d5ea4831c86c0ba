"""The browser build in headless Chromium: the title screen as on a desktop, "Başla" to the
play screen, a saved game that survives a reload, and a readable error for a missing image;
then on an emulated phone with touch only: the picture's size and shape in both orientations,
a finger on the buttons and in play, the pause panel's own "Çıxart" and "Gətir", the sound
after the first tap, the download's size; the pause (the page's button, Esc, a hidden page),
settings and recordings kept across a reload, the help bar fading; the game starting again
with the server gone, and a new version of the site replacing the offline copy.

    /usr/bin/python3 tests/web/web_test.py WEB_BUILD DESKTOP_BUILD

WEB_BUILD is the browser build's directory (site/ is what a player downloads, package/ what
its data package was made from); DESKTOP_BUILD is a release build of the desktop game, whose
drawing code makes the frames the canvas is compared with.
"""
import io
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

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
# What a first visit may download, gzip-compressed as the server hands it out.
FIRST_VISIT_LIMIT = 2.5e6
# How far above the finger the face is steered, in picture pixels (app/scaling.h).
FINGER_GAP = 72
# Colours only the face's outline (all five faces) and the heart bonus are drawn in.
FACE_OUTLINE = (242, 154, 29)
HEART = (232, 54, 60)
# Below the status bar.
PLAY_TOP = 40
# Where the game keeps its settings and recordings in the browser (emscripten's HOME).
CONFIG = "/home/web_user/.config/tulmerok"
RECORDINGS = "/home/web_user/.local/state/tulmerok/recordings"
KEPT_RECORDINGS = 20
# The phones every layout is checked at, in CSS pixels.
PHONES = ((915, 412), (844, 390), (740, 360), (412, 915))
# The panel's "Tam ekran" button, and where its "Pəncərə" row's last button stands on a
# desktop (screens/options_panel.cpp), in picture pixels.
PANEL_FULLSCREEN = (425, 141)
PANEL_SIZE_FIT = (range(600, 650), range(176, 206))
# The browser's row of the player's files: a picture row through its buttons above their
# texts, the row's middle, and where its buttons begin.
PANEL_FILES_TOP, PANEL_FILES_MIDDLE, PANEL_CONTROLS_X = 424, 441, 400
BUTTON_COLOUR = (52, 60, 90)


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


def continue_saved_game(browser, page, level, finger):
    """Opens the page with a saved game at `level` and continues it with "Davam"; the pointer
    then rests at the middle of the picture (lives enough for a long measurement). Gives the
    time of the title's first frame, or None when the page stayed blank or the title took no
    pointer."""
    browser.eval("FS.writeFile('save.txt', '5-6-0-0-50-0-%d-100-0-')" % level)
    browser.eval("new Promise(r => Module.persistSavedFile('save.txt', r))", await_promise=True)
    if not page.open(finger=finger):
        return None
    first = browser.eval("Module.firstFrameAt")
    x, y = button_centre(1)
    if not page.hold_after_music(x, y, finger=finger):
        return None
    browser.pump(1.0)
    if finger:
        browser.touch("touchMove", [(400, 300)])
    else:
        browser.mouse("mouseReleased", x, y)
        browser.mouse("mouseMoved", 400, 300)
    return first


def make_references(out):
    """The desktop build's title frame (also in Russian) and its play screen's frames for the
    default and the saved record, with the pointer held where the browser test holds it."""
    title_frame = os.path.join(DESKTOP_BUILD, "tests", "web", "title_frame")
    subprocess.run([title_frame, os.path.join(out, "title.png")], check=True)
    subprocess.run([title_frame, os.path.join(out, "title_ru.png"), "ru"], check=True)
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

    def open(self, finger=False):
        """Loads the page and starts the game with a click (or a tap) on its start screen."""
        if finger:  # no finger left down by a check that failed before
            try:
                self.b.call("Input.dispatchTouchEvent", type="touchCancel", touchPoints=[])
            except RuntimeError:
                pass  # none was down
        self.b.open(self.url)
        self.start(finger)
        # The first frame is up once the canvas is no longer blank. Its pixels are read from a
        # copy: a context the check made on the canvas itself would be the game's, with the
        # browser's default attributes instead of the game's own.
        return self.b.wait_for(
            "(() => { const c = document.getElementById('canvas');"
            " if (!c) return false; const t = document.createElement('canvas');"
            " t.width = 800; t.height = 600; const x = t.getContext('2d'); x.drawImage(c, 0, 0);"
            " const d = x.getImageData(0, 0, 800, 600).data;"
            " for (let i = 0; i < d.length; i += 4000) if (d[i] || d[i+1] || d[i+2]) return true;"
            " return false; })()", timeout=90)

    def start(self, finger=False):
        """A click (or a tap) on the page's start screen."""
        self.b.wait_for("!!document.getElementById('gate')", timeout=30)
        w, h = self.b.eval("[innerWidth, innerHeight]")
        if finger:
            self.b.touch_page("touchStart", w / 2, h / 2)
            self.b.touch_page("touchEnd", w / 2, h / 2)
        else:
            self.b.call("Input.dispatchMouseEvent", type="mousePressed", x=w / 2, y=h / 2,
                        button="left", buttons=1, clickCount=1)
            self.b.call("Input.dispatchMouseEvent", type="mouseReleased", x=w / 2, y=h / 2,
                        button="left", buttons=0, clickCount=1)

    def hold_after_music(self, x, y, finger=False):
        """Moves the pointer to (x, y) during the title music, waits for the title screen to
        take events again (its console shows the motion), then holds the left button. With
        `finger`, a finger is put down there at once and held."""
        if finger:
            self.b.touch("touchStart", [(x, y)])
        else:
            self.b.mouse("mouseMoved", x, y)
        line = "mouse motion pos=(%d, %d)" % (x, y)
        seen = self.b.wait_for("false", timeout=0)  # flush
        for _ in range(300):
            if any(line in text for _, text in self.b.console):
                seen = True
                break
            self.b.pump(0.1)
        if not finger:
            self.b.mouse("mousePressed", x, y, buttons=1)
        return seen

    def hide(self):
        """Another tab comes to the front, as when the player switches away: the page is hidden."""
        self.other_tab = self.b.call("Target.createTarget", url="about:blank")["targetId"]
        return self.b.wait_for("document.visibilityState === 'hidden'", timeout=20)

    def show(self):
        """The page's tab comes to the front again."""
        self.b.call("Target.closeTarget", targetId=self.other_tab)
        me = self.b.call("Target.getTargetInfo")["targetInfo"]["targetId"]
        self.b.call("Target.activateTarget", targetId=me)
        return self.b.wait_for("document.visibilityState === 'visible'", timeout=20)

    def key(self, key, code, key_code):
        """A trusted key press and release."""
        for kind in ("keyDown", "keyUp"):
            self.b.call("Input.dispatchKeyEvent", type=kind, key=key, code=code,
                        windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code)

    def click_element(self, element_id):
        """A trusted click in the middle of a page element (not the canvas)."""
        x, y = self.b.eval("(() => { const r = document.getElementById(%r).getBoundingClientRect();"
                           " return [r.left + r.width / 2, r.top + r.height / 2]; })()" % element_id)
        for kind, buttons in (("mousePressed", 1), ("mouseReleased", 0)):
            self.b.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                        buttons=buttons, clickCount=1)

    def wait_for_promise(self, expression, timeout):
        """Waits until the promise `expression` gives a true value; returns its last value."""
        for _ in range(int(timeout / 0.25)):
            value = self.b.eval(expression, await_promise=True)
            if value:
                return value
            self.b.pump(0.25)
        return self.b.eval(expression, await_promise=True)

    def listens_for(self, event_type):
        """Whether the page's window has a listener for `event_type`."""
        window = self.b.call("Runtime.evaluate", expression="window")["result"]["objectId"]
        listeners = self.b.call("DOMDebugger.getEventListeners", objectId=window)["listeners"]
        return any(entry["type"] == event_type for entry in listeners)

    def count_presents(self):
        self.b.eval("Module.presents = 0; Module.onPresent = () => { Module.presents++; }")

    def runs_again(self, timeout=10):
        """Whether frames reach the canvas again within `timeout` seconds."""
        for _ in range(int(timeout / 0.5)):
            if self.presents_during(0.5) > 3:
                return True
        return False

    def presents_during(self, seconds):
        """How many frames reached the canvas in the next `seconds`."""
        before = self.b.eval("Module.presents")
        self.b.pump(seconds)
        return self.b.eval("Module.presents") - before

    def read(self, path):
        """A file of the game's in-memory file system as text, or None."""
        return self.b.eval("(() => { try { return FS.readFile(%r, {encoding: 'utf8'}); }"
                           " catch (e) { return null; } })()" % path)

    def canvas_box(self):
        """The canvas's backing store size and its box on the page, in CSS pixels."""
        return self.b.eval("(() => { const c = document.getElementById('canvas');"
                           " const r = c.getBoundingClientRect();"
                           " return [c.width, c.height, r.left, r.top, r.width, r.height,"
                           " innerWidth, innerHeight]; })()")

    def wait_for_frame(self, reference, timeout=20, limit=0.08):
        """Waits until the canvas agrees with `reference`; returns the last share of far pixels."""
        share = 1.0
        for _ in range(int(timeout / 0.25)):
            share = far_fraction(pixels(self.b.canvas_png()), reference)
            if share < limit:
                return share
            self.b.pump(0.25)
        return share


def downloaded_zips(browser, folder):
    """The zips the page has downloaded into `folder`, waited for up to 10 s."""
    for _ in range(100):
        zips = [n for n in os.listdir(folder) if n.endswith(".zip")]
        if zips:
            return zips
        browser.pump(0.1)
    return []


def colour_runs(row, colour, start=0):
    """[first, last] of each run of `colour` along a picture row, from column `start` on."""
    hit = numpy.concatenate(([False], (row[start:] == numpy.array(colour)).all(axis=1), [False]))
    edges = numpy.flatnonzero(hit[1:] != hit[:-1])
    return [(start + a, start + b - 1) for a, b in zip(edges[::2], edges[1::2])]


def colour_points(shot, colour, top=PLAY_TOP):
    """(x, y) of every canvas pixel in exactly `colour`, below `top`."""
    ys, xs = numpy.nonzero((shot == numpy.array(colour, dtype=numpy.int16)).all(axis=2))
    keep = ys >= top
    return xs[keep], ys[keep]


def cpu_seconds(pid):
    """CPU time used so far by process `pid` and everything it started (Linux /proc)."""
    stats = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as f:
                    fields = f.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            stats[int(entry)] = (int(fields[1]), int(fields[11]) + int(fields[12]))
    tree, total, grew = {pid}, 0, True
    while grew:
        grew = False
        for p, (parent, _) in stats.items():
            if parent in tree and p not in tree:
                tree.add(p)
                grew = True
    total = sum(ticks for p, (_, ticks) in stats.items() if p in tree)
    return total / os.sysconf("SC_CLK_TCK")


def face_box(shot):
    """The face's outline's box (left, top, right, bottom) in a canvas shot, or None."""
    xs, ys = colour_points(shot, FACE_OUTLINE)
    if not len(xs):
        return None
    return int(xs.min()), int(ys.min()), int(xs.max()), int(ys.max())


def on_play_screen(shot):
    """The play screen's status bar shows a heart; the level screen has none up there."""
    return len(colour_points(shot[:32], HEART, top=0)[0]) > 50


class WebBuild(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.references = tempfile.mkdtemp(prefix="tulmerok-web-references-")
        make_references(cls.references)
        cls.server = StaticServer(os.path.join(WEB_BUILD, "site"))
        # A window in which the page scales the canvas: the pointer mapping is part of the test.
        cls.browser = Browser(width=1000, height=820)
        cls.page = Page(cls.browser, cls.server.url + "tulmerok.html")
        # The page speaks the browser's languages; the desktop's frames are Azerbaijani.
        cls.browser.languages("az")
        cls.title = pixels(os.path.join(cls.references, "title.png"))
        cls.play_default = pixels(os.path.join(cls.references, "play_default.png"))
        cls.play_saved = pixels(os.path.join(cls.references, "play_saved.png"))

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()  # again after the offline test: no harm
        shutil.rmtree(cls.references, ignore_errors=True)

    def test_1_title_then_basla_reaches_the_play_screen(self):
        # A first visit: the files the page asked for, each counted by what the server sends
        # (its gzip twin where there is one). The page's own transfer counts miss a response
        # streamed into the WebAssembly compiler. The loading line meanwhile, as the page
        # shows it, is in one language and counts up, then gives way.
        script = self.browser.call("Page.addScriptToEvaluateOnNewDocument", source=(
            "window.statuses = []; document.addEventListener('DOMContentLoaded', () => {"
            " const s = document.getElementById('status'); statuses.push(s.textContent);"
            " new MutationObserver(() => statuses.push(s.textContent))"
            ".observe(s, {childList: true, characterData: true, subtree: true}); });"))
        self.assertTrue(self.page.open(), "the canvas stayed blank")
        self.browser.call("Page.removeScriptToEvaluateOnNewDocument", identifier=script["identifier"])
        statuses = self.browser.eval("statuses")
        shown = [t for t in statuses if t]
        self.assertTrue(shown and all(re.fullmatch(r"Yüklənir… \d+ %", t) for t in shown), statuses)
        self.assertEqual(statuses[-1], "", statuses)
        site = os.path.join(WEB_BUILD, "site")
        sizes = {}
        for url in self.browser.eval("performance.getEntriesByType('navigation').concat("
                                     "performance.getEntriesByType('resource')).map(e => e.name)"):
            name = url.split("?")[0].rsplit("/", 1)[-1]
            path = os.path.join(site, name)
            if os.path.isfile(path):
                sizes[name] = [name, os.path.getsize(path + ".gz" if os.path.isfile(path + ".gz")
                                                     else path)]
        total = sum(n for _, n in sizes.values())
        print("\nfirst visit: %.2f MB transferred (gzip) in %d files: %s" % (
            total / 1e6, len(sizes), ", ".join("%s %.0f kB" % (url.rsplit("/", 1)[-1], n / 1e3)
                                               for url, n in sorted(sizes.values()))),
              file=sys.stderr)
        self.assertTrue(any(url.endswith("tulmerok.wasm") for url, _ in sizes.values()))
        self.assertLess(total, FIRST_VISIT_LIMIT)
        self.browser.pump(1.0)
        shot = pixels(self.browser.canvas_png())
        Image.fromarray(shot.astype(numpy.uint8)).save(os.path.join(WEB_BUILD, "title-in-browser.png"))
        # Text may rasterise a little differently; everything else is the same picture.
        share = far_fraction(shot, self.title)
        self.assertLess(share, 0.02, "the title frame differs from the desktop's in %.1f %% of pixels"
                        % (100 * share))
        self.assertGreater(far_fraction(shot, self.play_default), 0.2)
        self.assertEqual(self.browser.eval("document.querySelector('#pause .long').textContent"), "Fasilə")
        x, y = button_centre(0)
        self.assertTrue(self.page.hold_after_music(x, y),
                        "no console line for the pointer at (%d, %d): %s" % (x, y, self.browser.console[-5:]))
        share = self.page.wait_for_frame(self.play_default)
        self.assertLess(share, 0.08, "no play screen at level 1 (%.1f %% far)" % (100 * share))
        self.browser.mouse("mouseReleased", x, y)
        # The site's own folder opens the game, and so does its index.html.
        for url, lands in (("", "/"), ("index.html", "/tulmerok.html")):
            self.browser.open(self.server.url + url)
            self.assertTrue(self.browser.wait_for(
                "location.pathname === %r && !!document.getElementById('gate')" % lands,
                timeout=20), self.browser.eval("location.href"))

    def test_0_the_manifest_describes_and_shows_the_game(self):
        """What a browser's install prompt shows: a description, a wide and a narrow
        screenshot of the sizes it says, a maskable icon."""
        site = os.path.join(WEB_BUILD, "site")
        with open(os.path.join(site, "manifest.webmanifest"), encoding="utf-8") as f:
            manifest = json.load(f)
        self.assertGreater(len(manifest.get("description", "")), 20)
        forms = {}
        for shot in manifest["screenshots"]:
            with Image.open(os.path.join(site, shot["src"])) as image:
                self.assertEqual("%dx%d" % image.size, shot["sizes"], shot["src"])
            forms[shot["form_factor"]] = shot["src"]
        self.assertEqual(set(forms), {"wide", "narrow"})
        maskable = [i for i in manifest["icons"] if "maskable" in i["purpose"].split()]
        self.assertTrue(maskable)
        with Image.open(os.path.join(site, maskable[0]["src"])) as image:
            self.assertEqual("%dx%d" % image.size, maskable[0]["sizes"])
            # Opaque to the corners: a launcher's mask cuts no hole in it.
            self.assertEqual(image.convert("RGBA").getpixel((0, 0))[3], 255)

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

    def test_2a_export_then_import_on_a_fresh_profile(self):
        """The saved game of the test before goes out as one zip ("Çıxart"), and into a browser
        that never saw the game ("Gətir"), whose "Davam" then continues it; that browser was
        asked to keep the files for good; a damaged or foreign file changes nothing there."""
        b = self.browser
        if not b.eval("typeof FS !== 'undefined' && !!Module.calledRun"):
            self.assertTrue(self.page.open())
        b.eval("FS.writeFile('save.txt', %r)" % SAVED)
        b.eval("new Promise(r => Module.persistSavedFile('save.txt', r))", await_promise=True)
        # A recording cut in the middle of a line, as the one being written may be.
        names = b.eval("FS.readdir(%r).filter(n => n.endsWith('.demo')).sort()" % RECORDINGS)
        self.assertTrue(names, "no recording")
        b.eval("FS.writeFile(%r, FS.readFile(%r, {encoding: 'utf8'}) + 'pla')"
               % (RECORDINGS + "/2000-01-01_00-00-00.demo", RECORDINGS + "/" + names[-1]))
        with tempfile.TemporaryDirectory(prefix="tulmerok-web-export-") as tmp:
            b.call("Page.setDownloadBehavior", behavior="allow", downloadPath=tmp)
            self.page.click_element("export")
            zips = downloaded_zips(b, tmp)
            self.assertTrue(zips, "no zip downloaded: %s" % b.eval(
                "document.querySelector('.notice').textContent"))
            exported = os.path.join(tmp, zips[0])
            with zipfile.ZipFile(exported) as z:
                names = z.namelist()
                self.assertEqual(z.read("save.txt").decode(), SAVED)
            self.assertIn("state/recordings/2000-01-01_00-00-00.demo", names)

            other = Browser(width=1000, height=820)
            try:
                other.languages("az")
                page = Page(other, self.page.url)
                self.assertTrue(page.open(), "the canvas stayed blank in the fresh browser")
                self.assertTrue(other.wait_for("Module.persistenceAsked", timeout=20),
                                "persistent storage was not asked for")
                self.assertTrue(other.wait_for(
                    "Module.storagePersists === true || document.querySelector('.notice')"
                    ".textContent.includes('Brauzer')", timeout=10),
                    "neither kept for good nor the player told")
                self.assertNotEqual(page.read("/save/save.txt"), SAVED)
                # Damaged or foreign files, one after another: each is refused with one line,
                # and what the browser keeps stays as it was.
                kept = other.eval("Module.keptFilesState()")
                with open(exported, "rb") as f:
                    whole = f.read()
                bad = {"cut.zip": whole[:len(whole) // 2], "picture.png": b"\x89PNG\r\n\x1a\n" + bytes(64)}
                for name, parts in (("bad-save.zip", {"save.txt": b"5-6-x-"}),
                                    ("outside.zip", {"save.txt": SAVED.encode(), "../x": b"1"}),
                                    ("unknown.zip", {"save.txt": SAVED.encode(), "config/x.ini": b""})):
                    buffer = io.BytesIO()
                    with zipfile.ZipFile(buffer, "w") as z:
                        for part, data in parts.items():
                            z.writestr(part, data)
                    bad[name] = buffer.getvalue()
                for name, data in bad.items():
                    path = os.path.join(tmp, name)
                    with open(path, "wb") as f:
                        f.write(data)
                    other.eval("document.querySelectorAll('.notice').forEach(p => p.textContent = '')")
                    self.choose_file(other, path)
                    self.assertTrue(other.wait_for(
                        "document.querySelector('.notice').textContent.includes('heç nə dəyişmədi')",
                        timeout=10), "%s was not refused" % name)
                    self.assertEqual(other.eval("Module.keptFilesState()"), kept, name)
                # The zip itself: put back, then the page starts again with it.
                other.events.clear()
                self.choose_file(other, exported)
                deadline = time.monotonic() + 30
                while not any(e.get("method") == "Page.loadEventFired" for e in other.events):
                    self.assertLess(time.monotonic(), deadline, "the page did not start again")
                    other.pump(0.1)
                page.start()
                self.assertTrue(other.wait_for("typeof FS !== 'undefined' && !!Module.calledRun",
                                               timeout=60))
                self.assertEqual(page.read("save.txt"), SAVED)
                x, y = button_centre(1)
                self.assertTrue(page.hold_after_music(x, y))
                share = page.wait_for_frame(self.play_saved)
                self.assertLess(share, 0.08, "no play screen at the imported level (%.1f %% far)"
                                % (100 * share))
                other.mouse("mouseReleased", x, y)
            finally:
                other.close()

    @staticmethod
    def choose_file(browser, path):
        """The player picks `path` in the page's "Gətir" file chooser."""
        root = browser.call("DOM.getDocument")["root"]["nodeId"]
        node = browser.call("DOM.querySelector", nodeId=root, selector="#import-file")["nodeId"]
        browser.call("DOM.setFileInputFiles", nodeId=node, files=[path])

    def test_3_missing_image_shows_a_readable_error(self):
        # Missing, and cut in half (which the decoders would take without a word: a picture
        # drawn grey below the cut, a tune played as far as it goes).
        def remove(path):
            os.remove(path)

        def halve(path):
            with open(path, "r+b") as f:
                f.truncate(os.path.getsize(path) // 2)

        for name, spoil in (("meg.jpg", remove), ("fon.jpg", halve), ("selvan.wav", halve)):
            with self.subTest(name=name, spoil=spoil.__name__):
                text = self.start_with_a_spoilt_file(name, spoil)
                self.assertTrue(text, "no error shown on the page: %s" % self.browser.console[-8:])
                self.assertIn("Oyun başlaya bilmədi", text)
                self.assertIn(name, text)

    def start_with_a_spoilt_file(self, name, spoil):
        """The page's error text when the data package's `name` is spoilt by `spoil`."""
        with tempfile.TemporaryDirectory(prefix="tulmerok-web-") as tmp:
            site = os.path.join(tmp, "site")
            shutil.copytree(os.path.join(WEB_BUILD, "site"), site)
            package = os.path.join(tmp, "package")
            shutil.copytree(os.path.join(WEB_BUILD, "package"), package)
            spoil(os.path.join(package, "tulmerok", name))
            # Its reminder to build with a file system goes to stderr; the build has one.
            subprocess.run([sys.executable, FILE_PACKAGER, "tulmerok.data", "--preload",
                            package + "@/", "--js-output=tulmerok.data.js"], cwd=site, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for twin in ("tulmerok.data.gz", "tulmerok.data.js.gz"):  # the package before
                os.remove(os.path.join(site, twin))
            server = StaticServer(site)
            try:
                self.browser.open(server.url + "tulmerok.html")
                Page(self.browser, None).start()
                return self.browser.wait_for(
                    "(() => { const e = document.getElementById('error');"
                    " return !!e && getComputedStyle(e).display !== 'none' && e.textContent; })()",
                    timeout=60)
            finally:
                server.close()

    def free_of_the_page(self):
        """The page's own elements shown over the picture or past the screen's edge: their
        names and boxes (none is what the page promises)."""
        return self.browser.eval(
            "(() => { const box = e => { const r = e.getBoundingClientRect();"
            " return [r.left, r.top, r.right, r.bottom]; };"
            " const c = box(document.getElementById('canvas')), out = [];"
            " document.querySelectorAll('#note, #note *, #bar, #bar *, #toast, #toast *')"
            ".forEach(e => { if (!e.getClientRects().length) return; const b = box(e);"
            " if (b[2] - b[0] < 1 || b[3] - b[1] < 1) return;"
            " const over = Math.min(b[2], c[2]) - Math.max(b[0], c[0]) > 0.5 &&"
            " Math.min(b[3], c[3]) - Math.max(b[1], c[1]) > 0.5;"
            " const off = b[0] < -0.5 || b[1] < -0.5 || b[2] > innerWidth + 0.5 ||"
            " b[3] > innerHeight + 0.5;"
            " if (over || off) out.push([e.id || e.className || e.tagName, b]); });"
            " return out; })()")

    def tap_element(self, element_id):
        """A finger's tap in the middle of a page element."""
        x, y = self.browser.eval(
            "(() => { const r = document.getElementById(%r).getBoundingClientRect();"
            " return [r.left + r.width / 2, r.top + r.height / 2]; })()" % element_id)
        self.browser.touch_page("touchStart", x, y)
        self.browser.touch_page("touchEnd", x, y)

    def face_after(self, near, seconds=3.0, within=100):
        """The face's box once its centre stands within `within` pixels of canvas point
        `near`, or the last."""
        deadline = time.monotonic() + seconds
        while True:
            self.browser.pump(0.15)
            box = face_box(pixels(self.browser.canvas_png()))
            if box and abs((box[0] + box[2]) / 2 - near[0]) < within and \
                    abs((box[1] + box[3]) / 2 - near[1]) < within or time.monotonic() > deadline:
                return box

    def check_picture(self, name, landscape):
        """The backing store keeps the picture's pixels, the page shows it at 4:3 as large as
        the screen allows, and a screenshot of the page goes beside the build."""
        cw, ch, left, top, w, h, vw, vh = self.page.canvas_box()
        self.assertEqual((cw % 800, ch % 600, cw // 800), (0, 0, ch // 600), (cw, ch))
        self.assertAlmostEqual(w / h, 4 / 3, delta=0.01)
        if landscape:  # the whole height, nothing above or below
            self.assertAlmostEqual(h, vh, delta=1)
            self.assertAlmostEqual(top, 0, delta=1)
        else:
            self.assertAlmostEqual(w, vw, delta=1)
        with open(os.path.join(WEB_BUILD, name), "wb") as f:
            f.write(self.browser.page_png())

    def check_untouched_page(self):
        self.assertEqual(self.browser.eval(
            "[scrollX, scrollY, document.scrollingElement.scrollTop, visualViewport.scale,"
            " String(getSelection())]"), [0, 0, 0, 1, ""])

    def test_4_phone_landscape_plays_with_a_finger(self):
        b = self.browser
        b.emulate_phone(915, 412)
        self.assertTrue(self.page.open(finger=True), "the canvas stayed blank")
        # The tap that started the game let the sound start.
        self.assertEqual(b.wait_for("Module.audioContext() && Module.audioContext().state"
                                    " === 'running' && 'running'", timeout=10), "running")
        self.check_picture("phone-landscape.png", landscape=True)
        self.assertEqual(b.eval("getComputedStyle(document.getElementById('turn')).display"),
                         "none")
        # A long press opens no menu and selects nothing; nothing scrolls or zooms.
        b.eval("window.menus = []; window.addEventListener('contextmenu',"
               " e => menus.push(e.defaultPrevented))")
        b.touch("touchStart", [(400, 150)])
        b.pump(1.2)
        b.touch("touchEnd")
        self.assertNotIn(False, b.eval("menus"))
        self.check_untouched_page()
        # A finger held on "Başla" starts the game once the title's music has ended.
        x, y = button_centre(0)
        self.assertTrue(self.page.hold_after_music(x, y, finger=True))
        share = self.page.wait_for_frame(self.play_default)
        self.assertLess(share, 0.08, "no play screen at level 1 (%.1f %% far)" % (100 * share))
        # A drag: the face is found above the finger, never under it; a second finger
        # changes nothing.
        path = [(x, y), (300, 300), (420, 420), (560, 360), (700, 220), (650, 560), (120, 500)]
        for n, (fx, fy) in enumerate(path[1:]):
            (px, py) = path[n]
            for k in range(1, 6):
                b.touch("touchMove", [(px + (fx - px) * k // 5, py + (fy - py) * k // 5)])
                b.pump(0.03)
            if n == 2:
                b.touch("touchStart", [(fx, fy), (50, 100)])
                b.touch("touchEnd", [(50, 100)], ids=[1])
            # The face gets there in the next frames, later when a sound holds play still.
            deadline = time.monotonic() + 3
            while True:
                b.pump(0.15)
                xs, ys = colour_points(pixels(b.canvas_png()), FACE_OUTLINE)
                near = (abs(xs - fx) < 100) & (abs(ys - fy) < 140)
                if near.any() and (ys[near].max() < fy or fy >= 599 - 2 * FINGER_GAP) or \
                        time.monotonic() > deadline:
                    break
            self.assertTrue(near.any(), "no face near the finger at (%d, %d)" % (fx, fy))
            box = xs[near].min(), ys[near].min(), xs[near].max(), ys[near].max()
            if fy < 599 - 2 * FINGER_GAP:  # lower, the gap shrinks to reach the bottom row
                self.assertFalse(box[0] <= fx <= box[2] and box[1] <= fy <= box[3],
                                 "the face %s is under the finger at (%d, %d)" % (box, fx, fy))
                self.assertLess(box[3], fy, "the face %s is not above the finger" % (box,))
        # Near the picture's foot the gap shrinks: a finger on the bottom row brings the face
        # down onto it, as far as a mouse would.
        b.touch("touchMove", [(400, 599)])
        box = self.face_after((400, 570))
        self.assertIsNotNone(box, "no face")
        self.assertGreaterEqual(box[3], 590, "the face %s stops short of the bottom row" % (box,))
        # A second finger steers once the first lifts.
        b.touch("touchStart", [(400, 599), (600, 380)])
        b.touch("touchEnd", [(400, 599)], ids=[0])
        b.touch("touchMove", [(650, 400)], ids=[1])
        box = self.face_after((650, 400 - FINGER_GAP), within=20)
        self.assertTrue(box and abs((box[0] + box[2]) / 2 - 650) < 20 and
                        abs((box[1] + box[3]) / 2 - (400 - FINGER_GAP)) < 20,
                        "the second finger does not steer the face: %s" % (box,))
        b.touch("touchEnd")
        # Taps on the page's own button (pause, and back) leave the face where it was.
        b.pump(0.5)
        before = face_box(pixels(b.canvas_png()))
        self.tap_element("pause")
        b.pump(0.5)
        self.tap_element("pause")
        self.page.count_presents()
        self.assertTrue(self.page.runs_again(), "the pause button did not resume")
        b.pump(0.3)
        after = face_box(pixels(b.canvas_png()))
        self.assertTrue(after and all(abs(p - q) <= 4 for p, q in zip(before, after)),
                        "the face moved from %s to %s at a tap on the page's button" % (before, after))
        # The panel's "Tam ekran" is the page's full screen, the 800 x 600 picture shown in it
        # at 4:3; the browser's panel has no window sizes (the page sizes the picture).
        self.tap_element("pause")
        b.pump(0.5)
        shot = pixels(b.canvas_png())
        sizes = shot[PANEL_SIZE_FIT[1].start:PANEL_SIZE_FIT[1].stop,
                     PANEL_SIZE_FIT[0].start:PANEL_SIZE_FIT[0].stop]
        self.assertFalse((sizes == numpy.array(BUTTON_COLOUR)).all(axis=2).any(),
                         "the panel shows window sizes in the browser")
        for on in (True, False):
            b.touch("touchStart", [PANEL_FULLSCREEN])
            b.pump(0.1)
            b.touch("touchEnd")
            self.assertTrue(b.wait_for("!!document.fullscreenElement === %s" % json.dumps(on),
                                       timeout=10), "full screen did not turn %s" % on)
            b.pump(0.5)
            cw, ch, left, top, w, h, vw, vh = self.page.canvas_box()
            self.assertEqual((cw, ch), (800, 600))
            self.assertAlmostEqual(w / h, 4 / 3, delta=0.01)
            self.assertAlmostEqual(h, vh, delta=1)
            self.assertEqual(self.free_of_the_page(), [])
        # The panel's own "Çıxart" and "Gətir", in the row the window sizes leave free: a tap
        # on the one downloads the zip of the side bar's button, on the other opens its file
        # chooser.
        runs = colour_runs(pixels(b.canvas_png())[PANEL_FILES_TOP], BUTTON_COLOUR,
                           PANEL_CONTROLS_X)
        self.assertEqual(len(runs), 2, "no row of the player's files: %s" % runs)
        take_out, bring_back = (((a + z) // 2, PANEL_FILES_MIDDLE) for a, z in runs)
        with tempfile.TemporaryDirectory(prefix="tulmerok-web-export-") as tmp:
            b.call("Page.setDownloadBehavior", behavior="allow", downloadPath=tmp)
            try:
                b.touch("touchStart", [take_out])
                b.pump(0.1)
                b.touch("touchEnd")
                zips = downloaded_zips(b, tmp)
                self.assertTrue(zips, "no zip downloaded from the panel")
                with zipfile.ZipFile(os.path.join(tmp, zips[0])) as z:
                    self.assertTrue(z.namelist())
                    self.assertIsNone(z.testzip())
            finally:
                b.call("Page.setDownloadBehavior", behavior="default")
        b.call("Page.setInterceptFileChooserDialog", enabled=True)
        try:
            b.events.clear()
            b.touch("touchStart", [bring_back])
            b.pump(0.1)
            b.touch("touchEnd")
            deadline = time.monotonic() + 10
            while not any(e.get("method") == "Page.fileChooserOpened" for e in b.events):
                self.assertLess(time.monotonic(), deadline, "the panel opened no file chooser")
                b.pump(0.1)
        finally:
            b.call("Page.setInterceptFileChooserDialog", enabled=False)
        self.tap_element("pause")
        # A reload after full screen: the picture as before.
        self.assertTrue(self.page.open(finger=True), "the canvas stayed blank")
        self.check_picture("phone-landscape-after-full-screen.png", landscape=True)
        self.assertFalse(b.eval("!!document.fullscreenElement"))
        self.check_untouched_page()

    def test_4a_every_phone_size_leaves_the_picture_whole(self):
        """At every phone size the page's note and buttons stand beside or below the picture,
        whole on the screen, never over the picture; a screenshot of each goes beside the build
        (docs/screenshots/web holds them)."""
        b = self.browser
        for w, h in PHONES:
            with self.subTest(size="%dx%d" % (w, h)):
                b.emulate_phone(w, h)
                self.assertTrue(self.page.open(finger=True), "the canvas stayed blank")
                b.pump(1.0)
                self.assertEqual(self.free_of_the_page(), [])
                self.check_picture("phone-%dx%d.png" % (w, h), landscape=w > h)

    def test_5_phone_portrait_finger_held_across_a_level_end(self):
        b = self.browser
        b.emulate_phone(412, 915)
        if not b.eval("typeof FS !== 'undefined' && !!Module.calledRun"):
            self.assertTrue(self.page.open(finger=True))
        # One heart short of the next level (money for several, lives to spare).
        b.eval("FS.writeFile('save.txt', '5-6-0-9-50-0-1-200-0-')")
        b.eval("new Promise(r => Module.persistSavedFile('save.txt', r))", await_promise=True)
        self.assertTrue(self.page.open(finger=True), "the canvas stayed blank")
        self.check_picture("phone-portrait.png", landscape=False)
        self.assertEqual(b.eval("getComputedStyle(document.getElementById('turn')).display"),
                         "block")
        # The hint to turn the phone stands above the picture, not over it.
        canvas_top = self.page.canvas_box()[3]
        hint_top, hint_bottom = b.eval("(() => { const r = document.querySelector('#turn span')"
                                       ".getBoundingClientRect(); return [r.top, r.bottom]; })()")
        self.assertGreaterEqual(hint_top, 0)
        self.assertLessEqual(hint_bottom, canvas_top, "the hint covers the picture")
        x, y = button_centre(1)
        self.assertTrue(self.page.hold_after_music(x, y, finger=True))
        b.pump(0.5)
        # The face onto the bonus (the finger below it), until the level ends. A bonus comes
        # every 450 frames and is a heart only by chance: several may pass before one is.
        finger = (x, y)
        played = ended = False
        deadline = time.monotonic() + 120
        while time.monotonic() < deadline:
            shot = pixels(b.canvas_png())
            played = played or on_play_screen(shot)
            if played and not on_play_screen(shot):
                ended = True
                break
            xs, ys = colour_points(shot, HEART)
            far = (abs(xs - finger[0]) > 60) | (abs(ys - (finger[1] - FINGER_GAP)) > 60)
            xs, ys = xs[far], ys[far]
            if len(xs) > 100:
                target = (int(numpy.median(xs)), min(599, int(numpy.median(ys)) + FINGER_GAP))
                b.touch("touchMove", [target])
                finger = target
            b.pump(0.25)
        if not ended:
            Image.fromarray(shot.astype(numpy.uint8)).save(os.path.join(WEB_BUILD, "no-level-end.png"))
        self.assertTrue(ended, "the level did not end (%s)" % (finger,))
        # Still held, the finger slides onto "Bitir" and stays through the level screen.
        b.pump(0.5)
        b.touch("touchMove", [button_centre(2)])
        b.pump(3.0)
        self.assertFalse(on_play_screen(pixels(b.canvas_png())), "the level screen is gone")
        self.assertNotIn("bitdi", b.eval("document.getElementById('status').textContent"))
        # Lifted and put down again on "Davam et": the next level.
        b.touch("touchEnd")
        b.touch("touchStart", [button_centre(0)])
        for _ in range(20):
            b.pump(0.25)
            if on_play_screen(pixels(b.canvas_png())):
                break
        b.touch("touchEnd")
        self.assertTrue(on_play_screen(pixels(b.canvas_png())), "no play screen after Davam et")
        self.check_untouched_page()

    def test_6_a_russian_browser_gets_the_russian_title(self):
        b = self.browser
        b.call("Emulation.clearDeviceMetricsOverride")
        b.call("Emulation.setTouchEmulationEnabled", enabled=False)
        try:
            b.languages("ru-RU,ru,en-US")
            self.assertTrue(self.page.open(), "the canvas stayed blank")
            self.assertEqual(b.eval("navigator.languages[0]"), "ru-RU")
            b.pump(1.0)
            shot = pixels(b.canvas_png())
            share = far_fraction(shot, pixels(os.path.join(self.references, "title_ru.png")))
            self.assertLess(share, 0.02, "the Russian title differs from the desktop's in %.1f %%"
                            " of pixels" % (100 * share))
            self.assertGreater(far_fraction(shot, self.title), 0.001, "the title is Azerbaijani")
            # The page around the picture speaks Russian too, from the same catalogues.
            self.assertEqual(b.eval(
                "[document.documentElement.lang, document.querySelector('#pause .long').textContent,"
                " document.querySelector('#fullscreen .long').textContent,"
                " document.getElementById('gate-text').textContent,"
                " document.querySelector('#turn span').textContent]"),
                ["ru", "Пауза", "Полный экран", "Нажмите, чтобы начать", "Поверните телефон набок"])
            self.assertIn("мышью", b.eval("document.getElementById('help').textContent"))
            # A language the game's settings chose instead of the browser's: the page follows.
            b.eval("Module.onLanguage('en')")
            self.assertEqual(b.eval("document.querySelector('#pause .long').textContent"), "Pause")
        finally:
            b.languages("az")

    def test_6_pause_and_what_the_game_keeps_across_a_reload(self):
        """A low window leaves the picture a strip for the buttons; M is kept at once; the play screen pauses
        for the page's button, Esc and a hidden page, and goes on only at the player's word;
        the settings and the recording of this visit are there after a reload, with the
        newest recordings kept."""
        b, page = self.browser, self.page
        b.call("Emulation.setTouchEmulationEnabled", enabled=False)
        # Too low for the help bar below the picture and too narrow beside it: the buttons
        # stand small in a strip at the right, the picture still the window's whole height.
        b.call("Emulation.setDeviceMetricsOverride", width=800, height=560, deviceScaleFactor=1,
               mobile=False)
        self.assertTrue(page.open(), "the canvas stayed blank")
        self.assertEqual(b.eval("document.body.className"), "bar-corner")
        self.assertEqual(self.free_of_the_page(), [])
        self.assertAlmostEqual(page.canvas_box()[5], 560, delta=1)
        # Room beside the picture: the bar with the pause button stays there (the picture at
        # its own size, whole pixels from the corner: the pointer's place is exact).
        b.call("Emulation.setDeviceMetricsOverride", width=1140, height=600, deviceScaleFactor=1,
               mobile=False)
        self.assertTrue(b.wait_for("document.body.className === 'bar-side'", timeout=10),
                        b.eval("[document.body.className, innerWidth, innerHeight]"))
        self.assertTrue(b.eval("document.getElementById('pause').disabled"),
                        "a pause button on the title")
        # M mutes, and the game writes it down at once, not at an exit a page never reaches.
        page.key("m", "KeyM", 77)
        self.assertTrue(b.wait_for("(() => { try { return FS.readFile(%r, {encoding: 'utf8'})"
                                   ".includes('mute = 1'); } catch (e) { return false; } })()"
                                   % (CONFIG + "/settings.ini"), timeout=20), "M was not written")
        self.assertTrue(b.wait_for("(Module.keptState || '').includes(%r) &&"
                                   " Module.keptState === Module.keptFilesState()"
                                   % (CONFIG + "/settings.ini"), timeout=20),
                        "settings.ini was not kept")
        # Hidden during the title's music, the page waits, shown again, for the player's tap.
        self.assertTrue(page.hide(), "the page was not hidden")
        self.assertTrue(page.show(), "the page was not shown again")
        b.pump(0.5)
        self.assertFalse(b.eval("document.getElementById('gate').classList.contains('gone')"))
        self.assertIsNotNone(b.eval("Module.pausedAt"), "the title went on by itself")
        page.start()
        self.assertTrue(b.wait_for("Module.pausedAt === null &&"
                                   " document.getElementById('gate').classList.contains('gone')",
                                   timeout=10), "the tap did not resume the title")
        names = b.eval("FS.readdir(%r).filter(n => n.endsWith('.demo')).sort()" % RECORDINGS)
        self.assertTrue(names, "no recording of this visit")
        recording = RECORDINGS + "/" + names[-1]

        x, y = button_centre(0)
        self.assertTrue(page.hold_after_music(x, y), b.console[-5:])
        share = page.wait_for_frame(self.play_default)
        self.assertLess(share, 0.08, "no play screen at level 1 (%.1f %% far)" % (100 * share))
        b.mouse("mouseReleased", x, y)
        self.assertFalse(b.eval("document.getElementById('pause').disabled"))
        page.count_presents()
        self.assertGreater(page.presents_during(1.0), 5, "the play screen does not run")

        # A hidden page stops the clock and the sound at once and waits...
        self.assertTrue(page.hide(), "the page was not hidden")
        self.assertIsNotNone(b.eval("Module.pausedAt"))
        self.assertTrue(b.wait_for("!Module.audioContext() || Module.audioContext().state"
                                   " === 'suspended'", timeout=10), "the sound plays on")
        self.assertEqual(page.presents_during(1.5), 0, "the game went on while hidden")
        # ... and shown again, the game stands in its own pause panel, its sound back.
        self.assertTrue(page.show(), "the page was not shown again")
        self.assertTrue(b.wait_for("document.getElementById('gate').classList.contains('gone')"
                                   " && Module.pausedAt === null", timeout=10))
        # (The sound output itself rests while the panel waits with nothing playing.)
        self.assertTrue(b.wait_for("!Module.audioContext() || Module.audioContext().state"
                                   " === 'running' || Module.soundStopped", timeout=10),
                        "no sound again")
        b.pump(0.5)
        panel = pixels(b.canvas_png())
        # The panel sleeps until the player acts: it wakes for its second's look, not for
        # every few milliseconds of the browser's timers.
        wakes = b.eval("Module.gameWakes || 0")
        b.eval("Module.keepsAsleep = 0; const keep = Module.keepFiles; Module.keepFiles ="
               " function (done) { Module.keepsAsleep++; return keep(done); }")
        self.assertEqual(page.presents_during(2.0), 0, "play went on without the player")
        wakes = b.eval("Module.gameWakes || 0") - wakes
        # Its recording's lines are copied to the storage every ten seconds meanwhile, not
        # at every wake.
        self.assertLessEqual(b.eval("Module.keepsAsleep"), 1, "the storage is written at every wake")
        print("\nthe pause panel: the game woke %d times in 2 s" % wakes, file=sys.stderr)
        self.assertLessEqual(wakes, 6, "the pause panel does not sleep")
        # With no gamepad plugged in, the browser stops polling for one while the panel
        # sleeps (it polls while the page listens); play listens again.
        self.assertFalse(page.listens_for("gamepadconnected"), "the browser polls for gamepads")
        self.assertEqual(far_fraction(pixels(b.canvas_png()), panel), 0.0)
        self.assertGreater(far_fraction(panel, self.play_default), 0.3, "no pause panel")
        # The page's button resumes, as Esc does; it opens the panel again, and Esc closes it.
        b.eval("Module.resumedAt = null; Module.clickedAt = performance.now();"
               " const counted = Module.onPresent; Module.onPresent = () => {"
               " if (Module.resumedAt === null) Module.resumedAt = performance.now(); counted(); }")
        page.click_element("pause")
        self.assertTrue(page.runs_again(), "the pause button did not resume")
        print("\nthe page's pause button: play's first frame %.0f ms after the click"
              % b.eval("Module.resumedAt - Module.clickedAt"), file=sys.stderr)
        self.assertTrue(page.listens_for("gamepadconnected"), "play sees no gamepad come")
        page.click_element("pause")
        b.pump(0.5)
        self.assertEqual(page.presents_during(1.5), 0, "the pause button did not pause")
        page.key("Escape", "Escape", 27)
        self.assertTrue(page.runs_again(), "Esc did not resume")

        # What this visit recorded is in the browser's storage (written once a second), with
        # more recordings than are kept.
        size = len(page.read(recording))
        self.assertTrue(b.wait_for(
            "(Module.keptState || '').split('\\n').some(l => l.startsWith(%s)"
            " && +l.split(' ')[1] >= %d)" % (json.dumps(recording + " "), size),
            timeout=20), "the recording was not kept")
        fakes = ["2000-01-01_00-00-%02d.demo" % n for n in range(KEPT_RECORDINGS + 2)]
        b.eval("%r.forEach(n => FS.writeFile(%r + '/' + n, 'tulmerok-demo 1\\n'))"
               % (fakes, RECORDINGS))
        b.eval("new Promise(r => Module.keepFiles(r))", await_promise=True)
        self.assertTrue(page.open(), "the canvas stayed blank after the reload")
        self.assertIn("mute = 1", page.read(CONFIG + "/settings.ini") or "")
        kept = page.read(recording) or ""
        self.assertGreaterEqual(len(kept), size, "the recording of the visit before is cut")
        self.assertIn("\nplay ", kept)
        after = b.eval("FS.readdir(%r).filter(n => n.endsWith('.demo')).sort()" % RECORDINGS)
        self.assertEqual(len(after), KEPT_RECORDINGS, after)
        self.assertIn(names[-1], after)
        self.assertGreater(after[-1], names[-1], "no recording of the new visit")

    def test_6b_the_keys_steer_the_pointer_and_press(self):
        """Without the mouse: after the title's music the arrow keys steer the pointer down
        onto "Başla" and a held Space presses it."""
        b, page = self.browser, self.page
        b.call("Emulation.setTouchEmulationEnabled", enabled=False)
        b.call("Emulation.setDeviceMetricsOverride", width=1140, height=600, deviceScaleFactor=1,
               mobile=False)
        self.assertTrue(page.open(), "the canvas stayed blank")
        x, y = button_centre(0)
        # The mouse comes to rest above the button and moves no more.
        b.mouse("mouseMoved", x, y - 90)
        line = "mouse motion pos=(%d, %d)" % (x, y - 90)
        for _ in range(300):
            if any(line in text for _, text in b.console):
                break
            b.pump(0.1)
        self.assertTrue(any(line in text for _, text in b.console), b.console[-5:])

        def key(kind, name, code, key_code):
            b.call("Input.dispatchKeyEvent", type=kind, key=name, code=code,
                   windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code)

        started = False
        for _ in range(12):
            # A short lean down, then Space held for a moment.
            key("keyDown", "ArrowDown", "ArrowDown", 40)
            b.pump(0.08)
            key("keyUp", "ArrowDown", "ArrowDown", 40)
            key("keyDown", " ", "Space", 32)
            started = page.wait_for_frame(self.play_default, timeout=0.5) < 0.08
            key("keyUp", " ", "Space", 32)
            if started:
                break
        self.assertTrue(started, "the keys did not start the game: %s" % b.console[-5:])

    def test_7_figures(self):
        """Figures for the record, not checks: the CPU share of playing level 8, the frame
        periods at levels 1, 8 and 19 on a CPU slowed down four times, and the time to the
        title's first frame on that CPU with the site cached."""
        b = self.browser

        def play(level, rate, finger):
            b.call("Emulation.setCPUThrottlingRate", rate=rate)
            first = continue_saved_game(b, self.page, level, finger)
            self.assertIsNotNone(first, "no play screen at level %d" % level)
            return first

        def periods(level, seconds=6.0):
            b.eval("window.presents = []; Module.onPresent = () => presents.push(performance.now())")
            b.pump(seconds)
            times = b.eval("presents")
            gaps = sorted(q - p for p, q in zip(times, times[1:])) or [0]
            ideal = 1000.0 / (30 + level)
            within = sum(abs(g - ideal) <= 2 for g in gaps) / len(gaps)
            print("level %d, CPU slowed down 4x: %d frames, median period %.1f ms (ideal %.1f),"
                  " %.0f %% within 2 ms of it" % (level, len(times), gaps[len(gaps) // 2], ideal,
                                                   100 * within), file=sys.stderr)

        try:
            print(file=sys.stderr)
            # The CPU share in the desktop-sized window; the rest on the landscape phone.
            b.call("Emulation.clearDeviceMetricsOverride")
            b.call("Emulation.setTouchEmulationEnabled", enabled=False)
            play(8, 1, finger=False)
            cpu = cpu_seconds(b.proc.pid)
            b.pump(8.0)
            print("level 8: the browser's processes use %.0f %% of a core" % (
                100 * (cpu_seconds(b.proc.pid) - cpu) / 8.0), file=sys.stderr)
            # The same page in its pause panel, beside a bare page in the same browser.
            self.page.key("Escape", "Escape", 27)
            b.pump(1.5)
            cpu = cpu_seconds(b.proc.pid)
            b.pump(6.0)
            paused = (cpu_seconds(b.proc.pid) - cpu) / 6.0
            b.open("about:blank")
            b.pump(1.5)
            cpu = cpu_seconds(b.proc.pid)
            b.pump(6.0)
            bare = (cpu_seconds(b.proc.pid) - cpu) / 6.0
            print("the pause panel: the browser's processes use %.2f %% of a core, a bare page"
                  " %.2f %%" % (100 * paused, 100 * bare), file=sys.stderr)
            self.assertTrue(self.page.open(), "the canvas stayed blank")
            b.emulate_phone(915, 412)
            for level in (8, 1, 19):
                first = play(level, 4, finger=True)
                if level == 1:
                    print("the title's first frame %.2f s after the page was asked for (CPU"
                          " slowed down 4x, site cached, tapped at once)" % (first / 1000),
                          file=sys.stderr)
                periods(level)
                b.touch("touchEnd")
        finally:
            b.call("Emulation.setCPUThrottlingRate", rate=1)

    def test_8_starts_offline_once_visited(self):
        b = self.browser
        # The first visits installed the service worker; its cache holds the whole site.
        self.assertTrue(b.eval("navigator.serviceWorker.ready.then(() => true)", await_promise=True))
        cached = 0
        for _ in range(30):
            cached = b.eval("(async () => { const names = await caches.keys();"
                            " if (names.length !== 1) return 0;"
                            " return (await (await caches.open(names[0])).keys()).length; })()",
                            await_promise=True)
            if cached >= 8:
                break
            b.pump(1.0)
        self.assertGreaterEqual(cached, 8)
        self.server.close()
        self.assertTrue(self.page.open(finger=True), "no title without the network")
        self.browser.pump(1.0)
        share = far_fraction(pixels(self.browser.canvas_png()), self.title)
        self.assertLess(share, 0.02)


    def test_9_a_new_version_replaces_the_offline_copy(self):
        """Served as an ordinary server does (each file with its Last-Modified, kept by the
        browser for a day): the visit after a new version came finds it, fetches its files
        past the browser's cache and says it is ready; the next start runs it, and the saved
        game is still there."""
        b = self.browser

        def cached():
            """The names of the site's caches, once the service worker is ready."""
            b.eval("navigator.serviceWorker.ready.then(() => true)", await_promise=True)
            return b.eval("caches.keys()", await_promise=True)

        with tempfile.TemporaryDirectory(prefix="tulmerok-web-") as tmp:
            site = os.path.join(tmp, "site")
            shutil.copytree(os.path.join(WEB_BUILD, "site"), site)
            worker = os.path.join(site, "sw.js")
            server = StaticServer(site, cache_control="max-age=86400")
            try:
                b.open(server.url + "tulmerok.html")
                with open(worker, encoding="utf-8") as f:
                    text = f.read()
                old = re.search(r"tulmerok-[0-9a-f]+", text).group(0)
                self.assertTrue(self.page.wait_for_promise(
                    "caches.keys().then(k => k.length === 1 && k[0] === %r)" % old, 60), cached())
                # A visit that plays and saves, so that the browser's cache holds every file.
                self.assertTrue(Page(b, server.url + "tulmerok.html").open(finger=True))
                b.eval("FS.writeFile('save.txt', %r)" % SAVED)
                b.eval("new Promise(r => Module.persistSavedFile('save.txt', r))",
                       await_promise=True)
                # A new version: a changed page, and the service worker the build makes for it
                # (the server's copies newer than anything the browser holds).
                page = os.path.join(site, "tulmerok.html")
                with open(page, "a", encoding="utf-8") as f:
                    f.write("<!-- a new version -->\n")
                files = json.loads(re.search(r"const FILES = (\[.*?\]);", text).group(1))
                subprocess.run([sys.executable, os.path.join(ROOT, "web", "make_service_worker.py"),
                                os.path.join(ROOT, "web", "service_worker.js"), site, *files],
                               check=True)
                for twin in ("tulmerok.html.gz", "sw.js.gz"):
                    os.remove(os.path.join(site, twin))
                later = os.path.getmtime(page) + 60
                for name in (page, worker):
                    os.utime(name, (later, later))
                with open(worker, encoding="utf-8") as f:
                    new = re.search(r"tulmerok-[0-9a-f]+", f.read()).group(0)
                self.assertNotEqual(new, old)
                # The next visit finds the new worker: it takes the new files, past the
                # browser's cache that still holds the old ones, the old copy goes, and the
                # page says the new version is ready.
                b.open(server.url + "tulmerok.html")
                self.assertTrue(self.page.wait_for_promise(
                    "caches.keys().then(k => k.length === 1 && k[0] === %r)" % new, 60), cached())
                self.assertIn("a new version", b.eval(
                    "caches.open(%r).then(c => c.match('tulmerok.html')).then(r => r.text())" % new,
                    await_promise=True))
                self.assertTrue(b.wait_for("document.querySelector('.notice').textContent"
                                           ".includes('yeni versiya')", timeout=20),
                                "the page did not say a new version is ready")
                # The next start runs it, with the saved game.
                self.assertTrue(Page(b, server.url + "tulmerok.html").open(finger=True))
                self.assertIn("a new version", b.eval(
                    "Array.from(document.childNodes).map(n => n.textContent).join(' ')"))
                self.assertEqual(Page(b, None).read("save.txt"), SAVED)
            finally:
                server.close()


if __name__ == "__main__":
    WEB_BUILD, DESKTOP_BUILD = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)

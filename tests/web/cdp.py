"""Headless Chromium driven over the DevTools protocol, and a static file server.

Only Debian's chromium and python3-websocket: the browser runs with a new empty profile,
the page comes from a server on 127.0.0.1, and nothing else is reached.
"""
import base64
import functools
import http.server
import json
import math
import os
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket

CHROMIUM_FLAGS = [
    "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--enable-unsafe-swiftshader", "--mute-audio", "--hide-scrollbars",
    # A page in a background tab of a headless browser must not have its timers slowed down.
    "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
    "--disable-backgrounding-occluded-windows",
]


class _Handler(http.server.SimpleHTTPRequestHandler):
    """Hands out a file's gzip-compressed twin (NAME.gz) to a browser that accepts it, as a
    web server set up for precompressed files does; every response is revalidated before
    use (a test sees the files of this build, and a second fetch of an unchanged file costs
    a few bytes, as on a real server), unless the server says otherwise (cache_control)."""
    cache_control = "no-cache"
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".data": "application/octet-stream",
                      ".js": "text/javascript", ".html": "text/html; charset=utf-8",
                      ".webmanifest": "application/manifest+json"}

    def log_message(self, *args):
        pass

    def send_head(self):
        path = self.translate_path(self.path)
        self._gzip = None
        if ("gzip" in self.headers.get("Accept-Encoding", "") and os.path.isfile(path)
                and os.path.isfile(path + ".gz")):
            self._gzip = path + ".gz"
        return super().send_head()

    def send_header(self, keyword, value):
        if getattr(self, "_gzip", None) and keyword == "Content-Length":
            value = str(os.path.getsize(self._gzip))
        super().send_header(keyword, value)

    def copyfile(self, source, outputfile):
        if getattr(self, "_gzip", None):
            source.close()
            with open(self._gzip, "rb") as f:
                return shutil.copyfileobj(f, outputfile)
        return super().copyfile(source, outputfile)

    def end_headers(self):
        if getattr(self, "_gzip", None):
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Cache-Control", self.cache_control)
        super().end_headers()


class StaticServer:
    """Serves one directory on 127.0.0.1 at a free port; `cache_control` is what every
    response says of its caching ("max-age=86400": as an ordinary server that lets the
    browser keep its files for a day, each with its Last-Modified)."""

    def __init__(self, root, cache_control="no-cache"):
        handler_class = type("Handler", (_Handler,), {"cache_control": cache_control})
        handler = functools.partial(handler_class, directory=str(root))
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Browser:
    """One headless Chromium with its own profile and one page, driven over the protocol."""

    def __init__(self, width=1000, height=800, profile=None):
        self._own_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix="tulmerok-chromium-")
        self.proc = subprocess.Popen(
            ["chromium", *CHROMIUM_FLAGS, "--remote-debugging-port=0",
             "--user-data-dir=" + self.profile, "--window-size=%d,%d" % (width, height),
             "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port = self._port()
        page = self._page_target(port)
        self.ws = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=60,
                                              suppress_origin=True)
        self._id = 0
        self.events = []
        self.console = []
        self.call("Runtime.enable")
        self.call("Page.enable")

    def _port(self):
        path = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                raise RuntimeError("chromium ended with status %d" % self.proc.returncode)
            try:
                with open(path) as f:
                    return int(f.readline())
            except (OSError, ValueError):
                time.sleep(0.1)
        raise RuntimeError("chromium did not open its DevTools port")

    @staticmethod
    def _page_target(port):
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port) as r:
                pages = [t for t in json.load(r) if t.get("type") == "page"]
            if pages:
                return pages[0]
            time.sleep(0.1)
        raise RuntimeError("chromium has no page")

    def _take(self, msg):
        if msg.get("method") == "Runtime.consoleAPICalled":
            args = msg["params"]["args"]
            self.console.append((msg["params"]["type"],
                                 " ".join(str(a.get("value", a.get("description", ""))) for a in args)))
        elif "method" in msg:
            self.events.append(msg)

    def call(self, method, **params):
        self._id += 1
        my_id = self._id
        self.ws.send(json.dumps({"id": my_id, "method": method, "params": params}))
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get("id") == my_id:
                if "error" in msg:
                    raise RuntimeError("%s: %s" % (method, msg["error"]))
                return msg.get("result", {})
            self._take(msg)

    def pump(self, seconds):
        """Lets the page run for `seconds`, collecting its console lines meanwhile."""
        deadline = time.monotonic() + seconds
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return
            self.ws.settimeout(left)
            try:
                self._take(json.loads(self.ws.recv()))
            except websocket.WebSocketTimeoutException:
                return
            finally:
                self.ws.settimeout(60)

    def eval(self, expression, await_promise=False):
        r = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                      awaitPromise=await_promise)
        if "exceptionDetails" in r:
            raise RuntimeError("page script failed: %s" % r["exceptionDetails"])
        return r["result"].get("value")

    def wait_for(self, expression, timeout, step=0.1):
        """Waits until `expression` is true in the page; returns its last value."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.eval(expression)
            if value or time.monotonic() > deadline:
                return value
            self.pump(step)

    def open(self, url, timeout=60):
        """Loads `url` and returns once its document has fired its load event, so that what
        follows never looks at the page that was there before."""
        self.events.clear()
        self.call("Page.navigate", url=url)
        deadline = time.monotonic() + timeout
        while not any(e.get("method") == "Page.loadEventFired" for e in self.events):
            if time.monotonic() > deadline:
                raise RuntimeError("%s did not load in %d s" % (url, timeout))
            self.pump(0.1)
        self.console.clear()

    def canvas_png(self):
        """The game's 800 x 600 canvas as PNG bytes, at its own size."""
        data = self.eval("document.getElementById('canvas').toDataURL('image/png')")
        return base64.b64decode(data.split(",", 1)[1])

    def canvas_point(self, x, y):
        """Page coordinates of the canvas pixel (x, y) as the canvas is displayed (scaled up):
        the first whole CSS pixel inside it, as the page counts pointer positions in whole CSS
        pixels from the canvas's corner."""
        r = self.eval("(() => { const r = document.getElementById('canvas')"
                      ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()")
        sx, sy = r[2] / 800, r[3] / 600
        return r[0] + math.ceil(x * sx) + 0.5, r[1] + math.ceil(y * sy) + 0.5

    def touch(self, kind, points=(), ids=None):
        """Trusted touch events: kind 'touchStart', 'touchMove', 'touchEnd' or 'touchCancel'
        for the fingers at canvas pixels `points`, numbered by `ids` (default 0, 1, ...): those
        down after a start or a move, those lifted by an end (none: every finger)."""
        ids = list(range(len(points))) if ids is None else ids
        touch_points = [dict(zip(("x", "y"), self.canvas_point(x, y)), id=n)
                        for n, (x, y) in zip(ids, points)]
        self.call("Input.dispatchTouchEvent", type=kind, touchPoints=touch_points)

    def touch_page(self, kind, x, y):
        """One finger at page coordinates (x, y) in CSS pixels."""
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 0}]
        self.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def languages(self, accept):
        """The languages the page is told the browser speaks (navigator.languages), as an
        Accept-Language list, from the next page loaded on."""
        agent = self.eval("navigator.userAgent")
        self.call("Emulation.setUserAgentOverride", userAgent=agent, acceptLanguage=accept)

    def emulate_phone(self, width, height, scale=2.6):
        """A phone's screen in CSS pixels, its pixel ratio, and touch only (no mouse)."""
        landscape = width > height
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=scale, mobile=True,
                  screenOrientation={"type": "landscapePrimary" if landscape else "portraitPrimary",
                                     "angle": 90 if landscape else 0})
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def page_png(self):
        """What the page shows, as PNG bytes, at the device's pixel ratio."""
        return base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])

    def mouse(self, kind, x, y, buttons=0):
        """A trusted mouse event at canvas pixel (x, y): 'mouseMoved', 'mousePressed', ..."""
        px, py = self.canvas_point(x, y)
        params = {"type": kind, "x": px, "y": py, "buttons": buttons}
        if kind in ("mousePressed", "mouseReleased"):
            params.update(button="left", clickCount=1)
        self.call("Input.dispatchMouseEvent", **params)

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass
        self.proc.terminate()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        if self._own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)

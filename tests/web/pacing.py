"""Frame pacing of the browser build, measured in headless Chromium (a measurement to report,
not a test), mean and 99th percentile of the frame period on the play screen at level 1 (31
frames per second) and on the win screen (60). Two clocks: the canvas's updates (only a frame
that changed reaches the canvas, so the still win screen has none) and the frame wait's
wake-ups (one timer per frame; the wait then spins at most 2 ms to its deadline).

    /usr/bin/python3 tests/web/pacing.py WEB_BUILD
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser, StaticServer  # noqa: E402
from web_test import Page, button_centre  # noqa: E402

# Every present that changed something ends in one putImageData on the canvas; every frame
# wait sleeps through one page timer (ASYNCIFY's emscripten_sleep).
HOOK = """(() => { window.presents = []; window.wakes = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...a) {
    window.presents.push(performance.now()); return put.apply(this, a); };
  const timer = window.setTimeout;
  window.setTimeout = function (f, ...a) {
    return timer.call(window, function (...b) { window.wakes.push(performance.now());
      return f.apply(this, b); }, ...a); }; })()"""


def figures(times, fps):
    periods = sorted(b - a for a, b in zip(times, times[1:]))
    if not periods:
        return "no frames"
    mean = sum(periods) / len(periods)
    p99 = periods[min(len(periods) - 1, int(0.99 * len(periods)))]
    return ("%d fps: %d periods, mean %.2f ms (ideal %.2f), 99th percentile %.2f ms, longest %.2f ms"
            % (fps, len(periods), mean, 1000 / fps, p99, periods[-1]))


def measure(page, browser, button, seconds):
    x, y = button_centre(button)
    page.hold_after_music(x, y)
    # A button acts while it is held on a frame of the title screen: hold it a while.
    browser.pump(0.5)
    browser.mouse("mouseReleased", x, y)
    # Sound effects hold the play screen still (a virus hit for 0.1 s): they show as long
    # periods in the 99th percentile and the longest.
    browser.eval(HOOK)
    browser.pump(seconds)
    return browser.eval("window.presents"), browser.eval("window.wakes")


def main():
    server = StaticServer(os.path.join(sys.argv[1], "site"))
    browser = Browser(width=1000, height=820)
    try:
        page = Page(browser, server.url + "tulmerok.html")
        page.open()
        presents, wakes = measure(page, browser, 0, 10)
        print("canvas updates:", figures(presents[5:], 31))
        print("frame waits:   ", figures(wakes[5:], 31))
        # Level 20 from the saved game: "Davam" leads straight to the win screen (6 s at 60).
        browser.eval("FS.writeFile('save.txt', '5-6-0-0-2-0-20-100-0-')")
        browser.eval("new Promise(r => Module.persistSavedFile('save.txt', r))", await_promise=True)
        page.open()
        presents, wakes = measure(page, browser, 1, 5.5)
        print("canvas updates:", figures(presents[5:], 60))
        print("frame waits:   ", figures(wakes[5:], 60))
    finally:
        browser.close()
        server.close()


if __name__ == "__main__":
    main()

"""What playing costs in the browser, measured in headless Chromium (figures to report, not a
test): the CPU of the browser's processes while level 8 plays in a desktop-sized window and
while its pause panel stands, and the play screen's frame periods at levels 1, 8 and 19 on a landscape phone with the CPU slowed
down four times. Each figure comes with the same figure for a bare page that does the least a
game can (two corner pixels of a canvas of the same size changed at the same rate, the same frame
wait with nothing drawn, or the canvas standing still), so what the browser and the machine cost is told apart from what
the game costs.

    /usr/bin/python3 tests/web/pacing.py WEB_BUILD [--seconds S] [--repeat N] [--skip-cpu]
                                                   [--skip-periods] [--skip-paused]

The machine may be shared: the load average is printed with every figure; a CPU share is the
CPU time of every process of the browser over S seconds of play, repeated N times.
"""
import argparse
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser, StaticServer  # noqa: E402
from web_test import Page, continue_saved_game  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")

# The least a page that shows a game can do: change two pixels of its canvas per frame, at
# opposite corners (the browser redraws the box around a frame's changes, and a game's changes
# spread over the picture), at the game's frame rate, waiting as the game waits (whole
# milliseconds, never early). `draw=0` draws nothing (the frame wait alone); `fps=0` runs
# nothing at all (the canvas stands, as a paused game's).
BARE_PAGE = """<!doctype html><html><head><style>
html, body { margin: 0; height: 100%; overflow: hidden; background: #000; }
#stage { position: fixed; inset: 0; display: flex; align-items: center; justify-content: center; }
#canvas { display: block; }</style></head><body>
<div id="stage"><canvas id="canvas" width="800" height="600"></canvas></div><script>
const q = new URLSearchParams(location.search);
const canvas = document.getElementById('canvas');
canvas.style.width = q.get('w') + 'px';
canvas.style.height = q.get('h') + 'px';
const ctx = canvas.getContext('2d', {alpha: false, desynchronized: true});
const period = 1000 / Number(q.get('fps')), draw = q.get('draw') !== '0';
const dot = new ImageData(1, 1);
window.presents = [];
let n = 0, last = performance.now();
function frame() {
  dot.data.set([n % 256, 255 - n % 256, 0, 255]);
  n++;
  if (draw) { ctx.putImageData(dot, 0, 0); ctx.putImageData(dot, 799, 599); }
  presents.push(performance.now());
  wait(last + period);
}
function wait(t) {
  const left = t - performance.now();
  if (left > 0) return setTimeout(() => wait(t), Math.ceil(left));
  last = performance.now();
  frame();
}
if (isFinite(period)) frame();
</script></body></html>
"""


def process_kind(pid):
    """'renderer', 'gpu-process', 'utility', ... from the process's --type, else 'browser'.
    Chromium rewrites its children's command lines into one space-separated string."""
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            words = f.read().replace(b"\0", b" ").split()
    except OSError:
        return "gone"
    for w in words:
        if w.startswith(b"--type="):
            return w[7:].decode()
    return "browser"


def thread_ticks(root):
    """{(process kind, thread name): CPU ticks} over every thread of `root`'s process tree."""
    def stat(path):
        with open(path) as f:
            text = f.read()
        name = text[text.index("(") + 1:text.rindex(")")]
        fields = text.rsplit(")", 1)[1].split()
        return name, int(fields[1]), int(fields[11]) + int(fields[12])

    parents = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                parents[int(entry)] = stat("/proc/%s/stat" % entry)[1]
            except (OSError, ValueError):
                pass
    tree, grew = {root}, True
    while grew:
        grew = False
        for p, parent in parents.items():
            if parent in tree and p not in tree:
                tree.add(p)
                grew = True
    out = {}
    for p in tree:
        kind = process_kind(p)
        try:
            threads = os.listdir("/proc/%d/task" % p)
        except OSError:
            continue
        for t in threads:
            try:
                name, _, ticks = stat("/proc/%d/task/%s/stat" % (p, t))
            except (OSError, ValueError):
                continue
            out[(kind, name)] = out.get((kind, name), 0) + ticks
    return out


def cpu_share(browser, seconds):
    """Shares of a core used by the browser's processes and threads over `seconds` of the
    page running: (total, {kind: share}, [((kind, thread), share)] busiest first)."""
    before, started = thread_ticks(browser.proc.pid), time.monotonic()
    browser.pump(seconds)
    after, took = thread_ticks(browser.proc.pid), time.monotonic() - started
    threads = {k: (v - before.get(k, 0)) / TICKS / took for k, v in after.items()}
    kinds = {}
    for (kind, _), share in threads.items():
        kinds[kind] = kinds.get(kind, 0) + share
    return (sum(kinds.values()), kinds,
            sorted(((k, v) for k, v in threads.items() if v >= 0.001), key=lambda kv: -kv[1]))


def describe_cpu(total, kinds, threads):
    return "%4.1f %% of a core (%s; busiest threads: %s), load %.1f" % (
        100 * total, ", ".join("%s %.1f" % (k, 100 * v) for k, v in sorted(kinds.items())
                               if v >= 0.001),
        ", ".join("%s/%s %.1f" % (k[:4], name, 100 * v) for (k, name), v in threads[:5]),
        os.getloadavg()[0])


def describe_periods(times, fps):
    """The frame periods between `times` (ms) against the ideal 1000 / fps."""
    gaps = sorted(b - a for a, b in zip(times, times[1:]))
    if not gaps:
        return "no frames"
    ideal = 1000.0 / fps
    within = sum(abs(g - ideal) <= 2 for g in gaps) / len(gaps)
    return ("%3.0f %% within 2 ms of %.2f ms; median %+.2f ms, 90th percentile %+.2f ms from it"
            " (%d periods), load %.1f" % (100 * within, ideal, gaps[len(gaps) // 2] - ideal,
                                          gaps[int(0.9 * len(gaps))] - ideal, len(gaps),
                                          os.getloadavg()[0]))


def median(values):
    return sorted(values)[len(values) // 2]


def play(page, browser, level, finger):
    """A saved game at `level` continued with "Davam", the pointer at rest in the middle."""
    if not browser.eval("typeof FS !== 'undefined' && !!Module.calledRun"):
        page.open(finger=finger)
    if continue_saved_game(browser, page, level, finger) is None:
        raise RuntimeError("the page stayed blank or its title took no pointer")
    browser.pump(1.0)


def bare(browser, url, rate, fps, w, h, draw, seconds):
    """The bare page at `fps` with its canvas shown w x h: its CPU share and frame periods."""
    browser.call("Emulation.setCPUThrottlingRate", rate=1)
    browser.open("%s?fps=%g&w=%g&h=%g&draw=%d" % (url, fps, w, h, draw))
    browser.call("Emulation.setCPUThrottlingRate", rate=rate)
    browser.pump(1.0)
    browser.eval("presents.length = 0")
    cpu = cpu_share(browser, seconds)
    return cpu, browser.eval("presents")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build")
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--skip-cpu", action="store_true")
    parser.add_argument("--skip-periods", action="store_true")
    parser.add_argument("--skip-paused", action="store_true")
    args = parser.parse_args()
    server = StaticServer(os.path.join(args.build, "site"))
    bare_dir = tempfile.TemporaryDirectory(prefix="tulmerok-bare-page-")
    with open(os.path.join(bare_dir.name, "bare.html"), "w") as f:
        f.write(BARE_PAGE)
    bare_server = StaticServer(bare_dir.name)
    bare_url = bare_server.url + "bare.html"
    browser = Browser(width=1000, height=820)
    page = Page(browser, server.url + "tulmerok.html")
    print("%d cores, load %s" % (os.cpu_count(), " ".join("%.1f" % v for v in os.getloadavg())))
    try:
        if not args.skip_cpu:
            play(page, browser, 8, finger=False)
            box = page.canvas_box()
            game = []
            for n in range(args.repeat):
                cpu = cpu_share(browser, args.seconds)
                game.append(cpu[0])
                print("level 8, %d s: the browser uses %s" % (args.seconds, describe_cpu(*cpu)),
                      flush=True)
            bare_page = []
            for n in range(args.repeat):
                cpu, _ = bare(browser, bare_url, 1, 38, box[4], box[5], 1, args.seconds)
                bare_page.append(cpu[0])
                print("bare page, two corners changed 38 times a second, canvas shown %gx%g:"
                      " %s" % (box[4], box[5], describe_cpu(*cpu)), flush=True)
            # The medians' ratio: what level 8 costs the browser over what any page drawing
            # at its rate costs (goal 1.1 or less).
            print("level 8 over the bare page: %.2fx (medians of %d)" % (
                median(game) / max(median(bare_page), 1e-9), args.repeat), flush=True)
        if not args.skip_paused:
            # The pause panel of level 8, beside the bare page's canvas standing still, one
            # after the other in turn (the machine's load changes over a run).
            paused, still = [], []
            for n in range(args.repeat):
                play(page, browser, 8, finger=False)
                box = page.canvas_box()
                page.key("Escape", "Escape", 27)
                # Past what the page's load leaves running for a while (the WebAssembly's
                # compilation in the background, the storage's first writes).
                browser.pump(5.0)
                cpu = cpu_share(browser, args.seconds)
                paused.append(cpu[0])
                print("the pause panel, %d s: the browser uses %s" % (
                    args.seconds, describe_cpu(*cpu)), flush=True)
                cpu, _ = bare(browser, bare_url, 1, 0, box[4], box[5], 0, args.seconds)
                still.append(cpu[0])
                print("bare page, its canvas shown %gx%g and nothing running: %s" % (
                    box[4], box[5], describe_cpu(*cpu)), flush=True)
            print("the pause panel over the bare page: %.2fx (medians of %d)" % (
                median(paused) / max(median(still), 1e-9), args.repeat), flush=True)
        if not args.skip_periods:
            browser.emulate_phone(915, 412)
            for level in (1, 8, 19):
                fps = 30 + level
                for n in range(args.repeat):
                    browser.call("Emulation.setCPUThrottlingRate", rate=1)
                    play(page, browser, level, finger=True)
                    browser.call("Emulation.setCPUThrottlingRate", rate=4)
                    browser.pump(1.0)
                    browser.eval("window.presents = [];"
                                 " Module.onPresent = () => presents.push(performance.now())")
                    cpu = cpu_share(browser, args.seconds)
                    print("level %d, CPU slowed down 4x: %s; renderer %.0f %% of a core" % (
                        level, describe_periods(browser.eval("presents"), fps),
                        100 * cpu[1].get("renderer", 0)), flush=True)
                    browser.touch("touchEnd")
                    cpu, times = bare(browser, bare_url, 4, fps, 549, 412, 0, args.seconds)
                    print("   bare frame wait at %d fps, CPU slowed down 4x: %s" % (
                        fps, describe_periods(times, fps)), flush=True)
    finally:
        browser.call("Emulation.setCPUThrottlingRate", rate=1)
        browser.close()
        server.close()
        bare_server.close()
        bare_dir.cleanup()


if __name__ == "__main__":
    main()

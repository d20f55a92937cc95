#!/usr/bin/env python3
"""The browser version's figures beside the native ones (not a test; README and docs/performance.md quote
them):
  - the page's transfer, each file gzip-compressed as a server sends it, beside the native program and its
    assets packed the same way;
  - the page's load to its first frame in headless Chromium (the game's first frame on the canvas, its
    input polled), with an empty cache and again from the service worker's;
  - one battle frame with 50, 200 and 1000 units a side in the page (battle-frame.html), beside
    bench_battle's BM_BattleFrame when a native build is given.

    bench/web_figures.py [BUILD_WEB] [NATIVE_BUILD]      (default build/web and build/release)
"""

import gzip
import io
import json
import os
import statistics
import subprocess
import sys
import tarfile
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser_test import Chromium, Server  # noqa: E402

LOADS = 5


def gzip_size(path):
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), 9))


def page_transfer(web):
    with open(os.path.join(web, "sw.js")) as f:
        listed = [line.strip().strip('",')[2:] for line in f if line.strip().startswith('"./') and len(line.strip()) > 5]
    files = [name for name in listed if name] + ["sw.js"]
    return sum(gzip_size(os.path.join(web, name)) for name in files), files


def native_transfer(native, source):
    """The program and its assets and fonts as one gzip-compressed tar (what a download of them would be)."""
    buffer = io.BytesIO()
    with tarfile.open(fileobj=buffer, mode="w:gz", compresslevel=9) as tar:
        subprocess.run(["strip", "-o", os.path.join(tempfile.gettempdir(), "lanekeep-stripped"),
                        os.path.join(native, "lanekeep")], check=True)
        tar.add(os.path.join(tempfile.gettempdir(), "lanekeep-stripped"), "lanekeep")
        tar.add(os.path.join(source, "assets", "data"), "data")
        tar.add(os.path.join(source, "assets", "art"), "art")
    return len(buffer.getvalue())


def loads(server, work):
    cold, warm = [], []
    for i in range(LOADS):
        browser = Chromium(os.path.join(work, f"profile-{i}"))
        try:
            for into in (cold, warm):
                tab = browser.open_tab(f"{server.url}/index.html", 390, 844, 3, True)
                tab.wait_for("document.body.dataset.lanekeep === 'playing'", 60)
                into.append(tab.eval("window.lanekeep.firstFrameMs"))
                # The service worker has cached the build once the page is controlled by it.
                tab.wait_for("navigator.serviceWorker.ready.then(() => true)", 30)
                time.sleep(1)
                tab.close()
        finally:
            browser.close()
    return statistics.median(cold), statistics.median(warm)


def battle_in_page(server, work):
    browser = Chromium(os.path.join(work, "profile-battle"))
    try:
        tab = browser.open_tab(f"{server.url}/battle-frame.html", 1280, 800, 1, False)
        text = tab.wait_for("(t => t.includes('done') && t)(document.getElementById('lanekeep-result').textContent)",
                            600)
        return [json.loads(line) for line in text.splitlines() if line.startswith("{")]
    finally:
        browser.close()


def battle_native(native):
    program = os.path.join(native, "bench_battle")
    if not os.path.exists(program):
        return {}
    done = subprocess.run([program, "--benchmark_filter=BM_BattleFrame/(50|200|1000)/", "--benchmark_format=json"],
                          capture_output=True, text=True, check=True)
    return {int(b["name"].split("/")[1]): b["real_time"] for b in json.loads(done.stdout)["benchmarks"]}


def main():
    web = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/web")
    native = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else "build/release")
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    work = tempfile.mkdtemp(prefix="lanekeep-web-figures-")
    server = Server(web, work)
    try:
        transfer, files = page_transfer(web)
        print(f"transfer: {transfer / 1e6:.2f} MB gzip-compressed ({len(files)} files)")
        if os.path.exists(os.path.join(native, "lanekeep")):
            print(f"native:   {native_transfer(native, source) / 1e6:.2f} MB (program stripped, assets; tar.gz)")
        cold, warm = loads(server, work)
        print(f"first frame: {cold:.0f} ms with an empty cache, {warm:.0f} ms from the service worker's "
              f"(median of {LOADS})")
        natives = battle_native(native)
        for row in battle_in_page(server, work):
            n = row["per_side"]
            beside = f", native {natives[n]:.2f} ms" if n in natives else ""
            print(f"battle frame, {n} a side: page {row['mean_ms']:.2f} ms (median {row['median_ms']:.2f}){beside}")
    finally:
        server.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())

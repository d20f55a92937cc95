#!/usr/bin/env python3
"""Plays the browser build (scripts/web) in Debian's headless Chromium, as a player and as a harness would:
the newcomer's scripted session from an empty store must end with the player record of the native headless
run of the same script and seed; a reload keeps the progress; a second tab writes nothing; a storage that
refuses the saves shows the save-failure notice; and the page is photographed at phone and laptop size.

    tests/web/browser_test.py BUILD_WEB NATIVE_GAME [OUT]

Chromium is driven over its DevTools pipe (no driver to install). OUT (default BUILD_WEB/../web-test) gets
the screenshots and the figures of the page's load (figures.json)."""

import base64
import datetime
import fcntl
import functools
import http.server
import json
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time

# The newcomer's first minutes as scripts/same-behaviour plays them (the tutorial's battle, battle 1 won,
# the food upgrade, the first summon, every tab), its dumps beside the page; the last one is compared.
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
NEWCOMER = subprocess.run(["bash", os.path.join(SOURCE, "scripts", "same-behaviour"), "--newcomer-script", "."],
                          capture_output=True, text=True, check=True).stdout.splitlines()
# A later visit that only looks: what the store kept.
LOOK = ["frames 2", "dump look.json"]
SEED = "5"
CLOCK_SLACK = 300  # seconds: the native run follows the page's
TIMEOUT = 240
FALLBACK_FONT = "/fonts/DroidSansFallbackFull.ttf"  # where the web preset packs it


class Chromium:
    """One headless Chromium, spoken to over --remote-debugging-pipe (fd 3 in, fd 4 out)."""

    def __init__(self, profile):
        # The child's ends above 9, so that putting them at 3 and 4 never closes one of them.
        low_r, self._to_chrome = os.pipe()
        self._from_chrome, low_w = os.pipe()
        to_chrome_r, from_chrome_w = fcntl.fcntl(low_r, fcntl.F_DUPFD, 10), fcntl.fcntl(low_w, fcntl.F_DUPFD, 10)
        os.close(low_r)
        os.close(low_w)
        args = ["chromium", "--headless=new", "--remote-debugging-pipe", f"--user-data-dir={profile}",
                "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
                "--disable-renderer-backgrounding", "--disable-background-timer-throttling",
                "--autoplay-policy=user-gesture-required", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"]
        if os.geteuid() == 0:
            args.append("--no-sandbox")  # Chromium refuses root otherwise
        args.append("about:blank")
        # Chromium reads the pipe's commands from fd 3 and answers on fd 4.
        wire = f'exec "$@" 3<&{to_chrome_r} 4>&{from_chrome_w} {to_chrome_r}<&- {from_chrome_w}>&-'
        self._proc = subprocess.Popen(["bash", "-c", wire, "chromium", *args],
                                      pass_fds=(to_chrome_r, from_chrome_w),
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_chrome_r)
        os.close(from_chrome_w)
        self._next = 0
        self._answers = {}
        self._events = queue.Queue()
        self._lock = threading.Lock()
        self._arrived = threading.Condition(self._lock)
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        buffer = b""
        while True:
            chunk = os.read(self._from_chrome, 1 << 16)
            if not chunk:
                break
            buffer += chunk
            while b"\0" in buffer:
                raw, buffer = buffer.split(b"\0", 1)
                message = json.loads(raw)
                if "id" in message:
                    with self._lock:
                        self._answers[message["id"]] = message
                        self._arrived.notify_all()
                else:
                    self._events.put(message)

    def send(self, method, params=None, session=None, timeout=60):
        with self._lock:
            self._next += 1
            ident = self._next
        message = {"id": ident, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self._to_chrome, json.dumps(message).encode() + b"\0")
        deadline = time.time() + timeout
        with self._lock:
            while ident not in self._answers:
                if not self._arrived.wait(max(0.0, deadline - time.time())):
                    raise TimeoutError(f"Chromium did not answer {method}")
            answer = self._answers.pop(ident)
        if "error" in answer:
            raise RuntimeError(f"{method}: {answer['error']}")
        return answer.get("result", {})

    def open_tab(self, url, width, height, scale, mobile, before_load=None):
        target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        tab = Tab(self, target, session)
        tab.send("Page.enable")
        tab.send("Runtime.enable")
        tab.send("Emulation.setDeviceMetricsOverride",
                 {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": mobile})
        if mobile:
            tab.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        if before_load:
            tab.send("Page.addScriptToEvaluateOnNewDocument", {"source": before_load})
        tab.send("Page.navigate", {"url": url})
        return tab

    def close(self):
        try:
            self.send("Browser.close", timeout=10)
        except Exception:
            pass
        try:
            self._proc.wait(10)
        except subprocess.TimeoutExpired:
            self._proc.kill()
            self._proc.wait()


class Tab:
    def __init__(self, browser, target, session):
        self.browser, self.target, self.session = browser, target, session

    def send(self, method, params=None, timeout=60):
        return self.browser.send(method, params, self.session, timeout)

    def eval(self, expression, timeout=60):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                 "awaitPromise": True}, timeout)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_for(self, expression, seconds=TIMEOUT):
        deadline = time.time() + seconds
        while time.time() < deadline:
            try:
                value = self.eval(expression, timeout=max(5, deadline - time.time()))
            except (RuntimeError, TimeoutError):
                value = None
            if value:
                return value
            time.sleep(0.1)
        raise TimeoutError(f"the page never had {expression}; its log: {self.eval('JSON.stringify((window.lanekeep||{}).log)')}")

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))

    def close(self):
        self.browser.send("Target.closeTarget", {"targetId": self.target})


class Server:
    """build/web at /, and the sessions' scripts beside the page in /session/."""

    def __init__(self, root, sessions):
        class Handler(http.server.SimpleHTTPRequestHandler):
            def translate_path(self, path):
                clean = path.split("?", 1)[0]
                if clean.startswith("/session/"):
                    return os.path.join(sessions, os.path.basename(clean))
                return super().translate_path(path)

            def log_message(self, *args):
                pass

        handler = functools.partial(Handler, directory=root)
        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)  # a free loopback port
        self.url = f"http://127.0.0.1:{self._server.server_address[1]}"
        threading.Thread(target=self._server.serve_forever, daemon=True).start()

    def close(self):
        self._server.shutdown()
        self._server.server_close()


def wall_time(value):
    """A stored time of day ("2027-01-04T13:14:33+00:00") as seconds, else None."""
    if not isinstance(value, str) or len(value) < 19 or value[4] != "-" or value[10] != "T":
        return None
    try:
        return datetime.datetime.fromisoformat(value).timestamp()
    except ValueError:
        return None


def clock_fields(a, b, where=""):
    """The fields that hold the wall clock's time in both runs (they ran a few seconds apart), by path."""
    if isinstance(a, dict) and isinstance(b, dict):
        return [f for key in sorted(set(a) & set(b)) for f in clock_fields(a[key], b[key], f"{where}/{key}")]
    if isinstance(a, list) and isinstance(b, list) and len(a) == len(b):
        return [f for i, (x, y) in enumerate(zip(a, b)) for f in clock_fields(x, y, f"{where}[{i}]")]
    if isinstance(a, str) and isinstance(b, str) and a.startswith("{") and b.startswith("{"):
        try:  # a record kept as JSON text inside the preferences
            return clock_fields(json.loads(a), json.loads(b), where)
        except ValueError:
            return []
    ta, tb = wall_time(a), wall_time(b)
    return [where] if ta is not None and tb is not None and ta != tb and abs(ta - tb) < CLOCK_SLACK else []


def differences(a, b, where="", clocks=()):
    """Every field in which two JSON values differ, by its path (but the wall clock's fields)."""
    if where in clocks:
        return []
    if isinstance(a, dict) and isinstance(b, dict):
        found = []
        for key in sorted(set(a) | set(b)):
            if key not in a or key not in b:
                found.append(f"{where}/{key}: only in the {'browser' if key in a else 'native'} run")
            else:
                found += differences(a[key], b[key], f"{where}/{key}", clocks)
        return found
    if isinstance(a, list) and isinstance(b, list) and len(a) == len(b):
        return [d for i, (x, y) in enumerate(zip(a, b)) for d in differences(x, y, f"{where}[{i}]", clocks)]
    if isinstance(a, str) and isinstance(b, str) and a.startswith("{") and b.startswith("{") and a != b:
        try:
            return differences(json.loads(a), json.loads(b), where, clocks)
        except ValueError:
            pass
    return [] if a == b else [f"{where}: browser {json.dumps(a)[:80]}, native {json.dumps(b)[:80]}"]


def native_run(game, lines, work):
    """The native headless run of a script from an empty data folder; its last dump."""
    folder = tempfile.mkdtemp(dir=work)
    with open(os.path.join(folder, "script.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")
    done = subprocess.run([game, "--headless", "--seed", SEED, "--data-dir", os.path.join(folder, "data"),
                           "--script", "script.txt"], cwd=folder, capture_output=True, text=True, timeout=600)
    if done.returncode != 0:
        raise RuntimeError(f"the native run failed: {done.stderr[-500:]}")
    dump = [line.split()[1] for line in lines if line.startswith("dump ")][-1]
    with open(os.path.join(folder, dump)) as f:
        return json.load(f)


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    web, game = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    out = os.path.abspath(sys.argv[3] if len(sys.argv) > 3 else os.path.join(web, "..", "web-test"))
    for needed in ("index.html", "lanekeep.js", "lanekeep.wasm", "lanekeep.data", "sw.js"):
        if not os.path.isfile(os.path.join(web, needed)):
            print(f"browser_test: {web} has no {needed}: run scripts/web first", file=sys.stderr)
            return 1
    if not shutil.which("chromium"):
        print("browser_test: no chromium (scripts/web installs it)", file=sys.stderr)
        return 1
    os.makedirs(out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="lanekeep-web-test-")
    sessions = os.path.join(work, "sessions")
    os.makedirs(sessions)
    for name, lines in (("newcomer.txt", NEWCOMER), ("look.txt", LOOK)):
        with open(os.path.join(sessions, name), "w") as f:
            f.write("\n".join(lines) + "\n")

    server = Server(web, sessions)
    results = []
    figures = {}

    def check(name, problem):
        results.append((name, problem))
        print(f"{'ok  ' if not problem else 'FAIL'} {name}{'' if not problem else ': ' + problem}", flush=True)

    fonts_packed = {}

    def scripted(browser, script, width=390, height=844):
        tab = browser.open_tab(f"{server.url}/index.html?seed={SEED}&script=/session/{script}", width, height, 3, True)
        state = tab.wait_for("['done','failed'].includes(document.body.dataset.lanekeep) && document.body.dataset.lanekeep")
        text = tab.eval("document.getElementById('lanekeep-result').textContent")
        log = tab.eval("JSON.stringify(window.lanekeep.log.slice(-5))")
        # Chinese and Japanese draw from the fallback font, which a browser has no fontconfig to find.
        fonts_packed[script] = tab.eval(f"Module.FS.analyzePath('{FALLBACK_FONT}').exists")
        tab.close()
        if state != "done":
            raise RuntimeError(f"the session {script} failed: {log}")
        return json.loads(text)

    try:
        profile = os.path.join(work, "profile")
        browser = Chromium(profile)
        try:
            # The newcomer's session, from an empty store, beside the native one.
            try:
                started = time.time()
                played = scripted(browser, "newcomer.txt")
                figures["newcomer_session_seconds_in_page"] = round(time.time() - started, 2)
                native = native_run(game, NEWCOMER, work)
                # The stored times of day are the wall clock's, and the two runs are seconds apart.
                clocks = clock_fields(played, native)
                found = differences(played["data"], native["data"], "/data", clocks) + differences(
                    played["prefs"], native["prefs"], "/prefs", clocks)
                check("the newcomer's player record equals the native run's", "; ".join(found[:10]))
                if clocks:
                    print(f"     (times of day that differ by the seconds between the runs: {', '.join(clocks)})")
                other = [d for d in differences(played, native, "", clocks) if not d.startswith(("/data", "/prefs"))]
                if other:
                    print(f"     (the rest of the dump differs at: {'; '.join(other[:5])})")
                wanted = {"won battle 1": played["data"]["BattleUnlocked"] >= 2,
                          "bought the food upgrade": played["data"]["CurrentLevelFood"] >= 1,
                          "summoned a card": len(played["data"]["DataCards"]) >= 1}
                check("the session won battle 1, upgraded and summoned",
                      ", ".join(k for k, ok in wanted.items() if not ok and k))
            except Exception as e:
                check("the newcomer's player record equals the native run's", str(e))
                played = None

            check("the page packs the font of Chinese and Japanese",
                  "" if fonts_packed.get("newcomer.txt") else f"the page has no {FALLBACK_FONT}")

            # A later visit in the same browser finds what the first kept.
            try:
                kept = scripted(browser, "look.txt")
                lost = [] if played is None else [
                    k for k in ("Coin", "Gem", "CurrentLevelFood", "BattleUnlocked", "DataCards")
                    if kept["data"].get(k) != played["data"].get(k)]
                check("a reload keeps the progress", "lost " + ", ".join(lost) if lost else
                      ("" if played else "no first session to compare with"))
            except Exception as e:
                check("a reload keeps the progress", str(e))

            # A player's visit: the page loads and draws; a second tab waits and writes nothing.
            for width, height, scale, mobile in ((390, 844, 3, True), (1280, 800, 1, False)):
                try:
                    tab = browser.open_tab(f"{server.url}/index.html", width, height, scale, mobile)
                    tab.wait_for("document.body.dataset.lanekeep === 'playing'", 60)
                    figures[f"first_frame_ms_{width}x{height}"] = round(tab.eval("window.lanekeep.firstFrameMs"))
                    time.sleep(9)  # the loading screen, then the home screen's entrance
                    shot = os.path.join(out, f"page-{width}x{height}.png")
                    tab.screenshot(shot)
                    fit = tab.eval("(() => { const c = document.getElementById('canvas').getBoundingClientRect();"
                                   " return [c.width, c.height, c.left, c.top]; })()")
                    ratio = fit[0] / fit[1]
                    check(f"the canvas fits {width}x{height} at 9:16 ({shot})",
                          "" if abs(ratio - 9 / 16) < 0.01 and fit[0] <= width and fit[1] <= height else f"canvas {fit}")
                    if width == 390:
                        # Browsers hold sound back until a gesture (headless Chromium does not): held, a tap
                        # starts it.
                        state = "Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state"
                        tab.wait_for(state, 10)
                        before = tab.eval("Module.SDL2.audioContext.suspend().then(() => Module.SDL2.audioContext.state)")
                        for kind in ("touchStart", "touchEnd"):
                            points = [{"x": 100, "y": 30}] if kind == "touchStart" else []
                            tab.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})
                        after = tab.wait_for(f"({state}) === 'running' && 'running'", 10)
                        check("the sound starts at the first tap", "" if before == "suspended" and after == "running"
                              else f"before the tap: {before}, after it: {after}")
                        second = browser.open_tab(f"{server.url}/index.html", width, height, scale, mobile)
                        state = second.wait_for("document.body.dataset.lanekeep", 30)
                        loaded = second.eval("typeof window.Module.FS !== 'undefined' || "
                                             "!!document.querySelector('script[src=\"lanekeep.js\"]')")
                        second.screenshot(os.path.join(out, "second-tab.png"))
                        second.close()
                        check("a second tab says the game is open elsewhere and writes nothing",
                              "" if state == "elsewhere" and not loaded else f"its state: {state}, game loaded: {loaded}")
                    if width == 390:
                        # After one visit the service worker has the build: it loads with the network off.
                        tab.wait_for("navigator.serviceWorker.ready.then(r => !!r.active)", 30)
                        tab.send("Network.enable")
                        tab.send("Network.emulateNetworkConditions", {"offline": True, "latency": 0,
                                                                      "downloadThroughput": -1, "uploadThroughput": -1})
                        tab.send("Page.reload", {"ignoreCache": False})
                        time.sleep(0.5)
                        tab.wait_for("document.body.dataset.lanekeep === 'playing'", 60)
                        check("with the network off, a second visit loads and plays", "")
                    tab.close()
                except Exception as e:
                    check(f"the page plays at {width}x{height}", str(e))
        finally:
            browser.close()

        # A player's tap on the canvas (a touch, where the phone's screen shows the battle button) starts
        # the first battle, and the tutorial's step is kept for the next visit.
        browser = Chromium(os.path.join(work, "profile-tap"))
        try:
            tab = browser.open_tab(f"{server.url}/index.html", 390, 844, 3, True)
            tab.wait_for("document.body.dataset.lanekeep === 'playing'", 60)
            time.sleep(9)  # the loading screen, then the home screen's entrance
            battle = tab.eval("(() => { const c = document.getElementById('canvas').getBoundingClientRect();"
                              " return [c.left + c.width / 2, c.top + c.height * 0.77]; })()")
            for kind in ("touchStart", "touchEnd"):
                points = [{"x": battle[0], "y": battle[1]}] if kind == "touchStart" else []
                tab.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})
            time.sleep(3)
            tab.screenshot(os.path.join(out, "tapped-battle.png"))
            tab.wait_for("window.lanekeep.syncs > 0 && !window.lanekeep.syncing", 30)
            tab.close()
            kept = scripted(browser, "look.txt")
            check("a tap on the canvas starts the first battle, and the visit after knows it",
                  "" if kept["prefs"].get("ClickBattle") == 1 else f"the stored ClickBattle: {kept['prefs'].get('ClickBattle')}")
        except Exception as e:
            check("a tap on the canvas starts the first battle, and the visit after knows it", str(e))
        finally:
            browser.close()

        # Storage that refuses every write (a full quota): the game's save-failure notice.
        browser = Chromium(os.path.join(work, "profile-full"))
        try:
            refuse = ("const put = IDBObjectStore.prototype.put; IDBObjectStore.prototype.put = function () {"
                      " throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };")
            tab = browser.open_tab(f"{server.url}/index.html", 390, 844, 3, True, before_load=refuse)
            tab.wait_for("document.body.dataset.lanekeep === 'playing'", 60)
            tab.wait_for("window.lanekeep.syncFailures > 0", 60)
            time.sleep(1)
            shot = os.path.join(out, "storage-refused.png")
            tab.screenshot(shot)
            check(f"refused storage shows the save-failure notice ({shot})", "")
        except Exception as e:
            check("refused storage shows the save-failure notice", str(e))
        finally:
            browser.close()
    finally:
        server.close()
        shutil.rmtree(work, ignore_errors=True)

    with open(os.path.join(out, "figures.json"), "w") as f:
        json.dump(figures, f, indent=2)
    failed = sum(1 for _, p in results if p)
    print(f"browser: {len(results) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

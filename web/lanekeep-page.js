// The page around the game: sizes the canvas, shows the loading bar, keeps the data folder in the
// browser's persistent storage (IndexedDB), lets one tab at a time play, starts the sound at the first
// tap, and runs a scripted session when the address asks for one (?script=FILE[&seed=S]).
"use strict";
(function () {
  const DATA = "/lanekeep"; // the game's data folder, kept in IndexedDB
  const SESSION = "/session"; // a scripted session's files, in memory only
  const params = new URLSearchParams(location.search);
  const scriptFile = params.get("script");
  const seed = params.get("seed");
  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const barFill = document.getElementById("bar-fill");
  const loadingText = document.getElementById("loading-text");
  const message = document.getElementById("message");
  const fullscreen = document.getElementById("fullscreen");
  const result = document.getElementById("lanekeep-result");
  const started = performance.now();

  // What a harness (or a curious player) can read: the load's times and the storage's state.
  const page = (window.lanekeep = {
    state: "loading", // loading, playing, scripted, done, failed, elsewhere
    loadedMs: 0, // the files downloaded and the game started
    firstFrameMs: 0, // the first frame on the canvas
    syncs: 0, // copies to persistent storage finished
    syncFailures: 0,
    syncing: false,
    exitCode: null,
    log: [],
  });

  function show(text) {
    loading.hidden = true;
    fullscreen.hidden = true;
    message.hidden = false;
    message.textContent = text;
  }

  // The canvas keeps the game's 9:16 in any window; the game letterboxes inside it as on the desktop.
  // This listener comes before SDL's, which reads the size it sets.
  function fit() {
    const w = window.innerWidth, h = window.innerHeight;
    let cw = w, ch = Math.floor((w * 16) / 9);
    if (ch > h) {
      ch = h;
      cw = Math.floor((h * 9) / 16);
    }
    canvas.style.width = cw + "px";
    canvas.style.height = ch + "px";
  }
  window.addEventListener("resize", fit);
  fit();
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());

  // ---- Loading: the wasm and the packed assets, each with its own progress.
  const progress = { wasm: [0, 0], data: [0, 0] };
  function showProgress() {
    const done = progress.wasm[0] + progress.data[0], total = progress.wasm[1] + progress.data[1];
    const part = total > 0 ? Math.min(1, done / total) : 0;
    barFill.style.width = (part * 100).toFixed(1) + "%";
    document.getElementById("bar").setAttribute("aria-valuenow", Math.round(part * 100));
    if (total > 0) loadingText.textContent = `Loading… ${(done / 1048576).toFixed(1)} of ${(total / 1048576).toFixed(1)} MB`;
  }

  async function fetchWithProgress(url, slot) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
    const total = Number(response.headers.get("Content-Length")) || 0;
    progress[slot][1] = total;
    if (!response.body || !total) {
      const whole = await response.arrayBuffer();
      progress[slot] = [whole.byteLength, whole.byteLength];
      showProgress();
      return whole;
    }
    const reader = response.body.getReader();
    const parts = [];
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      received += value.length;
      progress[slot][0] = received;
      showProgress();
    }
    const whole = new Uint8Array(received);
    let at = 0;
    for (const p of parts) {
      whole.set(p, at);
      at += p.length;
    }
    return whole.buffer;
  }

  // ---- Persistent storage: every write of the game asks for a copy (coalesced); a failure shows the
  // game's own save-failure notice.
  let again = false;
  let vanished = 0; // copies in a row that met a file removed meanwhile
  const waiters = [];
  function sync() {
    if (page.syncing) {
      again = true;
      return;
    }
    page.syncing = true;
    Module.FS.syncfs(false, (error) => {
      page.syncing = false;
      // A file that the game removed while the copy was under way (ENOENT): copy the folder as it is now.
      if (error && error.errno === 44 && vanished < 5) {
        vanished++;
        again = true;
        error = null;
      } else {
        vanished = 0;
      }
      if (error) {
        page.syncFailures++;
        const said = String(error.message || error.name || error).replace(/\.$/, "");
        const why = error.errno !== undefined ? `error ${error.errno}` : said;
        const reason = `the browser refused to keep the saves (${why})`;
        try {
          Module.ccall("lb_FileSyncFailed", null, ["string"], [reason]);
        } catch (e) {
          console.warn(reason);
        }
      } else if (!again) {
        page.syncs++;
      }
      if (again) {
        again = false;
        sync();
      } else {
        while (waiters.length) waiters.shift()();
      }
    });
  }
  // Resolves once every write so far is in persistent storage (or has failed to get there).
  function synced() {
    return new Promise((resolve) => {
      if (!page.syncing && !again) resolve();
      else waiters.push(resolve);
    });
  }
  page.synced = synced;
  // Every write is on its way already; a tab being hidden or closed asks once more, in case.
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden" && Module.FS && page.state === "playing") sync();
  });

  // ---- Sound: browsers start audio only from a tap or a key.
  function resumeSound() {
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state !== "running") ctx.resume();
  }
  for (const kind of ["pointerdown", "touchend", "keydown"]) window.addEventListener(kind, resumeSound, true);

  // ---- Full screen, where the browser has it (a phone's home-screen copy is standalone already).
  if (document.fullscreenEnabled && !scriptFile) {
    fullscreen.hidden = false;
    fullscreen.addEventListener("click", () => {
      if (document.fullscreenElement) {
        document.exitFullscreen();
      } else {
        document.documentElement.requestFullscreen({ navigationUI: "hide" }).then(() => {
          if (screen.orientation && screen.orientation.lock) screen.orientation.lock("portrait").catch(() => {});
        }, () => {});
      }
    });
    document.addEventListener("fullscreenchange", () => fullscreen.blur());
  }

  // ---- The game.
  // The game's last log lines, for a harness's report (the console has them all).
  function keep(text) {
    page.log.push(text);
    if (page.log.length > 200) page.log.splice(0, page.log.length - 200);
  }
  const Module = (window.Module = {
    canvas,
    noInitialRun: true,
    print: (text) => {
      keep(text);
      console.log(text);
    },
    printErr: (text) => {
      keep(text);
      console.warn(text);
    },
    locateFile: (path) => path,
    // The packer reports the data file's download through this.
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || "");
      if (m) {
        progress.data = [Number(m[1]), Number(m[2])];
        showProgress();
      }
    },
    instantiateWasm: (imports, done) => {
      fetchWithProgress("lanekeep.wasm", "wasm")
        .then((bytes) => WebAssembly.instantiate(bytes, imports))
        .then((r) => done(r.instance, r.module))
        .catch((e) => fail(`The game could not be loaded: ${e.message || e}`));
      return {};
    },
    preRun: [
      () => {
        const FS = Module.FS;
        FS.mkdir(DATA);
        FS.mount(Module.IDBFS, {}, DATA);
        Module.addRunDependency("lanekeep-data");
        // An IndexedDB that cannot be read (private browsing in some browsers) leaves an empty folder
        // in memory; the first save then fails visibly.
        FS.syncfs(true, (error) => {
          if (error) console.warn(`The stored data cannot be read: ${error.message || error}`);
          Module.removeRunDependency("lanekeep-data");
        });
        if (scriptFile) {
          Module.addRunDependency("lanekeep-script");
          fetch(scriptFile)
            .then((r) => (r.ok ? r.text() : Promise.reject(new Error(`${scriptFile}: ${r.status}`))))
            .then((text) => {
              FS.mkdir(SESSION);
              FS.writeFile(`${SESSION}/script.txt`, text);
              page.script = text;
              Module.removeRunDependency("lanekeep-script");
            })
            .catch((e) => fail(`The session ${scriptFile} cannot be read: ${e.message || e}`));
        }
      },
    ],
    onRuntimeInitialized: () => run(),
    onAbort: (what) => fail(`The game stopped: ${what}`),
  });
  Module.lanekeepSync = sync;

  function fail(text) {
    page.state = "failed";
    show(text);
    document.body.dataset.lanekeep = "failed";
  }

  // A scripted session's last `dump` file, named relative to the folder the game runs in (/).
  function lastDump(text) {
    let file = null;
    for (const line of text.split("\n")) {
      const m = /^\s*dump\s+(\S+)\s*$/.exec(line);
      if (m) file = m[1].startsWith("/") ? m[1] : "/" + m[1].replace(/^(\.\/)+/, "");
    }
    return file;
  }

  function run() {
    page.loadedMs = performance.now() - started;
    const args = ["--data-dir", DATA];
    if (scriptFile) {
      args.push("--script", `${SESSION}/script.txt`);
      if (seed !== null) args.push("--seed", seed);
      page.state = "scripted";
      loadingText.textContent = "Playing the scripted session…";
      // Painted before the session runs, which holds the page until it ends.
      requestAnimationFrame(() => setTimeout(() => finishScript(Module.callMain(args)), 0));
      return;
    }
    loadingText.textContent = "Starting…";
    Module.lanekeepFirstFrame = () => {
      page.firstFrameMs = performance.now() - started;
      loading.hidden = true;
      page.state = "playing";
      document.body.dataset.lanekeep = "playing";
    };
    Module.callMain(args); // returns at once: the browser calls each frame from now on
  }

  function finishScript(code) {
    page.exitCode = code;
    synced().then(() => {
      const dump = lastDump(page.script || "");
      let text = "";
      try {
        if (dump) text = new TextDecoder().decode(Module.FS.readFile(dump));
      } catch (e) {
        text = "";
      }
      result.textContent = text;
      page.state = code === 0 ? "done" : "failed";
      loadingText.textContent = code === 0 ? "The scripted session has ended." : "The scripted session failed.";
      document.body.dataset.lanekeep = page.state;
    });
  }

  function load() {
    const script = document.createElement("script");
    script.src = "lanekeep.js";
    script.onerror = () => fail("The game could not be loaded.");
    document.body.appendChild(script);
  }

  // One tab at a time keeps the data folder: another waits, writing nothing, and starts when the
  // first one closes.
  if (navigator.locks) {
    navigator.locks.request("lanekeep-data", { ifAvailable: true }, (lock) => {
      if (lock) {
        load();
        return new Promise(() => {}); // held until the tab closes
      }
      page.state = "elsewhere";
      document.body.dataset.lanekeep = "elsewhere";
      show("Lanekeep is open in another tab or window. Close it to play here.");
      navigator.locks.request("lanekeep-data", () => {
        location.reload();
      });
      return undefined;
    });
  } else {
    load();
  }

  if ("serviceWorker" in navigator && !scriptFile && location.protocol !== "file:")
    window.addEventListener("load", () => navigator.serviceWorker.register("sw.js").catch(() => {}));
})();

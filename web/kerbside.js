// The page around the game: checks the browser, shows the download, mounts the
// saved state on IndexedDB, starts sound on the first touch, turns device
// orientation into tilt, and offers full screen. The game itself is index.js.
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const barFill = document.getElementById('bar-fill');
  const loadingText = document.getElementById('loading-text');
  const SAVE_DIR = '/save';

  function showMessage(title, text) {
    const box = document.getElementById('message');
    box.innerHTML = '';
    const strong = document.createElement('strong');
    strong.textContent = title;
    const p = document.createElement('div');
    p.textContent = text;
    box.append(strong, p);
    box.hidden = false;
    loading.hidden = true;
  }

  function showWarning(text, seconds) {
    const box = document.getElementById('warning');
    box.textContent = text;
    box.hidden = false;
    if (seconds) setTimeout(() => { box.hidden = true; }, seconds * 1000);
  }

  // The game draws with WebGL 2 and resumes its routines with WebAssembly tail calls.
  function missingFeature() {
    const probe = document.createElement('canvas');
    if (!probe.getContext('webgl2')) {
      return ['Kerbside needs WebGL 2',
        'This browser does not offer WebGL 2, or it is turned off. Open the game in a current ' +
        'Chrome, Firefox, Edge or Safari, and check that hardware acceleration is on.'];
    }
    // A one-function module whose body is a tail call.
    const tailCall = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0,
      10, 6, 1, 4, 0, 18, 0, 11]);
    if (typeof WebAssembly !== 'object' || !WebAssembly.validate(tailCall)) {
      return ['This browser is too old for Kerbside',
        'The game needs WebAssembly with tail calls (Chrome or Edge 112, Firefox 121, ' +
        'Safari 18.2 or newer).'];
    }
    return null;
  }

  // Progress of the two downloads, the code (index.wasm) and the data (index.data).
  const progress = { wasm: [0, 0], data: [0, 0] };
  function showProgress() {
    const done = progress.wasm[0] + progress.data[0];
    const total = progress.wasm[1] + progress.data[1];
    if (total > 0) barFill.style.width = Math.min(100, (100 * done) / total).toFixed(1) + '%';
    if (total > 0) {
      loadingText.textContent = 'Loading the game… ' + (done / 1048576).toFixed(1) + ' of ' +
        (total / 1048576).toFixed(1) + ' MB';
    }
  }

  // The code is fetched here rather than by index.js so that the bar can follow it.
  async function fetchWithProgress(url, slot) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': ' + response.status);
    const total = Number(response.headers.get('Content-Length')) || 0;
    progress[slot][1] = total;
    if (!response.body || !total) return new Uint8Array(await response.arrayBuffer());
    const reader = response.body.getReader();
    const bytes = new Uint8Array(total);
    let at = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      bytes.set(value, at);
      at += value.length;
      progress[slot][0] = at;
      showProgress();
    }
    return bytes.subarray(0, at);
  }

  // Copies of the in-memory save folder go to IndexedDB one at a time; a request made
  // while one runs is served by one more copy after it.
  let syncing = false;
  let syncAgain = false;
  let syncs = 0;
  function syncSaves() {
    if (!Module.kerbsideSavesMounted) return;
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      syncs++;
      if (err) console.warn('Kerbside: the saved state could not be written to IndexedDB', err);
      if (syncAgain) {
        syncAgain = false;
        syncSaves();
      }
    });
  }

  // Before main: the save folder on IndexedDB, loaded before the game reads a key. A
  // browser without it (or one that refuses) still plays, from the first-run values.
  function mountSaves() {
    FS.mkdir(SAVE_DIR);
    try {
      FS.mount(IDBFS, {}, SAVE_DIR);
    } catch (e) {
      showWarning('This browser keeps no saved state here: progress lasts until the page closes.', 10);
      return;
    }
    addRunDependency('kerbside-saves');
    FS.syncfs(true, (err) => {
      if (err) {
        console.warn('Kerbside: the saved state could not be loaded', err);
        showWarning('Your saved progress could not be loaded; the game starts fresh.', 10);
      } else {
        Module.kerbsideSavesMounted = true;
      }
      removeRunDependency('kerbside-saves');
    });
  }

  // The game's module once index.js is on its way; null while the page only shows a message.
  const game = () => window.Module || null;

  function flush() {
    const m = game();
    if (m && m.kerbsideStarted) m._kerbside_web_flush();
  }

  // Browsers start sound only from a user's gesture; the first touch, click or key does it,
  // and on iOS also asks for the motion sensors.
  function onFirstGesture() {
    const m = game();
    if (!m) return;
    const sdl = m.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') {
      sdl.audioContext.resume();
    }
    if (typeof DeviceOrientationEvent !== 'undefined' &&
        typeof DeviceOrientationEvent.requestPermission === 'function' && !m.kerbsideAskedTilt) {
      m.kerbsideAskedTilt = true;
      DeviceOrientationEvent.requestPermission().catch(() => {});
    }
  }
  for (const type of ['touchend', 'mousedown', 'keydown']) {
    window.addEventListener(type, onFirstGesture, { capture: true });
  }

  // Device orientation as the accelerometer the game reads: gravity along the device's axes.
  const DEG = Math.PI / 180;
  window.addEventListener('deviceorientation', (e) => {
    const m = game();
    if (!m || !m.kerbsideStarted || e.beta === null || e.gamma === null) return;
    const beta = e.beta * DEG;
    const gamma = e.gamma * DEG;
    const g = 9.81;
    let angle = screen.orientation ? screen.orientation.angle : (window.orientation || 0);
    angle = ((angle % 360) + 360) % 360;
    m._kerbside_web_tilt(-g * Math.sin(gamma) * Math.cos(beta), g * Math.sin(beta),
      g * Math.cos(beta) * Math.cos(gamma), angle);
  });

  // Full screen on request, turned sideways where the browser allows it.
  const fullscreenButton = document.getElementById('fullscreen');
  fullscreenButton.addEventListener('click', () => {
    const root = document.documentElement;
    const request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!request) return;
    Promise.resolve(request.call(root)).then(() => {
      if (screen.orientation && screen.orientation.lock) {
        screen.orientation.lock('landscape').catch(() => {});
      }
    }).catch(() => {});
    canvas.focus();
  });

  // A phone held upright gets a hint to turn sideways; the game still plays upright.
  const rotate = document.getElementById('rotate');
  function checkOrientation() {
    const touch = matchMedia('(pointer: coarse)').matches;
    rotate.hidden = !touch || window.innerWidth >= window.innerHeight;
  }
  window.addEventListener('resize', checkOrientation);
  checkOrientation();

  // No page scroll, rubber band or zoom while driving.
  for (const type of ['touchmove', 'gesturestart', 'gesturechange', 'dblclick']) {
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  }
  document.addEventListener('wheel', (e) => { if (e.ctrlKey) e.preventDefault(); }, { passive: false });

  // The saved state is committed when the page is hidden or left (the game also pauses).
  window.addEventListener('pagehide', flush);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') flush();
  });

  const problem = missingFeature();
  if (problem) {
    showMessage(problem[0], problem[1]);
    return;
  }

  const args = ['--data-dir', SAVE_DIR];
  if (params.has('fresh')) args.push('--fresh');

  const Module = window.Module = {
    canvas,
    arguments: args,
    // A headless browser under test paints no animation frames: a timer drives the loop.
    kerbsideTimerLoop: params.has('timer'),
    preRun: [mountSaves],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => {
      // index.js reports the data download as "Downloading data... (loaded/total)".
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m) {
        progress.data = [Number(m[1]), Number(m[2])];
        showProgress();
      }
    },
    instantiateWasm(imports, done) {
      fetchWithProgress('index.wasm', 'wasm')
        .then((bytes) => WebAssembly.instantiate(bytes, imports))
        .then((result) => done(result.instance, result.module))
        .catch((e) => fail(e));
      return {};
    },
    kerbsideRunning() {
      Module.kerbsideStarted = true;
      Module.kerbsideFirstFrameMs = performance.now();
      loading.hidden = true;
      canvas.focus();
      if (params.has('smoke')) {
        const script = document.createElement('script');
        script.src = 'smoke.js';
        document.body.append(script);
      }
    },
    kerbsideSync: syncSaves,
    // For the page's smoke test: copies finished, and whether one is still under way.
    kerbsideSyncCount: () => syncs,
    kerbsideSyncBusy: () => syncing || syncAgain,
    onAbort: (what) => fail(what),
  };

  function fail(what) {
    console.error('Kerbside stopped:', what);
    showMessage('Kerbside stopped', 'Something went wrong while the game ran (' + what +
      '). Reloading the page starts it again; your progress up to the last save is kept.');
  }
  window.addEventListener('error', (e) => {
    if (!Module.kerbsideStarted) fail(e.message);
  });

  const script = document.createElement('script');
  script.src = 'index.js';
  script.onerror = () => fail('index.js could not be loaded');
  document.body.append(script);
})();

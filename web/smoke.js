// The page's smoke test, loaded by index.html?smoke=PHASE once the game runs. It
// plays as a person would, with synthetic touches on the canvas, and reports one
// line to the console: "KERBSIDE-SMOKE PASS|FAIL phase: what it saw".
//   menu    the main menu runs on the first-run values
//   career  taps on play, the career's card, the bus and level 1 load the career
//           scene, a tap on the mission card's button starts the drive, and holding the gas pedal (or
//           the Up key in a scene without on-screen controls) for 30 frames moves
//           the bus; coins are stored
//   reload  a new load of the page shows the coins stored before it
'use strict';

(async function () {
  const phase = new URLSearchParams(location.search).get('smoke') || 'menu';
  const canvas = Module.canvas;
  const STORED_COINS = 4321;

  const report = (ok, text) => {
    const line = 'KERBSIDE-SMOKE ' + (ok ? 'PASS ' : 'FAIL ') + phase + ': ' + text;
    console.log(line);
    document.title = line;
  };
  const status = (path) =>
    JSON.parse(Module.ccall('kerbside_web_status', 'string', ['string'], [path || '']));
  const nextTick = () => new Promise((resolve) => setTimeout(resolve, 16));

  // Waits for `test` to hold, for at most `frames` game frames; `path` names the interface
  // object whose place the status includes.
  async function until(test, frames, what, path) {
    const start = status().frames;
    for (;;) {
      const s = status(path);
      if (test(s)) return s;
      if (s.frames - start > frames) throw new Error('waited ' + frames + ' frames for ' + what);
      await nextTick();
    }
  }
  const frames = (n) => until(() => false, n, '').catch(() => status());

  // A touch at a point of the drawing buffer, as the browser would send it.
  function touch(type, id, x, y) {
    const r = canvas.getBoundingClientRect();
    const clientX = r.left + (x * r.width) / canvas.width;
    const clientY = r.top + (y * r.height) / canvas.height;
    const t = new Touch({ identifier: id, target: canvas, clientX, clientY, pageX: clientX,
      pageY: clientY, screenX: clientX, screenY: clientY, radiusX: 4, radiusY: 4, force: 1 });
    const down = type === 'touchend' ? [] : [t];
    canvas.dispatchEvent(new TouchEvent(type, { touches: down, targetTouches: down,
      changedTouches: [t], bubbles: true, cancelable: true }));
  }
  // A key as the browser sends it; SDL reads the legacy key code, which a script can't set.
  function key(type, name, code) {
    const e = new KeyboardEvent(type, { key: name, code: name, bubbles: true, cancelable: true });
    Object.defineProperty(e, 'keyCode', { get: () => code });
    Object.defineProperty(e, 'which', { get: () => code });
    window.dispatchEvent(e);
  }
  const centre = (r) => [r.x + r.w / 2, r.y + r.h / 2];

  async function menu() {
    const s = await until((st) => st.scene === 'MainMenu' && st.frames >= 30, 600, 'the menu');
    const coins = status('Canvas/Coins').object;
    if (!coins || coins.text !== String(s.coins)) throw new Error('the menu shows no coins');
    return 'the menu ran ' + s.frames + ' frames at ' + s.screen.join('x') + ', coins ' + s.coins +
      '; first frame ' + Math.round(Module.kerbsideFirstFrameMs) + ' ms after the page opened';
  }

  async function career() {
    await until((st) => st.scene === 'MainMenu' && st.frames >= 10, 600, 'the menu');
    // Play, the career's card once the carousel has shown it, the bus on show, level 1.
    const steps = ['Canvas/LandingPanel/Play', 'Canvas/ModeSelectionPanel/Cards/Career/Play',
      'Canvas/BusSelectionPanel/Select', 'Canvas/CareerLevels/List/Content/Level1'];
    const trail = [];
    for (let i = 0; i < steps.length; ++i) {
      const path = steps[i];
      const next = steps[i + 1];
      // The level list jumps along and slides back to level 1 over about 1.3 s.
      if (path.endsWith('Level1')) await frames(120);
      // The carousel's cards move through their opening show: a tap that lands before
      // they rest is tried again, as a player would.
      for (let attempt = 1; ; ++attempt) {
        const button = (await until((st) => st.object, 600, path + ' after ' + trail.join(' '), path)).object;
        const [bx, by] = centre(button);
        touch('touchstart', 1, bx, by);
        await frames(3);
        touch('touchend', 1, bx, by);
        await frames(3);
        {
          const seen = ['Canvas/ModeSelectionPanel', 'Canvas/BusSelectionPanel', 'Canvas/CareerLevels',
            'Canvas/LandingPanel', 'Canvas/Garage'].filter((p) => status(p).object);
          // What each tap showed, for the message when a later step waits in vain.
          const last = (p) => p.split('/').pop();
          trail.push(last(path) + '@' + centre(button).map(Math.round).join(',') + '->' +
            seen.map(last).join('+'));
        }
        if (!next) break;
        const shown = await until((st) => st.object, 240, next, next).then(() => true, () => false);
        if (shown) break;
        if (attempt === 4) throw new Error('four taps on ' + path + ' showed no ' + next);
      }
    }
    await until((st) => st.scene === 'CareerMode' && st.bus, 1200, 'the career scene');
    // The mission's card comes first; its button hands the bus to the player.
    const skip = (await until((st) => st.object, 600, 'the mission card',
      'Canvas/InstructionPanel/Skip')).object;
    const [sx, sy] = centre(skip);
    touch('touchstart', 3, sx, sy);
    await frames(3);
    touch('touchend', 3, sx, sy);
    let s = await frames(20);
    const from = s.bus;
    // The gas pedal where the scene shows the on-screen controls, else the throttle key.
    const [gx, gy] = centre(s.gas);
    const how = s.controls ? 'the gas pedal' : 'the Up key (the scene shows no on-screen controls)';
    if (s.controls) touch('touchstart', 2, gx, gy);
    else key('keydown', 'ArrowUp', 38);
    const t0 = performance.now();
    const f0 = s.frames;
    s = await frames(30);
    const msPerFrame = (performance.now() - t0) / (s.frames - f0);
    if (s.controls) touch('touchend', 2, gx, gy);
    else key('keyup', 'ArrowUp', 38);
    const to = s.bus;
    const moved = Math.hypot(to.x - from.x, to.z - from.z);
    if (!(moved > 2)) throw new Error('the bus moved ' + moved.toFixed(2) + ' m on ' + how);
    const before = Module.kerbsideSyncCount();
    Module.ccall('kerbside_web_store_int', null, ['string', 'number'], ['coins', STORED_COINS]);
    await until(() => Module.kerbsideSyncCount() > before && !Module.kerbsideSyncBusy(), 600,
      'IndexedDB');
    return 'a tap on Level 1 loaded CareerMode; 30 frames on ' + how + ' moved the bus ' +
      moved.toFixed(1) + ' m (' + to.speed.toFixed(1) + ' km/h) at ' + msPerFrame.toFixed(1) +
      ' ms a frame; stored ' + STORED_COINS + ' coins';
  }

  async function reload() {
    const s = await until((st) => st.scene === 'MainMenu' && st.frames >= 10, 600, 'the menu');
    const shown = status('Canvas/Coins').object;
    if (s.coins !== STORED_COINS || !shown || shown.text !== String(STORED_COINS)) {
      throw new Error('coins after the reload: ' + s.coins + ' (shown ' +
        (shown ? shown.text : 'nowhere') + '), not ' + STORED_COINS);
    }
    return 'the menu shows the ' + STORED_COINS + ' coins stored before the reload';
  }

  const phases = { menu, career, reload };
  try {
    if (!phases[phase]) throw new Error('no phase ' + phase);
    report(true, await phases[phase]());
  } catch (e) {
    report(false, e.message);
  }
})();

// Drives the page in headless Chromium over the DevTools protocol (on a pipe, so
// nothing but Node is needed): opens each phase of smoke.js at a phone's size,
// waits for its verdict and takes a screenshot.
//   node drive_page.mjs URL PROFILE_DIR OUT_DIR
// Prints one line per phase and exits non-zero when any failed.
import { spawn } from 'node:child_process';
import { writeFileSync } from 'node:fs';

const [url, profile, outDir] = process.argv.slice(2);
const PHASE_SECONDS = 240;

// [phase, width, height, screenshot name or null]
const phases = [
  ['menu', 844, 390, 'web_menu_landscape'],
  ['menu', 390, 844, 'web_menu_portrait'],
  ['career', 844, 390, 'web_career_landscape'],
  ['reload', 844, 390, null],
  ['career', 390, 844, 'web_career_portrait'],
];

const args = ['--headless=new', '--remote-debugging-pipe', `--user-data-dir=${profile}`,
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--touch-events=enabled',
  '--no-first-run', '--mute-audio', '--autoplay-policy=no-user-gesture-required', 'about:blank'];
if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
const browser = spawn(process.env.CHROMIUM || 'chromium', args,
  { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
let log = '';
browser.stderr.on('data', (d) => { log += d; });

let nextId = 1;
const waiting = new Map();
let buffer = '';
browser.stdio[4].on('data', (chunk) => {
  buffer += chunk.toString();
  let end;
  while ((end = buffer.indexOf('\0')) >= 0) {
    const message = JSON.parse(buffer.slice(0, end));
    buffer = buffer.slice(end + 1);
    const pending = message.id && waiting.get(message.id);
    if (!pending) continue;
    waiting.delete(message.id);
    if (message.error) pending.reject(new Error(JSON.stringify(message.error)));
    else pending.resolve(message.result);
  }
});
function send(method, params = {}, sessionId) {
  const id = nextId++;
  browser.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + '\0');
  return new Promise((resolve, reject) => waiting.set(id, { resolve, reject }));
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function run() {
  const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
  const page = (method, params) => send(method, params, sessionId);
  await page('Page.enable');
  await page('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  let failed = 0;
  for (const [phase, width, height, shot] of phases) {
    await page('Emulation.setDeviceMetricsOverride',
      { width, height, deviceScaleFactor: 1, mobile: true });
    const started = Date.now();
    await page('Page.navigate', { url: `${url}?smoke=${phase}` });
    let verdict = '';
    while (!verdict && Date.now() - started < PHASE_SECONDS * 1000) {
      await sleep(250);
      const { result } = await page('Runtime.evaluate', { expression: 'document.title' });
      if (String(result.value).startsWith('KERBSIDE-SMOKE')) verdict = result.value;
    }
    if (!verdict) verdict = `KERBSIDE-SMOKE FAIL ${phase}: no verdict in ${PHASE_SECONDS} s`;
    const seconds = ((Date.now() - started) / 1000).toFixed(1);
    if (shot) {
      const { data } = await page('Page.captureScreenshot', { format: 'png' });
      writeFileSync(`${outDir}/${shot}.png`, Buffer.from(data, 'base64'));
    }
    console.log(`${verdict} [${width}x${height}, ${seconds} s]`);
    if (!verdict.startsWith('KERBSIDE-SMOKE PASS')) failed++;
  }
  return failed;
}

const watchdog = setTimeout(() => {
  console.log('KERBSIDE-SMOKE FAIL: the browser did not answer');
  browser.kill();
  process.exit(1);
}, (PHASE_SECONDS * phases.length + 60) * 1000);

run().then((failed) => {
  clearTimeout(watchdog);
  send('Browser.close').catch(() => {});
  setTimeout(() => { browser.kill(); process.exit(failed ? 1 : 0); }, 500);
}).catch((e) => {
  console.log('KERBSIDE-SMOKE FAIL: ' + e.message);
  writeFileSync(`${outDir}/chromium.log`, log);
  browser.kill();
  process.exit(1);
});

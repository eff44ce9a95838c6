// The browser test (run by web/test.sh): Debian's chromium, headless, as a phone in landscape
// (844x390 CSS pixels at a device scale factor of 3, touch). It plays through the real page:
// New Game, one finger holding the d-pad's right arrow while a second taps Jump, a notch's safe
// area, a hidden tab, a reload that must offer Continue; then the level-0 replay headless for its
// frame cost (the same replay natively gives the other side of the comparison).
// Prints "N passed, N failed" and exits non-zero on any failure.
import { createRequire } from 'node:module';
import path from 'node:path';
import fs from 'node:fs';

const require = createRequire(path.join(process.env.NODE_DIR, 'node_modules') + '/');
const { chromium } = require('playwright-core');

const site = process.env.SITE_URL;
const shots = process.env.SHOT_DIR;
const scale = 3;
const results = [];
function check(name, ok, detail) {
  results.push({ name, ok });
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
}

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM,
  headless: true,
  args: ['--no-sandbox', '--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required'],
});
const context = await browser.newContext({
  viewport: { width: 844, height: 390 }, deviceScaleFactor: scale, isMobile: true, hasTouch: true,
});
const page = await context.newPage();
const consoleLines = [];
page.on('console', (m) => consoleLines.push(m.text()));
page.on('pageerror', (e) => consoleLines.push('pageerror: ' + e.message));
const cdp = await context.newCDPSession(page);

const waitFor = (fn, arg, timeout = 30000) => page.waitForFunction(fn, arg, { timeout, polling: 50 });
const state = () => page.evaluate(() => window.duskglyph.state('Player'));
async function hudCentre(name, timeout = 15000) {
  await waitFor((n) => window.Module && window.Module.firstFrameMs && window.duskglyph.hudRect(n).found, name, timeout);
  const r = await page.evaluate((n) => window.duskglyph.hudRect(n), name);
  return { x: (r.x + r.w / 2) / scale, y: (r.y + r.h / 2) / scale };  // canvas pixels to CSS pixels
}
// Touches go through the DevTools protocol so that several fingers can be down at once.
const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
async function tap(p, id = 9) {
  await touch('touchStart', [{ x: p.x, y: p.y, id }]);
  await page.waitForTimeout(80);
  await touch('touchEnd', []);
}
async function firstFrame() {
  await waitFor(() => window.Module && window.Module.firstFrameMs, null, 60000);
  return page.evaluate(() => window.Module.firstFrameMs);
}

try {
  await page.goto(site);
  const firstMs = await firstFrame();
  check('the menu draws its first frame', firstMs > 0, `${firstMs.toFixed(0)} ms after page load`);
  const canvas = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  check('the canvas fills the screen at the device pixel ratio', canvas[0] === 844 * scale && canvas[1] === 390 * scale,
        `${canvas[0]}x${canvas[1]}`);
  const touchAction = await page.evaluate(() => getComputedStyle(document.getElementById('canvas')).touchAction);
  check('page scroll and zoom gestures are off on the canvas', touchAction === 'none', touchAction);

  await page.screenshot({ path: path.join(shots, 'menu.png') });
  // A page cannot close its tab: the menu has no Quit to freeze the game with.
  await hudCentre('NewGame');
  const quit = await page.evaluate(() => window.duskglyph.hudRect('Quit').found);
  check('the menu offers no Quit in a browser', !quit, quit ? 'Quit shown' : 'none');
  await tap(await hudCentre('NewGame'));
  await waitFor(() => { const s = window.duskglyph.state('Player'); return s.scene === '0' && s.found; }, null, 30000);
  check('New Game opens level 0', true);
  // The level opens on its title over the transition's cover, which takes the touches until the
  // title lifts it (keys go through meanwhile; fingers land on the cover).
  await waitFor(() => !window.duskglyph.hudRect('Transition/Cover').found, null, 40000);
  // Let the hero land and the level's opening settle before measuring.
  let before = await state();
  for (let i = 0; i < 40; ++i) {
    await page.waitForTimeout(100);
    const now = await state();
    if (Math.abs(now.y - before.y) < 0.001 && Math.abs(now.x - before.x) < 0.001 && i > 5) break;
    before = now;
  }
  const right = await hudCentre('Right');
  const jump = await hudCentre('Jump');
  await touch('touchStart', [{ x: right.x, y: right.y, id: 1 }]);
  await page.waitForTimeout(300);
  await touch('touchStart', [{ x: right.x, y: right.y, id: 1 }, { x: jump.x, y: jump.y, id: 2 }]);
  await page.waitForTimeout(80);
  const atJump = await state();
  // touchEnd lists the fingers that lift: the second one, which is Jump's click; the first stays.
  await touch('touchEnd', [{ x: jump.x, y: jump.y, id: 2 }]);
  let highest = before.y;
  for (let i = 0; i < 20; ++i) {
    await page.waitForTimeout(40);
    highest = Math.max(highest, (await state()).y);
  }
  await page.screenshot({ path: path.join(shots, 'level0-jump.png') });
  await page.waitForTimeout(400);
  const after = await state();
  await touch('touchEnd', []);
  check('one finger on the right arrow moves the hero right', atJump.x > before.x + 0.5,
        `x ${before.x.toFixed(2)} -> ${atJump.x.toFixed(2)}`);
  check('a second finger on Jump meanwhile lifts the hero off the ground', highest > before.y + 0.3,
        `y ${before.y.toFixed(2)}, highest ${highest.toFixed(2)}`);
  check('the first finger keeps running through the jump', after.x > atJump.x + 0.5,
        `x ${atJump.x.toFixed(2)} -> ${after.x.toFixed(2)}`);

  // A notch at each side (what the page measures from env(safe-area-inset-*), which a desktop
  // chromium reports as 0): the d-pad and Jump move inside it.
  const inset = 150;  // canvas pixels
  const width = canvas[0];
  await page.evaluate((i) => { window.Module.safeInset = [i, 0, i, 0]; }, inset);
  await page.waitForTimeout(300);
  const [left, jumpRect] = await page.evaluate(() => [window.duskglyph.hudRect('Left'), window.duskglyph.hudRect('Jump')]);
  check('the HUD keeps inside the safe area', left.x >= inset && jumpRect.x + jumpRect.w <= width - inset,
        `left arrow at ${left.x.toFixed(0)}, Jump ends at ${(jumpRect.x + jumpRect.w).toFixed(0)} of ${width}`);
  await page.evaluate(() => window.dispatchEvent(new Event('resize')));  // the page measures again

  // A hidden tab pauses the game and saves; showing it again resumes.
  const savedBefore = await page.evaluate(() => window.Module.savedAt || 0);
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  const hidden = await state();
  await waitFor((t) => (window.Module.savedAt || 0) > t, savedBefore, 5000).catch(() => {});
  const savedAfter = await page.evaluate(() => window.Module.savedAt || 0);
  check('leaving the tab pauses the game and saves to IndexedDB', hidden.paused && savedAfter > savedBefore,
        `paused ${hidden.paused}, saved ${savedAfter > savedBefore}`);
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { value: false, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });

  await page.setViewportSize({ width: 390, height: 844 });
  const rotate = await page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display);
  await page.screenshot({ path: path.join(shots, 'portrait.png') });
  await page.setViewportSize({ width: 844, height: 390 });
  check('portrait shows the rotate message', rotate === 'flex', rotate);

  await page.reload();
  await firstFrame();
  let offered = true;
  await hudCentre('Continue', 15000).catch(() => { offered = false; });
  await page.screenshot({ path: path.join(shots, 'menu-after-reload.png') });
  check('after a reload the menu offers Continue', offered);

  // The course replay, headless in the page: what a frame costs in the browser.
  if (process.env.REPLAY) {
    await page.goto(site + '?replay=' + process.env.REPLAY);
    await waitFor(() => window.Module && window.Module.exitCode !== undefined, null, 240000);
    const code = await page.evaluate(() => window.Module.exitCode);
    const stats = consoleLines.filter((l) => l.startsWith('frame-stats:')).pop() || '';
    fs.writeFileSync(path.join(shots, 'replay-frame-stats.txt'), stats + '\n');
    check('the level-0 replay holds its expected outcomes in the browser', code === 0, stats);
  }
} catch (e) {
  check('the browser run completes', false, String(e && e.stack || e));
} finally {
  fs.writeFileSync(path.join(shots, 'console.log'), consoleLines.join('\n') + '\n');
  await browser.close();
}
const failed = results.filter((r) => !r.ok).length;
console.log(`browser: ${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);

// The hint about missing hardware acceleration on happy-dom: shown once per browser profile
// when "Auto" falls back to the CPU for a software WebGL2, as a toast and a log line; the
// Modern line's button (a copy in the chat box) opens the Config menu at the renderer row,
// which flashes for 2400 ms; the Classic line says where that row is instead.
import assert from 'node:assert/strict';
import { before, beforeEach, test } from 'node:test';
import { installPage } from '../shell/dom-env.js';
import { FakeClock } from '../session/fake-clock.js';
import { MemoryStorage, sourceOf } from '../shell/storages.js';

let hint;
let ArenaLines;
let ArenaMenu;
let ChatBox;
let ChatSettingsStore;
let prefs;

before(async () => {
  installPage();
  hint = await import('../../../web/arena-screen/hardware-hint.js');
  ({ ArenaLines } = await import('../../../web/arena-screen/arena-lines.js'));
  ({ ArenaMenu } = await import('../../../web/arena-screen/arena-menu.js'));
  ({ ChatBox, ChatSettingsStore } = await import('../../../web/hud/index.js'));
  const { createPrefStore } = await import('../../../web/shell/pref-store.js');
  prefs = () => createPrefStore(sourceOf(new MemoryStorage({})));
});

beforeEach(() => {
  localStorage.clear();
  document.body.replaceChildren();
});

const SOFTWARE = { gpu: false, force: false, choice: 'auto', why: 'Auto -> CPU: software renderer (llvmpipe)', code: 'software' };
const HINT = 'Turn on hardware acceleration in your browser for smoother play.';

/** The arena's lines into a real chat box, the toasts kept. */
function arenaLines() {
  const box = new ChatBox({ cycleKey: 'Y', settings: new ChatSettingsStore(prefs()), prefs: prefs(), view: () => ({ width: 1280, height: 800 }) });
  document.body.append(box.element);
  const toasts = [];
  const logged = [];
  const lines = new ArenaLines({
    add: (category, line) => {
      logged.push(line.textContent);
      box.add(category, line);
    },
  }, { toast: (text) => toasts.push(text) });
  return { box, lines, toasts, logged };
}

test('which decisions hint, and only once per browser profile', () => {
  const cases = [
    [SOFTWARE, true],
    [{ ...SOFTWARE, choice: 'cpu', code: 'chosen' }, false],
    [{ ...SOFTWARE, code: 'no-webgl2' }, false],
    [{ ...SOFTWARE, code: 'server' }, false],
    [{ ...SOFTWARE, gpu: true, code: 'auto' }, false],
  ];
  for (const [decision, shows] of cases) {
    localStorage.clear();
    const { lines, toasts } = arenaLines();
    assert.equal(hint.hintHardwareAcceleration(decision, { lines, classic: false }), shows, decision.code);
    assert.deepEqual(toasts, shows ? [HINT] : []);
    assert.equal(localStorage.getItem('cv.hint.hwaccel'), shows ? '1' : null);
  }
  localStorage.clear();
  const first = arenaLines();
  assert.equal(hint.hintHardwareAcceleration(SOFTWARE, { lines: first.lines, classic: false }), true);
  const second = arenaLines();
  assert.equal(hint.hintHardwareAcceleration(SOFTWARE, { lines: second.lines, classic: false }), false, 'a second arena of the same profile');
  assert.deepEqual(second.toasts, []);
});

test('the Modern line\'s button opens the Config menu at the renderer row, which flashes for a moment', async () => {
  const { box, lines, logged } = arenaLines();
  const clock = new FakeClock();
  const menu = new ArenaMenu({ input: { releaseAll() {} }, leave() {}, view: { fit() {}, autoScale: { settleMode: 'lower' } }, session: { voiceOn: false, onVoice: () => () => {} }, audio: null }, clock);
  document.body.append(menu.element);
  box.lineAction(hint.RENDERER_ACTION, () => menu.showRendererRow());
  hint.hintHardwareAcceleration(SOFTWARE, { lines, classic: false });
  assert.deepEqual(logged, [`${HINT} Renderer setting`]);

  const button = box.element.querySelector('.chat-lines button.line-action');
  assert.equal(button.title, 'Open the Config menu at the Renderer setting');
  button.click();
  assert.equal(menu.isOpen(), true);
  assert.equal(menu.panel.hidden, false, 'the Config panel is open');
  assert.ok(menu.rendererRow.classList.contains('flash'));
  assert.equal(document.activeElement, menu.rendererRow.querySelector('select'));
  await clock.advance(2399);
  assert.ok(menu.rendererRow.classList.contains('flash'));
  await clock.advance(1);
  assert.equal(menu.rendererRow.classList.contains('flash'), false);

  button.click();
  assert.equal(menu.panel.hidden, false, 'a second click leaves the panel open');
  menu.dispose();
});

test('the Classic line says where the renderer row is, with no button', () => {
  const { box, lines, toasts, logged } = arenaLines();
  hint.hintHardwareAcceleration(SOFTWARE, { lines, classic: true });
  assert.deepEqual(toasts, [HINT]);
  assert.deepEqual(logged, [`${HINT} (Then the GPU renderer draws; Modern's Config menu has the Renderer setting.)`]);
  assert.equal(box.element.querySelector('.chat-lines button'), null);
});

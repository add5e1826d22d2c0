import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { InputRecovery, resumePromptLines, showResumePrompt } from '../../../web/input/index.js';
import { FakeClock } from '../session/fake-clock.js';
import { FakeDocument, FakeWindow, keyEvent } from './page-fakes.js';

function rig(held = []) {
  const clock = new FakeClock();
  const window = new FakeWindow(clock);
  const document = new FakeDocument();
  const canvas = { id: 'view' };
  const keys = new Set(held);
  const cleared = [];
  const released = [];
  const recovery = new InputRecovery({
    window,
    document,
    clear: (reason) => {
      cleared.push(reason);
      keys.clear();
    },
    release: (codes) => {
      released.push(codes);
      for (const code of codes) keys.delete(code);
    },
    held: () => keys,
    lockTarget: () => canvas,
  });
  const key = (type, code, more) => window.dispatchEvent(keyEvent(type, code, more));
  return { clock, window, document, canvas, keys, cleared, released, recovery, key };
}

describe('InputRecovery', () => {
  test('blur, hidden, pointer lock lost and fullscreen exit each clear once, with their reasons', () => {
    const { window, document, canvas, cleared, recovery } = rig(['KeyW']);
    window.dispatchEvent(new Event('blur'));
    document.change({ visibilityState: 'hidden' }, 'visibilitychange');
    document.change({ visibilityState: 'visible' }, 'visibilitychange');
    document.change({ pointerLockElement: canvas }, 'pointerlockchange');
    document.change({ pointerLockElement: null }, 'pointerlockchange');
    document.change({ pointerLockElement: null }, 'pointerlockchange');
    document.change({ pointerLockElement: { id: 'other' } }, 'pointerlockchange');
    document.change({ pointerLockElement: null }, 'pointerlockchange');
    document.change({ fullscreenElement: {} }, 'fullscreenchange');
    document.change({ fullscreenElement: null }, 'fullscreenchange');
    document.change({ fullscreenElement: null }, 'fullscreenchange');
    assert.deepEqual(cleared, ['blur', 'hidden', 'pointer-lock-lost', 'fullscreen-exit']);
    assert.deepEqual(recovery.log, cleared);
  });

  test('a state held at construction counts as the one before the first change', () => {
    const clock = new FakeClock();
    const document = new FakeDocument();
    const canvas = {};
    document.pointerLockElement = canvas;
    document.fullscreenElement = {};
    const cleared = [];
    new InputRecovery({
      window: new FakeWindow(clock), document, clear: (reason) => cleared.push(reason), release() {}, held: () => [], lockTarget: () => canvas,
    });
    document.change({ pointerLockElement: null }, 'pointerlockchange');
    document.change({ fullscreenElement: null }, 'fullscreenchange');
    assert.deepEqual(cleared, ['pointer-lock-lost', 'fullscreen-exit']);
  });

  test('400 milliseconds without focus clear once per loss', () => {
    const { clock, document, cleared, recovery } = rig(['KeyW']);
    const pollEvery = (ms, count) => {
      for (let i = 0; i < count; i++) {
        clock.time += ms;
        recovery.poll(clock.now());
      }
    };
    pollEvery(100, 3);
    document.focused = false;
    pollEvery(100, 4);
    assert.deepEqual(cleared, [], 'the loss is 300 milliseconds old');
    pollEvery(100, 1);
    assert.deepEqual(cleared, ['focus-lost']);
    pollEvery(100, 20);
    assert.deepEqual(cleared, ['focus-lost'], 'once per loss');
    document.focused = true;
    pollEvery(100, 1);
    document.focused = false;
    pollEvery(100, 4);
    assert.deepEqual(cleared, ['focus-lost']);
    pollEvery(100, 1);
    assert.deepEqual(cleared, ['focus-lost', 'focus-lost'], 'a second loss');
  });

  test('a document whose hasFocus throws counts as focused', () => {
    const { clock, document, cleared, recovery } = rig(['KeyW']);
    document.hasFocus = () => {
      throw new Error('detached');
    };
    for (let i = 0; i < 10; i++) {
      clock.time += 100;
      assert.doesNotThrow(() => recovery.poll(clock.now()));
    }
    assert.deepEqual(cleared, []);
  });

  test('two key events that report a held modifier up release it', () => {
    const { keys, released, key } = rig(['ShiftLeft', 'KeyW']);
    key('keydown', 'KeyA');
    assert.deepEqual(released, []);
    key('keyup', 'KeyA');
    assert.deepEqual(released, [['ShiftLeft']]);
    assert.deepEqual([...keys], ['KeyW']);
  });

  test('a report of the modifier down, or its own event, resets its strikes', () => {
    const { released, key } = rig(['ShiftRight', 'AltRight', 'MetaLeft', 'ControlLeft']);
    key('keydown', 'KeyA');
    key('keydown', 'KeyB', { down: ['Shift', 'AltGraph', 'OS', 'Control'] });
    key('keydown', 'KeyC');
    assert.deepEqual(released, [], 'one strike each after the reset');
    key('keydown', 'ShiftRight', { down: ['Shift', 'Control'] });
    assert.deepEqual(released, [['AltRight', 'MetaLeft']], 'released together; Shift and Control kept');
    key('keydown', 'KeyD', { down: ['Control'] });
    assert.deepEqual(released, [['AltRight', 'MetaLeft']], 'Shift struck once since its own event');
    key('keyup', 'KeyE', { down: ['Control'] });
    assert.deepEqual(released, [['AltRight', 'MetaLeft'], ['ShiftRight']]);
  });

  test('auto-repeats, events without getModifierState and codes that are not modifiers strike nothing', () => {
    const { released, key } = rig(['ShiftLeft', 'KeyQ']);
    for (let i = 0; i < 5; i++) key('keydown', 'KeyW', { repeat: true });
    for (let i = 0; i < 5; i++) key('keydown', 'KeyW', { down: null });
    assert.deepEqual(released, []);
  });

  test('a clear resets the strikes and the log keeps the last 20 reasons', () => {
    const { window, released, recovery, key, keys } = rig(['ShiftLeft']);
    key('keydown', 'KeyA');
    window.dispatchEvent(new Event('blur'));
    keys.add('ShiftLeft');
    key('keydown', 'KeyA');
    assert.deepEqual(released, []);
    for (let i = 0; i < 25; i++) window.dispatchEvent(new Event('blur'));
    assert.equal(recovery.log.length, 20);
  });

  test('dispose removes every listener', () => {
    const { window, document, canvas, cleared, recovery, key } = rig(['ShiftLeft']);
    recovery.dispose();
    assert.equal(window.listening, 0);
    window.dispatchEvent(new Event('blur'));
    document.change({ pointerLockElement: canvas }, 'pointerlockchange');
    document.change({ pointerLockElement: null, visibilityState: 'hidden' }, 'pointerlockchange');
    document.dispatchEvent(new Event('visibilitychange'));
    key('keydown', 'KeyA');
    key('keydown', 'KeyA');
    assert.deepEqual(cleared, []);
  });
});

describe('resume prompt', () => {
  const shown = { inArena: true, locked: false, everLocked: true, touch: false, typing: false, uncovered: true };
  test('shows only in the arena, unlocked after a lock, without touch or typing, uncovered', () => {
    assert.equal(showResumePrompt(shown), true);
    for (const [fact, value] of [['inArena', false], ['locked', true], ['everLocked', false], ['touch', true], ['typing', true], ['uncovered', false]]) {
      assert.equal(showResumePrompt({ ...shown, [fact]: value }), false, fact);
    }
  });

  const lines = [
    [{ escLocked: false, failed: false, fullscreenLost: false }, ['Click to resume']],
    [{ escLocked: false, failed: true, fullscreenLost: false }, ['Click again to resume']],
    [{ escLocked: true, failed: false, fullscreenLost: false }, ['Click to resume', 'Press and hold Esc to leave fullscreen']],
    [{ escLocked: true, failed: true, fullscreenLost: false }, ['Click again to resume', 'Press and hold Esc to leave fullscreen']],
    [{ escLocked: false, failed: false, fullscreenLost: true }, ['Click to resume in fullscreen', 'Or click the view to stay windowed']],
    [{ escLocked: false, failed: true, fullscreenLost: true }, ['Click again to resume', 'Or click the view to stay windowed']],
    [{ escLocked: true, failed: false, fullscreenLost: true }, ['Click to resume', 'Press and hold Esc to leave fullscreen']],
    [{ escLocked: true, failed: true, fullscreenLost: true }, ['Click again to resume', 'Press and hold Esc to leave fullscreen']],
  ];
  for (const [facts, expected] of lines) {
    test(`lines for ${JSON.stringify(facts)}`, () => assert.deepEqual(resumePromptLines(facts), expected));
  }
});

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { KeyboardLock, bindKey, keyboardLockCodes, presetDefaults } from '../../../web/input/index.js';
import { FakeClock, settle } from '../session/fake-clock.js';
import { FakeDocument, FakeWindow } from './page-fakes.js';

const ALWAYS = ['KeyW', 'KeyT', 'KeyN', 'KeyQ', 'KeyR', 'Tab', 'Digit1', 'Digit2', 'Digit3', 'Digit4', 'Digit5', 'Digit6', 'Digit7', 'Digit8', 'Digit9'];

describe('keyboardLockCodes', () => {
  test('locks the shortcut keys and every bound keyboard code, never mouse buttons, Esc, F11 or system keys', () => {
    const codes = keyboardLockCodes(presetDefaults('standard'));
    assert.deepEqual(codes.slice(0, ALWAYS.length), ALWAYS);
    assert.deepEqual(codes.slice(ALWAYS.length), [
      'ArrowUp', 'KeyS', 'ArrowDown', 'KeyA', 'KeyD', 'ArrowLeft', 'ArrowRight', 'KeyY', 'ShiftLeft', 'ShiftRight',
      'Space', 'KeyC', 'KeyF', 'KeyG', 'KeyE', 'KeyB', 'Enter', 'NumpadEnter', 'Backquote', 'KeyP', 'KeyI', 'Digit0',
      'Minus', 'Equal', 'BracketLeft', 'BracketRight',
    ]);
    const odd = { ...presetDefaults('standard'), jump: ['MetaLeft', 'F11'], use: ['OSRight', 'Escape'], cast: ['Mouse0', 'Mouse3'], torch: [7] };
    const locked = keyboardLockCodes(odd);
    for (const code of ['MetaLeft', 'F11', 'OSRight', 'Escape', 'Mouse0', 'Mouse3', 7, 'KeyT']) {
      assert.equal(locked.filter((c) => c === code).length, code === 'KeyT' ? 1 : 0, String(code));
    }
  });
});

function rig({ keyboard } = {}) {
  const clock = new FakeClock();
  const window = new FakeWindow(clock);
  const document = new FakeDocument();
  const calls = [];
  const fake = keyboard ?? {
    lock: (codes) => {
      calls.push(['lock', codes.length]);
      return Promise.resolve();
    },
    unlock: () => calls.push(['unlock']),
  };
  let bindings = presetDefaults('standard');
  const listeners = new Set();
  const state = { playing: true };
  const lock = new KeyboardLock({
    window,
    document,
    keyboard: fake,
    bindings: () => bindings,
    playing: () => state.playing,
    onBindingsChange: (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  });
  const rebind = (next) => {
    bindings = next;
    for (const listener of listeners) listener();
  };
  return { clock, window, document, calls, lock, state, rebind, listeners, bindings: () => bindings };
}

describe('KeyboardLock', () => {
  test('locks in fullscreen during a match and unlocks outside', async () => {
    const { clock, document, calls, state } = rig();
    await clock.advance(1000);
    assert.deepEqual(calls, [], 'not in fullscreen');
    document.change({ fullscreenElement: {} }, 'fullscreenchange');
    assert.deepEqual(calls, [['lock', 41]]);
    await clock.advance(2000);
    assert.deepEqual(calls, [['lock', 41]], 'refreshed, nothing changed');
    state.playing = false;
    await clock.advance(500);
    assert.deepEqual(calls, [['lock', 41], ['unlock']]);
    state.playing = true;
    await clock.advance(500);
    document.change({ fullscreenElement: null }, 'fullscreenchange');
    assert.deepEqual(calls, [['lock', 41], ['unlock'], ['lock', 41], ['unlock']]);
  });

  test('locks again when the bindings change, and the page can refresh it at once', () => {
    const { document, calls, lock, rebind, bindings, state } = rig();
    document.change({ fullscreenElement: {} }, 'fullscreenchange');
    rebind(bindKey(bindings(), 'jump', 1, 'KeyJ').bindings);
    assert.deepEqual(calls, [['lock', 41], ['lock', 42]]);
    state.playing = false;
    lock.refresh();
    assert.deepEqual(calls.at(-1), ['unlock']);
  });

  test('a refused lock is tried again at the next refresh, without a rejection left over', async () => {
    const rejections = [];
    const onRejection = (reason) => rejections.push(reason);
    process.on('unhandledRejection', onRejection);
    try {
      let attempts = 0;
      const keyboard = {
        lock: () => {
          attempts += 1;
          if (attempts === 1) return Promise.reject(new DOMException('not now', 'InvalidStateError'));
          if (attempts === 2) throw new Error('gone');
          return Promise.resolve();
        },
        unlock: () => {
          throw new Error('also gone');
        },
      };
      const { clock, document, lock, state } = rig({ keyboard });
      document.change({ fullscreenElement: {} }, 'fullscreenchange');
      await clock.advance(500);
      await clock.advance(500);
      await clock.advance(2000);
      assert.equal(attempts, 3);
      state.playing = false;
      assert.doesNotThrow(() => lock.refresh());
      await settle();
      assert.deepEqual(rejections, []);
    } finally {
      process.off('unhandledRejection', onRejection);
    }
  });

  test('a browser without keyboard lock gets no timer and no listener', () => {
    for (const keyboard of [undefined, {}, { lock: () => Promise.resolve() }]) {
      const clock = new FakeClock();
      const window = new FakeWindow(clock);
      const document = new FakeDocument();
      let subscribed = false;
      const lock = new KeyboardLock({ window, document, keyboard, bindings: () => ({}), playing: () => true, onBindingsChange: () => { subscribed = true; return () => {}; } });
      document.change({ fullscreenElement: {} }, 'fullscreenchange');
      lock.refresh();
      lock.dispose();
      assert.equal(clock.timers.size, 0);
      assert.equal(subscribed, false);
    }
  });

  test('dispose stops the timer, the listeners and unlocks', async () => {
    const { clock, document, calls, lock, listeners } = rig();
    document.change({ fullscreenElement: {} }, 'fullscreenchange');
    lock.dispose();
    assert.deepEqual(calls, [['lock', 41], ['unlock']]);
    assert.equal(clock.timers.size, 0);
    assert.equal(listeners.size, 0);
    document.change({ fullscreenElement: null }, 'fullscreenchange');
    document.change({ fullscreenElement: {} }, 'fullscreenchange');
    await clock.advance(1000);
    assert.equal(calls.length, 2);
  });
});

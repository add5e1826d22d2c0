import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  INTERFACE_MODES,
  InterfaceModes,
  firstRunDecision,
  lookFor,
  storedAltMode,
  storedMode,
  toggleTarget,
} from '../../../web/shell/interface-modes.js';
import { MemoryStorage, sourceOf } from './storages.js';

describe('mode tables', () => {
  test('each mode has its looks for the menus and the arena', () => {
    const looks = Object.fromEntries(INTERFACE_MODES.map(({ mode }) => [mode, [lookFor(mode, 'menu'), lookFor(mode, 'arena')]]));
    assert.deepEqual(looks, {
      modern: ['modern', 'modern'],
      classic: ['classic', 'classic'],
      'classic-wide': ['classic', 'classic'],
      hybrid: ['classic', 'modern'],
    });
  });

  test('stored texts that are not a mode read as Modern, and as Classic for the alt mode', () => {
    const cases = [
      [null, 'modern', 'classic'],
      ['', 'modern', 'classic'],
      ['modern', 'modern', 'classic'],
      ['classic', 'classic', 'classic'],
      ['classic-wide', 'classic-wide', 'classic-wide'],
      ['hybrid', 'hybrid', 'hybrid'],
      ['retro', 'modern', 'classic'],
      ['HYBRID', 'modern', 'classic'],
    ];
    for (const [text, mode, alt] of cases) {
      assert.equal(storedMode(text), mode, String(text));
      assert.equal(storedAltMode(text), alt, String(text));
    }
  });

  test('F10 targets', () => {
    const cases = [
      ['modern', 'classic', 'classic'],
      ['modern', 'hybrid', 'hybrid'],
      ['modern', 'classic-wide', 'classic-wide'],
      ['modern', 'modern', 'classic'],
      ['classic', 'hybrid', 'modern'],
      ['classic-wide', 'classic', 'modern'],
      ['hybrid', 'classic', 'modern'],
    ];
    for (const [mode, alt, target] of cases) assert.equal(toggleTarget(mode, alt), target, `${mode} with ${alt}`);
  });

  test('first-run decisions', () => {
    const cases = [
      [{ stored: null, returning: false, touch: false, automated: false }, 'hybrid'],
      [{ stored: null, returning: false, touch: true, automated: false }, 'modern'],
      [{ stored: null, returning: true, touch: false, automated: false }, 'modern'],
      [{ stored: 'retro', returning: false, touch: false, automated: false }, 'hybrid'],
      [{ stored: 'classic', returning: false, touch: false, automated: false }, null],
      [{ stored: 'modern', returning: true, touch: true, automated: false }, null],
      [{ stored: null, returning: false, touch: false, automated: true }, null],
    ];
    for (const [facts, decision] of cases) assert.equal(firstRunDecision(facts), decision, JSON.stringify(facts));
  });
});

describe('choosing a mode', () => {
  test('stores the mode and the alt mode, tells the listeners once per change', () => {
    const storage = new MemoryStorage({ 'cv.ui': 'classic-wide' });
    const modes = new InterfaceModes(sourceOf(storage));
    const heard = [];
    const stop = modes.subscribe((mode) => heard.push(mode));

    modes.set(toggleTarget(modes.mode(), modes.altMode()));
    assert.equal(modes.mode(), 'modern');
    assert.deepEqual(storage.entries(), { 'cv.ui': 'modern', 'cv.ui.alt': 'classic-wide' });

    modes.set(toggleTarget(modes.mode(), modes.altMode()));
    assert.equal(modes.mode(), 'classic-wide');
    modes.set('classic-wide');
    stop();
    modes.set('hybrid');
    assert.deepEqual(heard, ['modern', 'classic-wide']);
    assert.deepEqual(storage.entries(), { 'cv.ui': 'hybrid', 'cv.ui.alt': 'hybrid' });
  });

  test('the mode is read once and kept; an unknown stored value stays until a choice', () => {
    const storage = new MemoryStorage({ 'cv.ui': 'retro' });
    const modes = new InterfaceModes(sourceOf(storage));
    assert.equal(modes.mode(), 'modern');
    storage.setItem('cv.ui', 'classic');
    assert.equal(modes.mode(), 'modern');
    assert.throws(() => modes.set('retro'), TypeError);
  });
});

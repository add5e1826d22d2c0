import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  ACTIONS,
  FIXED_KEYS,
  PRESETS,
  actionKeys,
  bindKey,
  conflicts,
  createInputSettings,
  keyName,
  presetDefaults,
  readStoredBindings,
  storedBindingsText,
  unbindKey,
} from '../../../web/input/index.js';
import { fullPrefs, memoryPrefs, throwingPrefs } from './prefs.js';

const standard = () => presetDefaults('standard');
const classic = () => presetDefaults('classic');
/** @param {Record<string, string[]>} changes */
const standardWith = (changes) => ({ ...standard(), ...changes });

describe('action table', () => {
  test('holds every action once, the spell slots last with their keys and names', () => {
    const ids = ACTIONS.map((action) => action.id);
    assert.equal(new Set(ids).size, ids.length);
    assert.equal(ids.length, 24 + 14);
    const slots = ACTIONS.filter((action) => action.group === 'Spells');
    assert.deepEqual(slots.map((slot) => slot.standard[0]), [
      'Digit1', 'Digit2', 'Digit3', 'Digit4', 'Digit5', 'Digit6', 'Digit7', 'Digit8', 'Digit9', 'Digit0',
      'Minus', 'Equal', 'BracketLeft', 'BracketRight',
    ]);
    assert.deepEqual(slots.map((slot) => slot.classic), slots.map((slot) => slot.standard));
    assert.equal(slots[0].label, 'Spell slot 1');
    assert.equal(slots[11].label, 'Spell slot 12');
    assert.equal(slots[12].label, 'Spell slot 13 (Memory)');
    assert.equal(slots[13].label, 'Spell slot 14 (Memory)');
  });

  test('no preset binds a code twice or binds a fixed key', () => {
    for (const preset of ['standard', 'classic']) {
      assert.deepEqual(conflicts(presetDefaults(preset)), [], preset);
    }
  });

  test('presets and fixed keys carry their texts', () => {
    assert.deepEqual(PRESETS.map((preset) => [preset.id, preset.label]), [['standard', 'Standard (WASD)'], ['classic', 'Classic']]);
    assert.equal(PRESETS[1].notes.chat, 'on \' and / (Enter casts)');
    assert.deepEqual(FIXED_KEYS.map((key) => key.code), ['Escape', 'F1', 'F10', 'KeyK', 'KeyH', 'KeyL', 'KeyM', 'KeyV', 'KeyR']);
  });
});

describe('bindKey', () => {
  const cases = [
    {
      name: 'KeyE to jump takes it from use, which is left without a key',
      args: [standard(), 'jump', 0, 'KeyE'],
      ok: true, takenFrom: 'use', changes: { jump: ['KeyE'], use: [] },
    },
    {
      name: 'a second key goes after the first',
      args: [standard(), 'jump', 1, 'KeyJ'],
      ok: true, takenFrom: null, changes: { jump: ['Space', 'KeyJ'] },
    },
    {
      name: 'position 1 replaces the second key',
      args: [standard(), 'forward', 1, 'KeyO'],
      ok: true, takenFrom: null, changes: { forward: ['KeyW', 'KeyO'] },
    },
    {
      name: 'a position beyond 1 appends, keeping the first two',
      args: [standard(), 'cast', 5, 'KeyU'],
      ok: true, takenFrom: null, changes: {},
    },
    {
      name: 'the same code again at position 0 replaces the first key with it',
      args: [standard(), 'forward', 0, 'ArrowUp'],
      ok: true, takenFrom: null, changes: { forward: ['ArrowUp'] },
    },
    {
      name: 'a mouse button moves from cast to use',
      args: [standard(), 'use', 1, 'Mouse0'],
      ok: true, takenFrom: 'cast', changes: { cast: ['KeyF'], use: ['KeyE', 'Mouse0'] },
    },
    {
      name: 'the last action a code is taken from is reported',
      args: [standardWith({ bias: ['KeyQ'], torch: ['KeyQ'] }), 'chat', 0, 'KeyQ'],
      ok: true, takenFrom: 'torch', changes: { bias: [], torch: [], chat: ['KeyQ', 'NumpadEnter'] },
    },
    { name: 'Escape is fixed', args: [standard(), 'jump', 0, 'Escape'], ok: false, reason: 'Escape is fixed (close menus).' },
    { name: 'K is fixed', args: [standard(), 'jump', 0, 'KeyK'], ok: false, reason: 'K is fixed (character).' },
    { name: 'F10 is fixed', args: [standard(), 'jump', 0, 'F10'], ok: false, reason: 'F10 is fixed (Modern / Classic (or Hybrid)).' },
    { name: 'a sixth mouse button', args: [standard(), 'cast', 0, 'Mouse5'], ok: false, reason: 'That mouse button cannot be bound.' },
    { name: 'Unidentified', args: [standard(), 'cast', 0, 'Unidentified'], ok: false, reason: 'That key cannot be bound.' },
    { name: 'an empty code', args: [standard(), 'cast', 0, ''], ok: false, reason: 'That key cannot be bound.' },
    { name: 'a code with other characters', args: [standard(), 'cast', 0, 'Key-W'], ok: false, reason: 'That key cannot be bound.' },
    { name: 'not a text', args: [standard(), 'cast', 0, 42], ok: false, reason: 'That key cannot be bound.' },
  ];
  for (const { name, args, ok, takenFrom, changes, reason } of cases) {
    test(name, () => {
      const before = structuredClone(args[0]);
      const result = bindKey(...args);
      assert.deepEqual(args[0], before, 'the given bindings are left alone');
      if (!ok) {
        assert.deepEqual(result, { ok: false, reason });
        return;
      }
      assert.equal(result.ok, true);
      assert.equal(result.takenFrom, takenFrom);
      assert.deepEqual(result.bindings, { ...before, ...changes });
    });
  }

  test('an unknown action is a caller fault', () => {
    assert.throws(() => bindKey(standard(), 'fly', 0, 'KeyJ'), TypeError);
    assert.throws(() => unbindKey(standard(), 'toString', 0), TypeError);
  });
});

describe('unbindKey and conflicts', () => {
  test('takes off the key at a position only', () => {
    assert.deepEqual(unbindKey(standard(), 'forward', 0).forward, ['ArrowUp']);
    assert.deepEqual(unbindKey(standard(), 'forward', 1).forward, ['KeyW']);
    assert.deepEqual(unbindKey(standard(), 'jump', 1).jump, ['Space']);
    assert.deepEqual(unbindKey(standard(), 'forward', 2), standard());
  });

  test('lists codes on several actions or on fixed keys, each with its actions', () => {
    const bindings = standardWith({ jump: ['Space', 'KeyW'], use: ['KeyW'], torch: ['KeyK'] });
    assert.deepEqual(conflicts(bindings), [
      { code: 'KeyW', actions: ['forward', 'jump', 'use'] },
      { code: 'KeyK', actions: ['torch'] },
    ]);
  });
});

describe('keyName and actionKeys', () => {
  const names = [
    ['Space', 'Space'], ['Enter', 'Enter'], ['NumpadEnter', 'Num Enter'], ['Tab', 'Tab'], ['Backspace', 'Backspace'],
    ['Minus', '-'], ['Equal', '='], ['BracketLeft', '['], ['BracketRight', ']'], ['Semicolon', ';'], ['Quote', '\''],
    ['Backquote', '`'], ['Backslash', '\\'], ['Comma', ','], ['Period', '.'], ['Slash', '/'],
    ['ShiftLeft', 'Shift'], ['ShiftRight', 'Right Shift'], ['ControlLeft', 'Ctrl'], ['ControlRight', 'Right Ctrl'],
    ['AltLeft', 'Alt'], ['AltRight', 'Right Alt'], ['ArrowUp', '↑'], ['ArrowDown', '↓'], ['ArrowLeft', '←'],
    ['ArrowRight', '→'], ['CapsLock', 'Caps Lock'], ['Insert', 'Ins'], ['Delete', 'Del'], ['Home', 'Home'], ['End', 'End'],
    ['PageUp', 'PgUp'], ['PageDown', 'PgDn'], ['MetaLeft', 'Meta'], ['MetaRight', 'Right Meta'], ['ContextMenu', 'Menu'],
    ['NumpadAdd', 'Num +'], ['NumpadSubtract', 'Num -'], ['NumpadMultiply', 'Num *'], ['NumpadDivide', 'Num /'],
    ['NumpadDecimal', 'Num .'],
    ['Mouse0', 'Left click'], ['Mouse1', 'Middle click'], ['Mouse2', 'Right click'], ['Mouse3', 'Mouse back'],
    ['Mouse4', 'Mouse forward'],
    ['KeyW', 'W'], ['KeyZ', 'Z'], ['Digit0', '0'], ['Digit7', '7'], ['Numpad0', 'Num 0'], ['Numpad9', 'Num 9'],
    ['F11', 'F11'], ['Escape', 'Escape'], ['IntlBackslash', 'IntlBackslash'], ['KeyWW', 'KeyWW'], ['Mouse5', 'Mouse5'],
  ];
  for (const [code, name] of names) {
    test(`${code} reads "${name}"`, () => assert.equal(keyName(code), name));
  }

  test('an action reads its keys joined, or "-" without one', () => {
    assert.equal(actionKeys(standard(), 'forward'), 'W / ↑');
    assert.equal(actionKeys(standard(), 'cast'), 'Left click / F');
    assert.equal(actionKeys(classic(), 'chat'), '\' / /');
    assert.equal(actionKeys(standard(), 'lookUp'), '-');
    assert.equal(actionKeys(standard(), 'constructor'), '-');
  });
});

describe('stored form', () => {
  const reads = [
    { name: 'nothing stored', text: null, preset: 'standard', bindings: standard() },
    { name: 'an empty text', text: '', preset: 'standard', bindings: standard() },
    { name: 'not JSON', text: '{"v":2,', preset: 'standard', bindings: standard() },
    { name: 'an array', text: '[["jump","KeyJ"]]', preset: 'standard', bindings: standard() },
    { name: 'a number', text: '2', preset: 'standard', bindings: standard() },
    { name: 'the Classic preset unchanged', text: '{"v":2,"p":"classic"}', preset: 'classic', bindings: classic() },
    { name: 'an unknown preset', text: '{"v":2,"p":"azerty","jump":["KeyJ"]}', preset: 'standard', bindings: standardWith({ jump: ['KeyJ'] }) },
    {
      name: 'a changed action over the preset, its displaced default dropped',
      text: '{"v":2,"p":"classic","jump":["KeyW"]}',
      preset: 'classic', bindings: { ...classic(), jump: ['KeyW'], strafeRight: [] },
    },
    {
      name: 'an action left without keys',
      text: '{"v":2,"use":[]}', preset: 'standard', bindings: standardWith({ use: [] }),
    },
    {
      name: 'codes that cannot be bound, repeats and non-texts are dropped, two kept',
      text: JSON.stringify({ v: 2, jump: ['Mouse9', 'Unidentified', '', 7, null, { code: 'KeyJ' }, 'KeyK', 'Key J', 'KeyJ', 'KeyJ', 'Mouse3', 'KeyU'] }),
      preset: 'standard', bindings: standardWith({ jump: ['KeyJ', 'Mouse3'] }),
    },
    {
      name: 'a list of thousands of codes keeps its first two',
      text: JSON.stringify({ v: 2, torch: Array.from({ length: 5000 }, (_, i) => `Key${String.fromCharCode(65 + (i % 26))}${i}`) }),
      preset: 'standard', bindings: standardWith({ torch: ['KeyA0', 'KeyB1'] }),
    },
    {
      name: 'members that are not lists are ignored',
      text: '{"v":2,"jump":"KeyJ","use":{"0":"KeyJ"}}', preset: 'standard', bindings: standard(),
    },
    {
      name: 'an older form without "v" puts the left button first on cast',
      text: '{"cast":["KeyF"]}', preset: 'standard', bindings: standardWith({ cast: ['Mouse0', 'KeyF'] }),
    },
    {
      name: 'an older form drops mouse buttons from every other action',
      text: '{"v":1,"forward":["Mouse2","KeyW"],"use":["Mouse3"],"cast":["KeyQ","Mouse0","Mouse1"]}',
      preset: 'standard', bindings: standardWith({ forward: ['KeyW'], use: [], cast: ['Mouse0', 'KeyQ'], strafeLeft: ['KeyA'] }),
    },
    {
      name: 'a code on two stored actions stays with the first in action order',
      text: '{"v":2,"strafeRight":["KeyW"],"forward":["KeyW"]}',
      preset: 'standard', bindings: standardWith({ forward: ['KeyW'], strafeRight: [] }),
    },
    {
      name: 'a stored action wins a code over a default one',
      text: '{"v":2,"strafeRight":["KeyW"]}',
      preset: 'standard', bindings: standardWith({ forward: ['ArrowUp'], strafeRight: ['KeyW'] }),
    },
    {
      name: 'one code on five actions stays with the stored one first in action order',
      text: '{"v":2,"torch":["KeyQ"],"bias":["KeyQ"],"use":["KeyQ"],"chat":["KeyQ"],"roster":["KeyQ"]}',
      preset: 'standard', bindings: standardWith({ use: ['KeyQ'], bias: [], torch: [], chat: [], roster: [] }),
    },
  ];
  for (const { name, text, preset, bindings } of reads) {
    test(`reads ${name}`, () => assert.deepEqual(readStoredBindings(text), { preset, bindings }));
  }

  test('the Standard preset without changes stores nothing', () => {
    assert.equal(storedBindingsText(standard(), 'standard'), null);
  });

  test('stores the differences from the preset, the version and a preset other than Standard', () => {
    assert.equal(storedBindingsText(classic(), 'classic'), '{"v":2,"p":"classic"}');
    assert.equal(storedBindingsText(standardWith({ use: [], jump: ['KeyE'] }), 'standard'), '{"jump":["KeyE"],"use":[],"v":2}');
    assert.equal(storedBindingsText(standardWith({ forward: ['ArrowUp', 'KeyW'] }), 'standard'), '{"forward":["ArrowUp","KeyW"],"v":2}', 'order matters');
    assert.equal(storedBindingsText({ ...classic(), cast: ['Mouse0', 'KeyF'] }, 'classic'), '{"cast":["Mouse0","KeyF"],"v":2,"p":"classic"}');
  });

  test('what is stored reads back the same', () => {
    let bindings = classic();
    for (const [action, code] of [['jump', 'Space'], ['use', 'KeyA'], ['cast', 'Mouse4'], ['chat', 'Enter'], ['slot13', 'KeyJ']]) {
      bindings = bindKey(bindings, action, 0, code).bindings;
    }
    assert.deepEqual(readStoredBindings(storedBindingsText(bindings, 'classic')), { preset: 'classic', bindings });
  });

  test('an unknown preset is a caller fault', () => {
    assert.throws(() => storedBindingsText(standard(), 'azerty'), TypeError);
  });
});

describe('current bindings', () => {
  test('are read once from "cv.keys", saved as differences and told to the listeners', () => {
    const { storage, prefs } = memoryPrefs({ 'cv.keys': '{"v":2,"jump":["KeyJ"]}' });
    const input = createInputSettings(prefs);
    assert.deepEqual(input.bindings().jump, ['KeyJ']);
    storage.setItem('cv.keys', '{"v":2,"jump":["KeyU"]}');
    assert.deepEqual(input.bindings().jump, ['KeyJ'], 'kept after the first read');

    const heard = [];
    const stop = input.onBindingsChange((bindings, preset) => heard.push([bindings.use, preset]));
    const { bindings } = bindKey(input.bindings(), 'jump', 0, 'KeyE');
    input.saveBindings(bindings);
    assert.equal(storage.getItem('cv.keys'), '{"jump":["KeyE"],"use":[],"v":2}');
    assert.deepEqual(heard, [[[], 'standard']]);
    assert.ok(Object.isFrozen(input.bindings()) && Object.isFrozen(input.bindings().jump));

    input.resetBindings();
    assert.equal(storage.getItem('cv.keys'), null);
    stop();
    input.resetBindings();
    assert.equal(heard.length, 2);
  });

  test('a stored form that is not JSON gives the Standard keys', () => {
    const input = createInputSettings(memoryPrefs({ 'cv.keys': 'W,A,S,D' }).prefs);
    assert.equal(input.keyPreset(), 'standard');
    assert.deepEqual(input.bindings(), standard());
  });

  test('a storage that throws gives the defaults and keeps changes for the page', () => {
    for (const prefs of [throwingPrefs(), fullPrefs()]) {
      const input = createInputSettings(prefs);
      assert.deepEqual(input.bindings(), standard());
      input.choosePreset('classic');
      input.saveLookSettings({ rate: 90 });
      assert.equal(input.keyPreset(), 'classic');
      assert.deepEqual(input.bindings(), classic());
      assert.deepEqual(input.lookSettings(), { rate: 90, step: 2, pitchLock: true });
    }
  });
});

describe('choosePreset', () => {
  test('a change of preset brings back its pitch lock and look step', () => {
    const { storage, prefs } = memoryPrefs({ 'cv.keys.lookStep': '5', 'cv.keys.lookRate': '90' });
    const input = createInputSettings(prefs);
    assert.deepEqual(input.lookSettings(), { rate: 90, step: 5, pitchLock: false });

    input.choosePreset('classic');
    assert.equal(input.keyPreset(), 'classic');
    assert.deepEqual(input.bindings(), classic());
    assert.deepEqual(input.lookSettings(), { rate: 90, step: 2, pitchLock: true });
    assert.equal(storage.getItem('cv.keys'), '{"v":2,"p":"classic"}');
    assert.equal(storage.getItem('cv.keys.pitchLock'), null, 'the preset default is not stored');

    input.choosePreset('standard');
    assert.deepEqual(input.lookSettings(), { rate: 90, step: 3, pitchLock: false });
    assert.equal(storage.getItem('cv.keys'), null);
  });

  test('the same preset again sets its keys and leaves the look settings alone', () => {
    const { storage, prefs } = memoryPrefs({ 'cv.keys': '{"v":2,"p":"classic","jump":["KeyJ"]}' });
    const input = createInputSettings(prefs);
    input.saveLookSettings({ step: 5, pitchLock: false });
    assert.equal(storage.getItem('cv.keys.pitchLock'), '0');
    input.choosePreset('classic');
    assert.deepEqual(input.bindings(), classic());
    assert.deepEqual(input.lookSettings(), { rate: 60, step: 5, pitchLock: false });
    assert.equal(storage.getItem('cv.keys.pitchLock'), '0');
  });

  test('an unknown preset is refused', () => {
    const input = createInputSettings(memoryPrefs().prefs);
    assert.throws(() => input.choosePreset('azerty'), TypeError);
    assert.throws(() => input.saveBindings(standard(), 'azerty'), TypeError);
  });
});

describe('look settings', () => {
  const reads = [
    [{}, { rate: 60, step: 3, pitchLock: false }],
    [{ 'cv.keys.lookRate': '200', 'cv.keys.lookStep': '4', 'cv.keys.pitchLock': '1' }, { rate: 120, step: 3, pitchLock: true }],
    [{ 'cv.keys.lookRate': '7', 'cv.keys.lookStep': '-5' }, { rate: 15, step: 0, pitchLock: false }],
    [{ 'cv.keys.lookRate': '44.6', 'cv.keys.lookStep': '1.4' }, { rate: 45, step: 1, pitchLock: false }],
    [{ 'cv.keys.lookRate': 'fast', 'cv.keys.lookStep': '', 'cv.keys.pitchLock': 'yes' }, { rate: 60, step: 3, pitchLock: false }],
    [{ 'cv.keys': '{"v":2,"p":"classic"}', 'cv.keys.lookStep': 'abc' }, { rate: 60, step: 2, pitchLock: true }],
    [{ 'cv.keys': '{"v":2,"p":"classic"}', 'cv.keys.pitchLock': '0' }, { rate: 60, step: 2, pitchLock: false }],
  ];
  for (const [entries, settings] of reads) {
    test(`read from ${JSON.stringify(entries)}`, () => {
      assert.deepEqual(createInputSettings(memoryPrefs(entries).prefs).lookSettings(), settings);
    });
  }

  test('saving rounds and clamps, and removes the rate and lock at their defaults', () => {
    const { storage, prefs } = memoryPrefs();
    const input = createInputSettings(prefs);
    assert.deepEqual(input.saveLookSettings({ rate: 33.4, step: 4.5, pitchLock: true }), { rate: 33, step: 5, pitchLock: true });
    assert.deepEqual(storage.entries(), { 'cv.keys.lookRate': '33', 'cv.keys.lookStep': '5', 'cv.keys.pitchLock': '1' });
    input.saveLookSettings({ rate: 60, pitchLock: false, step: 0 });
    assert.deepEqual(storage.entries(), { 'cv.keys.lookStep': '0' });
  });
});

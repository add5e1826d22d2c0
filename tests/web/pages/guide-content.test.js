// The guide's data: bold runs, the controls built from the bindings, the arena types.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { presetDefaults } from '../../../web/input/actions.js';
import { boldRuns } from '../../../web/pages/bold-runs.js';
import { UNBOUND, controlsBlocks, spellRows } from '../../../web/pages/guide-controls.js';
import { GUIDE_SECTIONS, guideSections } from '../../../web/pages/guide-content.js';

describe('bold runs', () => {
  const cases = [
    ['a middle word', 'Hold **Shift** to run', [['Hold ', false], ['Shift', true], [' to run', false]]],
    ['a single asterisk', 'Stars * stay', [['Stars * stay', false]]],
    ['an unclosed run', 'Open **bold never ends', [['Open **bold never ends', false]]],
    ['a run holding an asterisk', '**a*b** c', [['**a*b** c', false]]],
    ['two runs and a whole text', '**One** and **two**', [['One', true], [' and ', false], ['two', true]]],
    ['empty asterisks', 'x **** y', [['x **** y', false]]],
    ['no text', '', []],
  ];
  for (const [name, text, runs] of cases) {
    test(name, () => {
      assert.deepEqual(boldRuns(text), runs.map(([part, bold]) => ({ text: part, bold })));
    });
  }
});

/** The rows of the table that follows the paragraph "**<title>**". */
function tableAfter(blocks, title) {
  const at = blocks.findIndex((block) => block.p === `**${title}**`);
  assert.notEqual(at, -1, `no table "${title}"`);
  return blocks[at + 1];
}

const rowFor = (table, does) => table.table.find(([, what]) => what === does);

describe('the controls section', () => {
  const standard = presetDefaults('standard');

  test('the tables name the bound keys, grouped, under the heads Key and Does', () => {
    const blocks = controlsBlocks({ bindings: standard, preset: 'standard', gamepadRows: [] });
    for (const title of ['Moving', 'Acting', 'Spells', 'Other keys']) assert.deepEqual(tableAfter(blocks, title).head, ['Key', 'Does']);
    assert.deepEqual(rowFor(tableAfter(blocks, 'Moving'), 'Move forward'), ['W / ↑', 'Move forward']);
    assert.deepEqual(rowFor(tableAfter(blocks, 'Acting'), 'Cast the readied spell'), ['Left click / F', 'Cast the readied spell']);
    assert.deepEqual(tableAfter(blocks, 'Spells').table, [['1 ... =', 'Ready spell 1 to 12 ([ and ] for 13 and 14)']]);
    assert.deepEqual(rowFor(tableAfter(blocks, 'Other keys'), 'Chat'), ['Enter / Num Enter', 'Chat']);
    assert.deepEqual(rowFor(tableAfter(blocks, 'Other keys'), 'Leave the arena'), ['L', 'Leave the arena']);
    assert.match(blocks[0].p, /Move with \*\*W \/ ↑\*\* and \*\*S \/ ↓\*\*/);
    assert.match(blocks[1].p, /You play with \*\*Standard \(WASD\)\*\*/);
  });

  test('an action with its keys removed reads "none yet (Controls)", in the tables and the paragraphs', () => {
    const bindings = { ...standard, jump: [], use: [] };
    const blocks = controlsBlocks({ bindings, preset: 'standard', gamepadRows: [] });
    assert.deepEqual(rowFor(tableAfter(blocks, 'Moving'), 'Jump / fly up'), [UNBOUND, 'Jump / fly up']);
    assert.deepEqual(rowFor(tableAfter(blocks, 'Acting'), 'Use (doors, lifts; rise as a ghost)'), [UNBOUND, 'Use (doors, lifts; rise as a ghost)']);
    assert.match(blocks[0].p, /Jump with \*\*none yet \(Controls\)\*\*/);
    assert.equal(UNBOUND, 'none yet (Controls)');
  });

  test('the Classic layout\'s keys', () => {
    const blocks = controlsBlocks({ bindings: presetDefaults('classic'), preset: 'classic', gamepadRows: [] });
    assert.deepEqual(rowFor(tableAfter(blocks, 'Moving'), 'Move forward'), ['↑ / Right click', 'Move forward']);
    assert.match(blocks[1].p, /You play with \*\*Classic\*\*/);
  });

  test('spell slots: one row while 1 to 12 sit on their keys, a row per slot once one moved', () => {
    assert.deepEqual(spellRows({ ...standard, slot13: [] }), [
      ['1 ... =', 'Ready spell 1 to 12'],
      ['[', 'Spell slot 13 (Memory)'],
      [UNBOUND, 'Spell slot 14 (Memory)'],
    ]);
    assert.deepEqual(spellRows({ ...standard, slot12: ['KeyZ', 'KeyX'] }), [['1 ... =', 'Ready spell 1 to 12 (Z / X and ] for 13 and 14)']]);
    const moved = spellRows({ ...standard, slot4: ['KeyZ'], slot9: [] });
    assert.equal(moved.length, 14);
    assert.deepEqual(moved[4], ['Z', 'Spell slot 5']);
    assert.deepEqual(moved[9], [UNBOUND, 'Spell slot 10']);
    assert.deepEqual(moved[13], [']', 'Spell slot 14 (Memory)']);
  });

  test('the gamepad table, heads Button and Does, only with rows', () => {
    const without = controlsBlocks({ bindings: standard, preset: 'standard', gamepadRows: [] });
    assert.equal(without.some((block) => block.p === '**Gamepad**'), false);
    const rows = [['A', 'Jump']];
    const pad = tableAfter(controlsBlocks({ bindings: standard, preset: 'standard', gamepadRows: rows }), 'Gamepad');
    assert.deepEqual(pad, { table: rows, head: ['Button', 'Does'] });
  });
});

describe('the sections', () => {
  test('nine sections in order, arena types with long and short names and their rules', () => {
    const types = [
      { name: 'Capture the orb', shortName: 'CTO', rules: ['Carry the enemy orb to your shrine.'] },
      { name: 'Melee', shortName: 'Melee', rules: [] },
    ];
    const sections = guideSections({ bindings: presetDefaults('standard'), preset: 'standard', gamepadRows: [], arenaTypes: types });
    assert.deepEqual(sections.map((section) => section.id),
      ['goal', 'start', 'classes', 'spells', 'objectives', 'modes', 'arena-types', 'controls', 'tips']);
    assert.deepEqual(sections.map((section) => section.title), GUIDE_SECTIONS.map((section) => section.title));
    const arenaTypes = sections.find((section) => section.id === 'arena-types').blocks;
    assert.deepEqual(arenaTypes.slice(1), [
      { p: '**Capture the orb** (CTO)' },
      { list: ['Carry the enemy orb to your shrine.'] },
      { p: '**Melee**' },
    ]);
  });

  test('without the game\'s mode table the arena types have no rows', () => {
    const sections = guideSections({ bindings: presetDefaults('standard'), preset: 'standard', gamepadRows: [], arenaTypes: [] });
    assert.equal(sections.find((section) => section.id === 'arena-types').blocks.length, 1);
  });
});

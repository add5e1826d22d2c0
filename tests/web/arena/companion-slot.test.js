// The Spirit Companion's entry on the spell bar: its name with a chosen form, and the tip's form
// line with how to change it where more than one form is open.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { companionSlot } from '../../../web/arena/index.js';

test('the name and the form line by the character\'s companion byte', () => {
  const name = 'Spirit Companion';
  for (const [what, byte, classic, slot] of [
    ['no form open', 0x00, false, { name, tip: null }],
    ['one form, the strongest', 0x10, false, { name, tip: 'Form: Strongest (Spirit Wolf)' }],
    ['three open, the strongest', 0x30, false, { name, tip: 'Form: Strongest (Ancient Guardian). Right-click (or long-press) to change it, or /companion.' }],
    ['three open, the bear chosen', 0x32, false, { name: `${name}: Spirit Bear`, tip: 'Form: Spirit Bear (your choice). Right-click (or long-press) to change it, or /companion.' }],
    ['the Classic interface', 0x32, true, { name: `${name}: Spirit Bear`, tip: 'Form: Spirit Bear (your choice). Change it with /companion.' }],
    ['a choice beyond the open forms is the strongest', 0x24, false, { name, tip: 'Form: Strongest (Spirit Bear). Right-click (or long-press) to change it, or /companion.' }],
    ['more than four counts as four', 0xf4, false, { name: `${name}: Heartwood Colossus`, tip: 'Form: Heartwood Colossus (your choice). Right-click (or long-press) to change it, or /companion.' }],
    ['no byte at all', undefined, false, { name, tip: null }],
  ]) assert.deepEqual(companionSlot(name, byte, classic), slot, what);
});

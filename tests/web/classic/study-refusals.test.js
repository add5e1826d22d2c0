// What the Classic study says instead of opening the Chronicle or the tavern for the
// selected character.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { chronicleRefusal, lockRefusal } from '../../../web/classic/screens/study-screen.js';

const MAGICIAN = 0;
const ARCH_MAGUS = 4;
const BARD = 6;
const character = (name, cls) => ({ name, class: cls, level: 10 });

test('the Chronicle opens for a counted character only', () => {
  const cases = [
    ['no character selected', null, 'Select a character first: click a statue.'],
    ['an Arch Magus keeps none', character('Zed', ARCH_MAGUS), 'Zed is an Arch Magus: an Arch Magus keeps no Chronicle.'],
    ['a Magician opens it', character('Ember', MAGICIAN), null],
    ['a trial class opens it', character('Lute', BARD), null],
  ];
  for (const [what, selected, said] of cases) assert.equal(chronicleRefusal(selected), said, what);
});

test('the tavern refuses a locked Arch Magus with the reason of its lock', () => {
  const account = (fields) => ({ isAdmin: false, isGodTester: false, godEventRunning: false, godFromEventOnly: false, ...fields });
  const cases = [
    ['a tester plays it', character('Zed', ARCH_MAGUS), account({ isGodTester: true }), null],
    ['an administrator plays it', character('Zed', ARCH_MAGUS), account({ isAdmin: true }), null],
    ['a running event opens it', character('Zed', ARCH_MAGUS), account({ godEventRunning: true, godFromEventOnly: true }), null],
    ['kept for the next event', character('Zed', ARCH_MAGUS), account({ godFromEventOnly: true }), 'Zed is locked until the next Arch Magus Arena event.'],
    ['the permission was taken', character('Zed', ARCH_MAGUS), account({}), 'Zed is locked: an administrator must grant the Arch Magus tester permission again.'],
    ['other classes are never locked', character('Ember', MAGICIAN), account({}), null],
  ];
  for (const [what, selected, flags, said] of cases) assert.equal(lockRefusal(selected, flags), said, what);
});

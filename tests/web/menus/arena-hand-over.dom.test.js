// The hand-over to the arena screen on happy-dom: the screen is built with the page's one
// sound engine beside the sound table, and without one when the page has none.
import assert from 'node:assert/strict';
import { before, test } from 'node:test';
import { installPage } from '../shell/dom-env.js';

let makeOpenArenaScreen;

before(async () => {
  installPage();
  ({ makeOpenArenaScreen } = await import('../../../web/menus/entry/arena-hand-over.js'));
});

/** @param {{ audio?: () => any }} extra */
function openWith(extra) {
  const built = [];
  const open = makeOpenArenaScreen({
    client: { conn: { open: true }, onRotation: () => () => {} },
    current: () => ({ character: { name: 'Ember' }, slot: 0 }),
    builder: () => (context) => {
      built.push(context);
      return { playing: () => true, suspend() {}, end() {}, handOff() {} };
    },
    mount: () => {},
    setPlace: () => {},
    showTavern: () => {},
    goToSignIn: () => {},
    showWrapUp: () => {},
    prefetchMap: () => {},
    showNotice: () => ({ close() {} }),
    enterArena: async () => {},
    ...extra,
  });
  const table = { count: 0, sounds: new Map() };
  open({ listing: { id: 3, flags: {} }, team: 1, arena: {}, spellBook: null, sounds: table, classicKit: null, spawn: { x: 0, y: 0, z: 0 }, rotationId: 0, firstFrame() {} });
  return { context: built[0], table };
}

test('the screen gets the page sound engine and the sound table apart', () => {
  const engine = { unlock() {}, toggleMute() {}, playTick() {} };
  const calls = [];
  const { context, table } = openWith({ audio: () => { calls.push('audio'); return engine; } });
  assert.equal(context.audio, engine);
  assert.equal(context.sounds, table);
  assert.deepEqual(calls, ['audio']);
});

test('a page without a sound engine builds the screen without one', () => {
  const { context } = openWith({});
  assert.equal(context.audio, undefined);
});

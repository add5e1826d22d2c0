// The journey in the desktop program itself under an X display of its own, with its own
// session bus and keyring, against the fake live and game server, in Modern at 1280 by 800.
// Screenshots of every step are kept in test-output/journey/.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { startFakeGameServer } from '../../fakes/fake-game-server.js';
import { program, walkInDesktop } from './desktop-form.js';
import { classicSteps, modernSteps } from './journey-steps.js';

let server;

before(async () => {
  assert.ok(existsSync(program), `${program} is missing: run scripts/build first`);
  server = await startFakeGameServer();
});

after(async () => {
  await server?.close();
});

test('the whole game walked in the desktop window, in Modern', async () => {
  await walkInDesktop(server, { face: 'modern', journey: modernSteps, size: { width: 1280, height: 800 } });
  assert.deepEqual(server.clientErrors, [], 'the page reported no error');
});

test('the whole game walked in the desktop window, in Classic', async () => {
  await walkInDesktop(server, { face: 'classic', journey: classicSteps('classic'), size: { width: 1280, height: 800 } });
  assert.deepEqual(server.clientErrors, [], 'the page reported no error');
});

test('the whole game walked in the desktop window, in Classic Wide', async () => {
  await walkInDesktop(server, { face: 'classic-wide', journey: classicSteps('classic-wide'), size: { width: 1920, height: 1080 } });
  assert.deepEqual(server.clientErrors, [], 'the page reported no error');
});

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { GameFileStore } from '../../../web/gamefiles/index.js';
import { StartBackdrop } from '../../../web/shell/backdrop.js';
import { FakeGameFiles } from '../../fakes/game-files.js';
import { encodeCpak } from '../../fixtures/gamefiles/cpak.js';
import { encodePcx } from '../../fixtures/gamefiles/pcx.js';

const preview = encodeCpak({ entries: [{ name: 'ScrShot.pcx', data: encodePcx({ width: 3, height: 2, indices: Uint8Array.of(1, 2, 3, 4, 5, 6) }) }] });

test('each arena\'s picture is kept; a missing or broken one stays missing; a connection failure is tried again', async () => {
  const fake = new FakeGameFiles({ 'Grids/Grid07/Preview.dat': preview, 'Grids/Grid08/Preview.dat': Uint8Array.of(1, 2, 3) })
    .setStatus('/game/Grids/Grid09/Preview.dat', [503, 503, 503])
    .put('Grids/Grid09/Preview.dat', preview);
  const backdrop = new StartBackdrop({ store: new GameFileStore({ opts: { fetch: fake.fetch, sleep: async () => {} } }), canvas: () => null });
  const picture = await backdrop.picture(7);
  assert.deepEqual([picture.width, picture.height, [...picture.rgba.subarray(0, 4)]], [3, 2, [1, 1, 1, 255]]);
  assert.equal(await backdrop.picture(7), picture);
  assert.equal(await backdrop.picture(8), null, 'not an archive');
  assert.equal(await backdrop.picture(3), null, 'no Preview.dat');
  assert.equal(await backdrop.picture(9), null);
  assert.equal((await backdrop.picture(9)).width, 3, 'asked again after the connection failure');
  await backdrop.picture(3);
  assert.deepEqual([7, 8, 3, 9].map((grid) => fake.requestsOf(`/game/Grids/Grid0${grid}/Preview.dat`).length), [1, 1, 1, 4]);
});

test('the arena is chosen from 0 to 12', async () => {
  const asked = [];
  const store = { read: async (path) => { asked.push(path); return undefined; } };
  for (const random of [0, 0.5, 0.9999]) await new StartBackdrop({ store: /** @type {any} */ (store), random: () => random, canvas: () => null }).show();
  assert.deepEqual(asked, ['Grids/Grid00/Preview.dat', 'Grids/Grid06/Preview.dat', 'Grids/Grid12/Preview.dat']);
});

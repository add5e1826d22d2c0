import assert from 'node:assert/strict';
import { test } from 'node:test';
import { latin1 } from '../../../web/gamefiles/index.js';
import { DoorSet, GridMap, MiscDat, ObjectsDat, parseArenas, readWorld } from '../../../web/arena/index.js';
import { OPEN_CELL, encodeGrid } from '../../fixtures/gamefiles/grid.js';
import { iniText } from '../../fixtures/gamefiles/ini.js';
import { encodeMisc } from '../../fixtures/gamefiles/misc.js';
import { encodeObjects } from '../../fixtures/gamefiles/objects.js';
import { fuzz } from '../gamefiles/fuzz-kit.js';
import { makeRandom } from '../wire/prng.js';

test('GridMap answers any bytes with its own failures, and what it reads answers questions', () => {
  const samples = [encodeGrid({ width: 3, height: 2, cell: () => ({ ...OPEN_CELL, floorShape: 12, tileId: 1, floorSlope: 5 }), objects: [{ type: 1, x: 10, y: 10 }] }), encodeGrid({ width: 1, height: 1, slots: 997 })];
  fuzz('GridMap', (bytes) => {
    const grid = new GridMap(bytes);
    grid.setMisc(new MiscDat(encodeMisc()));
    grid.repairPlaceholders();
    grid.surfaceAt(70, 30);
    grid.openAt(70, 30, 10);
    for (const object of grid.objects) grid.objectPlaced(object, 10);
  }, samples, /^GRID\.DAT: /, { runs: 600 });
});

test('ObjectsDat and MiscDat answer any bytes with their own failures', () => {
  fuzz('ObjectsDat', (bytes) => new ObjectsDat(bytes), [encodeObjects({ defs: [{ slot: 3, imagenum: 2 }, { slot: 110, imagenum: 1 }] }), encodeObjects({ size: 16124 })], /^(OBJECTS\.DAT is |olist slot |non-zero trailing bytes)/, { runs: 300 });
  fuzz('MiscDat', (bytes) => new MiscDat(bytes), [encodeMisc({ thins: [{ slot: 1, x2: 5, enabled: 1 }], textures: [{ slot: 0, name: 'a', frames: ['a'] }] })], /^MISC\.DAT is /, { runs: 300 });
});

test('World.dat and Arenas.dat texts of any bytes read without failing', () => {
  const random = makeRandom(77);
  const good = iniText({ chaos: { startx: 1 }, shrine1: { power: 3 }, arena1: { name: 'x' } });
  for (let run = 0; run < 300; run++) {
    const text = run % 2 ? latin1(random.bytes(random.int(0, 400))) : good.slice(0, random.int(0, good.length)) + latin1(random.bytes(20));
    readWorld(text);
    parseArenas(text);
  }
});

test('thin walls anywhere, however long, are bucketed in bounded memory', () => {
  const random = makeRandom(3);
  const far = () => random.pick([-2147483648, 2147483647, random.int(-500, 1500), 0]);
  for (let run = 0; run < 200; run++) {
    const thins = Array.from({ length: random.int(1, 20) }, (_, slot) => ({ slot, enabled: 1, kind: random.int(0, 6), x1: far(), y1: far(), x2: far(), y2: far(), height: random.int(-10, 200) }));
    const set = new DoorSet();
    set.load(new MiscDat(encodeMisc({ thins })).thins, 16, 16);
    const cells = set.buckets.reduce((sum, bucket) => sum + (bucket?.length ?? 0), 0);
    assert.ok(cells <= thins.length * 16 * 16);
    set.castCell(3, 3, 200, 200, 1, 0.5, Infinity);
    set.bodyStops(100, 100, 120, 110, 0, 56);
    set.blocksSegment(0, 0, 1000, 1000, 10);
  }
});

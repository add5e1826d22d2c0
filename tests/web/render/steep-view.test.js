// The CPU renderer's steep view: below 30 degrees of pitch the frame is the column
// renderer's own; from 45 degrees every pixel shows what a true perspective puts there.
import assert from 'node:assert/strict';
import { before, describe, test } from 'node:test';
import { FOV } from '../../../web/render/render-constants.js';
import { steepBlend } from '../../../web/render/steep-view.js';
import { ROOM, WALL, arenaRaycaster, loadRenderArena } from './render-arena.js';

const W = 64;
const H = 48;
const P = W / 2 / Math.tan(FOV / 2);
const EYE = { x: 352, y: 352, z: 32, yaw: 0.4, pitch: 0 };

/** The ground distance to where a true perspective ray of pixel (x, y) meets the floor at 0. */
function floorDistance(x, y, pitch) {
  const u = (x - W / 2) / P;
  const v = (H / 2 - y) / P;
  const forward = Math.cos(pitch) - v * Math.sin(pitch);
  const rise = Math.sin(pitch) + v * Math.cos(pitch);
  return (-EYE.z / rise) * Math.hypot(forward, u);
}

describe('the steep view', () => {
  let room;
  let sky;
  before(async () => {
    room = await loadRenderArena();
    sky = await loadRenderArena({
      cell: (x, y) => (x === 0 || y === 0 || x === 11 || y === 11 ? WALL : { ...ROOM, ceilH: 32767 }),
      sky: { width: 16, height: 8, rgb: (x, y) => [x * 16, y * 30, 200] },
    });
  });

  test('the blend: none up to 30 degrees, all from 45, a smoothstep between', () => {
    const degrees = (d) => (d * Math.PI) / 180;
    assert.deepEqual([29, 30, 37.5, 45, 80, -80].map((d) => Math.round(steepBlend(degrees(d)) * 1e9) / 1e9), [0, 0, 0.5, 1, 1, 1]);
  });

  test('below 30 degrees the frame is the column renderer\'s, with or without the steep view', () => {
    const on = arenaRaycaster(room, { width: W, height: H });
    const off = arenaRaycaster(room, { width: W, height: H });
    off.steepView = false;
    const camera = { ...EYE, pitch: -0.5 };
    on.render(camera, [], 0);
    off.render(camera, [], 0);
    assert.deepEqual(on.buffers.cols, off.buffers.cols);
    assert.equal(on.buffers.width, W);
  });

  test('looking 60 degrees down, every pixel shows the floor where a true perspective meets it', () => {
    const pitch = -Math.PI / 3;
    const steep = arenaRaycaster(room, { width: W, height: H });
    steep.render({ ...EYE, pitch }, [], 0);
    const column = arenaRaycaster(room, { width: W, height: H });
    column.steepView = false;
    column.render({ ...EYE, pitch }, [], 0);
    assert.equal(steep.buffers.width, W, 'the screen\'s frame comes out');
    let columnOff = 0;
    for (const [x, y] of [[4, 4], [W - 5, 4], [4, H - 5], [W - 5, H - 5], [W / 2, H / 2], [10, 30]]) {
      const expected = floorDistance(x, y, pitch);
      const seen = steep.buffers.surfaceDepth[x * H + y];
      assert.ok(Math.abs(seen - expected) <= 0.06 * expected + 1, `pixel ${x}, ${y}: ${seen} for ${expected}`);
      if (Math.abs(column.buffers.surfaceDepth[x * H + y] - expected) > 0.06 * expected + 1) columnOff++;
    }
    assert.ok(columnOff >= 3, 'the column renderer alone puts the corners elsewhere');
    assert.ok(Math.abs(steep.wallDistanceAhead() - floorDistance(W / 2, H / 2, pitch)) < 2);
  });

  test('with steepSmooth the screen mixes the panorama pixels around each direction', () => {
    const camera = { ...EYE, pitch: -1.1 };
    const nearest = arenaRaycaster(room, { width: W, height: H });
    nearest.render(camera, [], 0);
    const smooth = arenaRaycaster(room, { width: W, height: H });
    smooth.steepSmooth = true;
    smooth.render(camera, [], 0);
    const distinct = (cols) => new Set(cols).size;
    assert.ok(distinct(smooth.buffers.cols) > distinct(nearest.buffers.cols) * 1.5, `${distinct(smooth.buffers.cols)} colours mixed, ${distinct(nearest.buffers.cols)} picked`);
    let depthsOff = 0;
    for (let i = 0; i < W * H; i++) if (smooth.buffers.surfaceDepth[i] !== nearest.buffers.surfaceDepth[i]) depthsOff++;
    assert.ok(depthsOff <= 0.02 * W * H, `the depth is the nearest pixel's: ${depthsOff} differ`);
    smooth.render({ ...camera, pitch: -0.4 }, [], 0);
    nearest.render({ ...camera, pitch: -0.4 }, [], 0);
    assert.deepEqual(smooth.buffers.cols, nearest.buffers.cols, 'out of the steep view nothing is mixed');
  });

  test('near the zenith the sky picture fades to its top row\'s average', () => {
    const r = arenaRaycaster(sky, { width: W, height: H });
    r.render({ ...EYE, pitch: 1.52 }, [], 0);
    const centre = r.buffers.cols[(W / 2) * H + H / 2];
    const average = [120, 0, 200];
    const seen = [centre & 255, (centre >>> 8) & 255, (centre >>> 16) & 255];
    assert.ok(seen.every((c, k) => Math.abs(c - average[k]) <= 6), `${seen} for ${average}`);
    r.render({ ...EYE, pitch: 0.3 }, [], 0);
    const level = r.buffers.cols[(W / 2) * H + 2];
    assert.notDeepEqual([level & 255, (level >>> 8) & 255, (level >>> 16) & 255], average, 'no fade out of the steep view');
  });

  test('looking at the zenith under open sky, and at the nadir, every pixel is drawn; the workers\' buffers are the panorama\'s', () => {
    for (const pitch of [1.52, -1.52, 1.2, Math.PI, Number.NaN]) {
      const r = arenaRaycaster(sky, { width: W, height: H });
      r.prepare({ ...EYE, pitch }, 0);
      const cast = r.buffers;
      r.columns(0, cast.width);
      r.finish([{ x: EYE.x + 60, y: EYE.y, z: 0, fallbackColor: 40, height: 40 }]);
      assert.equal(r.buffers.cols.length, W * H);
      assert.ok(r.buffers.cols.every((c) => c >>> 24 === 255), `pitch ${pitch}: every pixel opaque`);
      if (Math.abs(pitch) >= 1.2) assert.notEqual(cast, r.buffers, `pitch ${pitch}: a panorama was cast`);
      assert.ok(cast.width * cast.height <= 3 * W * 3 * H);
    }
  });
});

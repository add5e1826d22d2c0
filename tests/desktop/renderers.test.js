// The renderers in the desktop window under Xvfb: the harness page through the app scheme
// paints the generated arena with the CPU renderer exactly as Node does, the same with two
// render workers, and with WebGL2 within the page tests' tolerance when the web view offers it,
// with the acceleration the program would choose and with it forced on.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { join } from 'node:path';
import { test } from 'node:test';
import { promisify } from 'node:util';
import { shareOff } from '../web/render/browser-harness.js';
import { serveRenderHarness } from '../web/render/harness/serve.js';
import { DESKTOP_BILLBOARDS, DESKTOP_CAMERA } from '../web/render/harness/desktop-frame.js';
import { HARNESS_PLAN } from '../web/render/harness-arena.js';
import { arenaRaycaster, loadRenderArena } from '../web/render/render-arena.js';
import { freshHome, root } from './desktop_harness.js';

const run = promisify(execFile);
const probe = join(root, 'build', 'tests', 'tools', 'cv-render-probe');
const TOLERANCE = 0.04;

async function nodeFrame() {
  const arena = await loadRenderArena(HARNESS_PLAN);
  await arena.sprites.preload(1);
  const r = arenaRaycaster(arena, { width: 96, height: 60 });
  r.render(DESKTOP_CAMERA, DESKTOP_BILLBOARDS, 1000);
  return r.buffers.cols;
}

test('the desktop window paints the generated arena: the CPU frame, with workers, and WebGL2 within the tolerance', async (t) => {
  const server = await serveRenderHarness();
  try {
    const expected = await nodeFrame();
    for (const setting of [undefined, 'on']) {
      const { env } = freshHome();
      env.CV_RENDER_HARNESS = server.origin;
      if (setting) env.CV_DESKTOP_GL = setting;
      else delete env.CV_DESKTOP_GL;
      const { stdout } = await run(probe, [], { env, timeout: 60000, maxBuffer: 16 * 1024 * 1024 });
      const seen = JSON.parse(stdout.trim().split('\n').pop());
      assert.equal(seen.acceleration, setting ?? 'off');
      const page = seen.page;
      assert.equal(page.error, undefined, page.error);
      assert.deepEqual(Uint32Array.from(page.cpu), expected, `the CPU frame, CV_DESKTOP_GL=${setting}`);
      assert.equal(page.poolError, null, page.poolError);
      assert.deepEqual(Uint32Array.from(page.pool), expected, `with workers, CV_DESKTOP_GL=${setting}`);
      if (!page.offered) {
        t.diagnostic(`the web view offers no WebGL2 with CV_DESKTOP_GL=${setting}: ${page.glError}`);
        continue;
      }
      assert.equal(page.glError, null, page.glError);
      const share = shareOff(page.gl, expected);
      assert.ok(share <= TOLERANCE, `WebGL2, CV_DESKTOP_GL=${setting}: ${(share * 100).toFixed(2)} % off`);
    }
  } finally {
    await server.close();
  }
});

// In the desktop window: the harness's frames of the generated arena with the CPU renderer,
// with two render workers and with WebGL2, and whether the web view offers WebGL2 at all,
// reported to "/report".
import './render.js';
import { DESKTOP_BILLBOARDS, DESKTOP_CAMERA } from './desktop-frame.js';

const harness = /** @type {any} */ (window).harness;
const report = (seen) => fetch('/report', { method: 'POST', body: JSON.stringify(seen) });
const message = (error) => (error instanceof Error ? error.message : String(error));

try {
  await harness.load();
  await harness.make('cpu');
  const cpu = await harness.frame(DESKTOP_CAMERA, 1000, DESKTOP_BILLBOARDS);
  let pool = null;
  let poolError = null;
  try {
    await harness.make('pool', { workers: 2 });
    pool = await harness.frame(DESKTOP_CAMERA, 1000, DESKTOP_BILLBOARDS);
  } catch (error) {
    poolError = message(error);
  }
  let gl = null;
  let glError = null;
  try {
    await harness.make('gpu');
    gl = await harness.frame(DESKTOP_CAMERA, 1000, DESKTOP_BILLBOARDS);
  } catch (error) {
    glError = message(error);
  }
  const offered = document.createElement('canvas').getContext('webgl2') !== null;
  await report({ cpu, pool, poolError, gl, glError, offered });
} catch (error) {
  await report({ error: message(error) });
}

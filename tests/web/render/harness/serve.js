// A loopback server for the renderers' harness page: the web client's modules as they are in
// the tree, the harness itself, and the fake game files of a generated arena at "/game".
import { FakeGameFiles } from '../../../fakes/game-files.js';
import { serveFiles } from '../../hud/harness/serve-files.js';
import { harnessFiles } from '../harness-arena.js';

/** @param {{ files?: Record<string, string | Uint8Array> }} [options] */
export async function serveRenderHarness({ files = harnessFiles() } = {}) {
  const game = new FakeGameFiles(files);
  const server = await serveFiles({ served: ['web/', 'tests/web/render/harness/'], answer: (request, response) => game.answer(request, response) });
  return { ...server, game };
}

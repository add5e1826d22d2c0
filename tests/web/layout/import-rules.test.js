import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, test } from 'node:test';
import { layoutBreaches } from './import-rules.js';

const webRoot = join(dirname(fileURLToPath(import.meta.url)), '..', '..', '..', 'web');

/**
 * A small web/ tree of the given files, checked and removed.
 * @param {Record<string, string>} files by path under web/
 */
function breachesIn(files) {
  const root = mkdtempSync(join(tmpdir(), 'cv-layout-'));
  try {
    for (const folder of ['wire', 'world', 'session']) mkdirSync(join(root, folder), { recursive: true });
    for (const [path, text] of Object.entries(files)) {
      mkdirSync(dirname(join(root, path)), { recursive: true });
      writeFileSync(join(root, path), text);
    }
    return layoutBreaches(root).map(({ file, line, what }) => `${file}:${line} ${what}`);
  } finally {
    rmSync(root, { recursive: true, force: true });
  }
}

describe('layout rules', () => {
  test('the web client keeps them: wire imports only itself, world only wire and itself and no page facility, the session no shell or storage', () => {
    assert.deepEqual(layoutBreaches(webRoot), []);
  });

  test('a forbidden import or use is found, with its file and line', () => {
    const cases = [
      [{ 'wire/a.js': "import { x } from '../world/b.js';\n" }, ['wire/a.js:1 imports world/b.js']],
      [{ 'wire/a.js': "export { y } from '../session/c.js';\n" }, ['wire/a.js:1 imports session/c.js']],
      [{ 'world/a.js': "\nconst m = await import('../session/game-client.js');\n" }, ['world/a.js:2 imports session/game-client.js']],
      [{ 'world/a.js': "import '../shell/desktop/d.js';\n" }, ['world/a.js:1 imports shell/desktop/d.js']],
      [{ 'world/deep/a.js': "import { h } from '../../shell/dom.js';\n" }, ['world/deep/a.js:1 imports shell/dom.js']],
      [{ 'wire/a.js': "import WebSocket from 'ws';\n" }, ['wire/a.js:1 imports the package "ws"']],
      [{ 'world/a.js': 'export const stamp = () => setTimeout(() => {}, 5);\n' }, ['world/a.js:1 uses setTimeout']],
      [{ 'world/a.js': 'const keep = (v) => localStorage.setItem("k", v);\nconst d = document.body;\n' },
        ['world/a.js:1 uses localStorage', 'world/a.js:2 uses document']],
      [{ 'world/a.js': 'const w = globalThis.window;\n' }, ['world/a.js:1 uses globalThis']],
      [{ 'session/a.js': "import { page } from '../shell/page-state.js';\nconst s = localStorage;\n" },
        ['session/a.js:1 imports shell/page-state.js', 'session/a.js:2 uses localStorage']],
    ];
    for (const [files, expected] of cases) assert.deepEqual(breachesIn(files), expected, JSON.stringify(files));
  });

  test('what is allowed, and words in comments or texts, pass', () => {
    assert.deepEqual(breachesIn({
      'wire/a.js': "import { b } from './b.js';\n",
      'wire/b.js': 'export const b = 1;\n',
      'world/a.js': [
        "import { b } from '../wire/b.js';",
        "import { c } from './c.js';",
        '// no document, window, storage or timers here',
        "const text = 'setTimeout in a text';",
        'const mirror = { window: 1, timer: null };',
        'export const w = mirror.window + b + c;',
      ].join('\n'),
      'world/c.js': 'export const c = `a document ${1}`;\n',
      'session/a.js': "import { x } from '../world/y.js';\nsetTimeout(() => {}, 1);\n",
    }), []);
  });
});

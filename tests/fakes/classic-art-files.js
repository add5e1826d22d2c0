// The generated Classic art (build/classic-art, written by tools/classic-art at build time)
// served by the fake game server: the retail files under "/game/", the screen description
// as the derived data "classic", and the HD manifests and packs under "/art/".
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';

/** @param {string} root */
export function classicArtFolder(root) {
  return join(root, 'build', 'classic-art');
}

/** @param {string} folder */
function filesUnder(folder) {
  /** @type {string[]} */
  const files = [];
  for (const name of readdirSync(folder)) {
    const path = join(folder, name);
    if (statSync(path).isDirectory()) files.push(...filesUnder(path));
    else files.push(path);
  }
  return files;
}

/**
 * Puts the generated art into a fake game server.
 * @param {import('./fake-game-server.js').FakeGameServer} server
 * @param {string} folder the generated art
 */
export function serveClassicArt(server, folder) {
  if (!existsSync(folder)) throw new Error(`${folder} is missing: run scripts/build first`);
  for (const path of filesUnder(folder)) {
    const name = relative(folder, path).split('\\').join('/');
    const bytes = new Uint8Array(readFileSync(path));
    if (name === 'data/classic.json') server.gameFiles.putDerived('classic', JSON.parse(readFileSync(path, 'utf8')));
    else if (name.startsWith('art/')) server.artFiles.put(`/${name}`, bytes);
    else server.gameFiles.put(name, bytes);
  }
}

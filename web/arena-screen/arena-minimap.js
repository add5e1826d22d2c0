import { gameFiles } from '../gamefiles/index.js';
import { Minimap } from '../hud/index.js';

/**
 * The minimap of the arena screen: the player and the placed teammates over the arena's plan
 * or picture. The scene is one object, filled again each frame.
 * @typedef {import('./arena-screen.js').ArenaScreen} ArenaScreen
 * @typedef {import('../hud/minimap-drawing.js').SceneMate} SceneMate
 */

/** @param {ArenaScreen} screen */
export function arenaMinimap(screen) {
  /** @type {SceneMate[]} */
  const pool = [];
  const scene = { me: { x: 0, y: 0, yaw: 0, orb: 0 }, mates: /** @type {SceneMate[]} */ ([]), shrines: [], pools: [], orbs: [], valhalla: false };
  const fill = () => {
    const body = screen.movement.body;
    scene.me.x = body.x;
    scene.me.y = body.y;
    scene.me.yaw = screen.movement.yaw;
    scene.mates.length = 0;
    if (screen.freeForAll()) return scene;
    for (const player of screen.session.players?.values() ?? []) {
      if (!player.placed || player.id === screen.session.arenaPlayerId || player.team !== screen.team) continue;
      const mate = pool[scene.mates.length] ?? (pool[scene.mates.length] = { x: 0, y: 0, team: 0, ghost: false, orb: 0 });
      mate.x = player.x;
      mate.y = player.y;
      mate.team = player.team;
      mate.ghost = Boolean(player.dead);
      scene.mates.push(mate);
    }
    return scene;
  };
  return new Minimap({
    touch: globalThis.matchMedia?.('(pointer: coarse)').matches === true,
    classic: () => Boolean(screen.classicHud),
    files: gameFiles,
    gridId: screen.listing?.grid ?? 0,
    grid: screen.record.grid,
    scene: fill,
    toast: (text) => screen.lines.toast(text),
    parent: screen.root,
  });
}

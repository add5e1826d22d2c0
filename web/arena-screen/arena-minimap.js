import { gameFiles } from '../gamefiles/index.js';
import { Minimap } from '../hud/index.js';
import { titleOf } from '../menus/entry/enter-arena.js';
import { MinimapScene } from './minimap-scene.js';
import { modernBetaLayout } from './modern-beta.js';

/**
 * The minimap of the arena screen: the player, the placed teammates, the shrines, pools and
 * orbs, the bounty and the goblin over the arena's plan or picture, with the arena's title as
 * its caption; in the new Modern layout it sits at the top left.
 * @typedef {import('./arena-screen.js').ArenaScreen} ArenaScreen
 */

/** @param {ArenaScreen} screen */
export function arenaMinimap(screen) {
  const scene = new MinimapScene(screen.record.grid, screen.record.world);
  const { session } = screen;
  const facts = {
    me: { x: 0, y: 0, yaw: 0 },
    myId: 0,
    myTeam: 0,
    freeForAll: false,
    /** @type {{ values: () => Iterable<any> } | null} */
    players: null,
    /** @type {readonly any[]} */
    shrines: [],
    /** @type {readonly any[]} */
    pools: [],
    /** @type {readonly any[] | null} */
    orbs: null,
    /** @type {any} */
    events: null,
  };
  const fill = () => {
    const body = screen.movement.body;
    facts.me.x = body.x;
    facts.me.y = body.y;
    facts.me.yaw = screen.movement.yaw;
    facts.myId = session.arenaPlayerId;
    facts.myTeam = screen.team;
    facts.freeForAll = screen.freeForAll();
    facts.players = session.players ?? null;
    facts.shrines = session.shrines ?? [];
    facts.pools = session.pools ?? [];
    facts.orbs = session.orbs ?? null;
    facts.events = session.arenaEvents ?? null;
    return scene.fill(facts);
  };
  const minimap = new Minimap({
    touch: globalThis.matchMedia?.('(pointer: coarse)').matches === true,
    classic: () => Boolean(screen.classicHud),
    files: gameFiles,
    gridId: screen.listing?.grid ?? 0,
    grid: screen.record.grid,
    scene: fill,
    toast: (text) => screen.lines.toast(text),
    modernBeta: () => modernBetaLayout(session),
    parent: screen.root,
  });
  minimap.element.title = titleOf(screen.listing ?? {});
  return minimap;
}

import { poolSites, shrineCells } from '../arena/index.js';

/**
 * What the minimap shows of the match, filled again each frame from the session's state: the
 * player (with the orb he carries), the placed teammates, the shrines and pools in their team
 * colours, the orbs on the ground or at home, whether the player stands in Valhalla, the
 * bounty and the goblin. The cells of the sites are read from the grid once; the scene and
 * its records are reused, so a warm frame allocates nothing.
 *
 * @typedef {import('../hud/minimap-drawing.js').MinimapScene} Scene
 * @typedef {import('../hud/minimap-drawing.js').SceneMate} SceneMate
 * @typedef {{ cells: [number, number][], team: number, fallen: boolean }} SiteRecord
 * @typedef {{ x: number, y: number, team: number, home: boolean }} OrbRecord
 *
 * @typedef {object} SceneFacts
 * @property {{ x: number, y: number, yaw: number }} me
 * @property {number} myId
 * @property {number} myTeam
 * @property {boolean} freeForAll
 * @property {{ values: () => Iterable<any> } | null} players the session's players by id
 * @property {readonly any[]} shrines the session's shrines {id, team, bias}
 * @property {readonly any[]} pools the session's pools {id, team, bias}
 * @property {readonly any[] | null} orbs the session's orbs {team, state, carrier, x, y}
 * @property {{ bountyId?: number, goblin?: { id: number } | null } | null} events the session's arena events
 */

const NO_SHRINE = 255;
const VALHALLA = 210;
const ORB_HOME = 0;
const ORB_CARRIED = 1;
const ORB_GROUND = 2;
const CELL = 64;
/** @type {readonly any[]} */
const NONE = Object.freeze([]);

/** @param {{ cx: number, cy: number }[]} cells @returns {[number, number][]} */
const pairs = (cells) => cells.map(({ cx, cy }) => [cx, cy]);

/** The centre of cells in world units. @param {readonly [number, number][]} cells @param {{ x: number, y: number }} out */
function centreOf(cells, out) {
  let x = 0;
  let y = 0;
  for (const cell of cells) {
    x += cell[0];
    y += cell[1];
  }
  out.x = (x / cells.length + 0.5) * CELL;
  out.y = (y / cells.length + 0.5) * CELL;
  return out;
}

export class MinimapScene {
  /** @type {SceneMate[]} */
  #matePool = [];
  /** @type {OrbRecord[]} */
  #orbPool = [];
  #bounty = { x: 0, y: 0 };
  #goblin = { x: 0, y: 0 };
  #centre = { x: 0, y: 0 };

  /**
   * @param {import('../arena/grid-map.js').GridMap} grid
   * @param {{ pools: readonly { index: number }[] } | null | undefined} world the arena's world data
   */
  constructor(grid, world) {
    this.grid = grid;
    /** @type {Map<number, SiteRecord>} shrine id to its record */
    this.shrineSites = new Map([...shrineCells(grid)].map(([id, cells]) => [id, { cells: pairs(cells), team: 0, fallen: false }]));
    /** @type {Map<number, SiteRecord>} declared pool id to its record */
    this.poolSites = new Map(poolSites(grid, world ?? { pools: [] }).map((site) => [site.id, { cells: pairs(site.cells), team: 0, fallen: false }]));
    /** @type {Scene & { shrines: SiteRecord[], pools: SiteRecord[], mates: SceneMate[], orbs: OrbRecord[] }} */
    this.scene = { me: { x: 0, y: 0, yaw: 0, orb: 0 }, mates: [], shrines: [], pools: [], orbs: [], valhalla: false, bounty: null, goblin: null };
  }

  /** @param {SceneFacts} facts */
  fill(facts) {
    const { scene } = this;
    scene.me.x = facts.me.x;
    scene.me.y = facts.me.y;
    scene.me.yaw = facts.me.yaw;
    scene.me.orb = this.#carried(facts.orbs, facts.myId);
    scene.valhalla = this.inValhalla(facts.me.x, facts.me.y);
    this.#mates(facts);
    this.#sites(facts);
    this.#orbs(facts.orbs, facts.shrines);
    scene.bounty = null;
    scene.goblin = null;
    const events = facts.events;
    const bountyId = Number(events?.bountyId) || 0;
    const goblinId = Number(events?.goblin?.id) || 0;
    if (bountyId > 0 || goblinId > 0) {
      for (const player of facts.players?.values() ?? NONE) {
        if (!player?.placed || player.dead || !finitePlace(player)) continue;
        if (player.id === bountyId && player.id !== facts.myId) scene.bounty = place(this.#bounty, player);
        if (player.id === goblinId) scene.goblin = place(this.#goblin, player);
      }
    }
    return scene;
  }

  /** Whether a place lies in a Valhalla cell. @param {number} x @param {number} y */
  inValhalla(x, y) {
    return this.#mark(x, y) === VALHALLA;
  }

  /**
   * Every cell of the declared pools as a point at its centre, with the team that holds the
   * pool (0 when neutral or not yet reported).
   * @param {readonly any[]} pools the session's pools
   * @returns {{ x: number, y: number, team: number }[]}
   */
  poolPoints(pools) {
    const points = [];
    for (const [id, site] of this.poolSites) {
      const state = findById(pools, id);
      const team = state && Number(state.bias) > 0 ? Number(state.team) || 0 : 0;
      for (const [cx, cy] of site.cells) points.push({ x: (cx + 0.5) * CELL, y: (cy + 0.5) * CELL, team });
    }
    return points;
  }

  /** The cells of the team's shrine, where its orb sits at home. @param {readonly any[]} shrines @param {number} team */
  #homeOf(shrines, team) {
    for (const shrine of shrines ?? NONE) {
      if (!shrine || shrine.id === NO_SHRINE || shrine.team !== team) continue;
      const site = this.shrineSites.get(shrine.id);
      if (site && site.cells.length > 0) return site;
    }
    return undefined;
  }

  /** @param {number} x @param {number} y */
  #mark(x, y) {
    const cx = Math.floor(x / CELL);
    const cy = Math.floor(y / CELL);
    return Number.isFinite(cx) && Number.isFinite(cy) && this.grid.inside(cx, cy) ? this.grid.fields(cx, cy)[8] & 0xffff : 0;
  }

  /** The team of the orb a player carries, 0 for none. @param {readonly any[] | null} orbs @param {number} id */
  #carried(orbs, id) {
    for (const orb of orbs ?? NONE) if (orb?.state === ORB_CARRIED && orb.carrier === id) return Number(orb.team) || 0;
    return 0;
  }

  /** @param {SceneFacts} facts */
  #mates(facts) {
    const mates = this.scene.mates;
    mates.length = 0;
    if (facts.freeForAll) return;
    for (const player of facts.players?.values() ?? NONE) {
      if (!player?.placed || player.id === facts.myId || player.team !== facts.myTeam || !finitePlace(player)) continue;
      const mate = this.#matePool[mates.length] ?? (this.#matePool[mates.length] = { x: 0, y: 0, team: 0, ghost: false, orb: 0 });
      mate.x = player.x;
      mate.y = player.y;
      mate.team = player.team;
      mate.ghost = Boolean(player.dead);
      mate.orb = this.#carried(facts.orbs, player.id);
      mates.push(mate);
    }
  }

  /** @param {SceneFacts} facts */
  #sites(facts) {
    const { shrines, pools } = this.scene;
    shrines.length = 0;
    for (const shrine of facts.shrines ?? NONE) {
      const site = shrine && shrine.id !== NO_SHRINE ? this.shrineSites.get(shrine.id) : undefined;
      if (!site) continue;
      site.team = Number(shrine.team) || 0;
      site.fallen = !(Number(shrine.bias) > 0);
      shrines.push(site);
    }
    pools.length = 0;
    for (const [id, site] of this.poolSites) {
      const state = findById(facts.pools, id);
      site.team = state && Number(state.bias) > 0 ? Number(state.team) || 0 : 0;
      pools.push(site);
    }
  }

  /** @param {readonly any[] | null} orbs @param {readonly any[]} shrines */
  #orbs(orbs, shrines) {
    const list = this.scene.orbs;
    list.length = 0;
    for (const orb of orbs ?? NONE) {
      if (!orb) continue;
      let at = null;
      if (orb.state === ORB_GROUND && finitePlace(orb)) {
        at = place(this.#centre, orb);
      } else if (orb.state === ORB_HOME) {
        const site = this.#homeOf(shrines, orb.team);
        if (site) at = centreOf(site.cells, this.#centre);
      }
      if (!at) continue;
      const record = this.#orbPool[list.length] ?? (this.#orbPool[list.length] = { x: 0, y: 0, team: 0, home: false });
      record.x = at.x;
      record.y = at.y;
      record.team = Number(orb.team) || 0;
      record.home = orb.state === ORB_HOME;
      list.push(record);
    }
  }
}

/** @param {{ x: number, y: number }} at */
const finitePlace = (at) => Number.isFinite(at.x) && Number.isFinite(at.y);

/** @param {{ x: number, y: number }} out @param {{ x: number, y: number }} from */
function place(out, from) {
  out.x = from.x;
  out.y = from.y;
  return out;
}

/** @param {readonly any[] | null | undefined} list @param {number} id */
function findById(list, id) {
  for (const item of list ?? NONE) if (item?.id === id) return item;
  return undefined;
}

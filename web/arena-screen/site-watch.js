import {
  SHRINE_REACH, nearestPoolCell, nearestShrine, poolEnterLine, poolMeter, poolUnder, shrineCells, shrineEnterLine, shrineMeter,
} from '../arena/index.js';

/**
 * The shrine or pool the player stands at: the meter of the heads-up display, and the line
 * written on walking into a shrine's reach or into a pool.
 *
 * @typedef {object} WatchParts
 * @property {any} record the loaded arena
 * @property {import('../arena/arena-world.js').Arena} world
 * @property {any} session
 * @property {() => { x: number, y: number, z: number, eyeHeight: number }} body
 * @property {() => number} team
 * @property {() => number} characterClass
 * @property {(line: any) => void} write
 */

const NO_SITE = -1;
const BIAS_NEAR = 97;
const ARCANIST = 1;
const NOTHING_NEAR = 'B tells how a shrine or pool stands: face one nearby. Shrines bias on their own while you stand near them, pools while you stand in them.';

export class SiteWatch {
  shrineInside = NO_SITE;
  poolInside = NO_SITE;

  /** @param {WatchParts} parts */
  constructor(parts) {
    this.parts = parts;
    this.cells = shrineCells(parts.record.grid);
    this.declared = new Set((parts.record.world?.pools ?? []).map((/** @type {{ index: number }} */ pool) => pool.index));
  }

  /** The meter of this moment, with the entering lines written. */
  meter() {
    const { session, world, record } = this.parts;
    const body = this.parts.body();
    const rules = session.rules ?? {};
    const reach = Number(rules.shrineRange) > 0 ? Number(rules.shrineRange) : SHRINE_REACH;
    const vitals = session.vitals;
    const dead = Boolean(vitals?.dead);
    const myTeam = this.parts.team();
    const under = poolUnder(record.grid, this.declared, body);
    const near = this.cells.size > 0 ? nearestShrine(world, this.cells, body, reach + 96) : null;
    const shrine = near ? (session.shrines ?? []).find((/** @type {any} */ site) => site.id === near.id) : null;

    const insideShrine = near && shrine && near.gap <= reach && !dead ? near.id : NO_SITE;
    if (insideShrine !== NO_SITE && insideShrine !== this.shrineInside) this.parts.write(shrineEnterLine(shrine));
    this.shrineInside = insideShrine;
    const insidePool = under && !under.inert && !dead ? under.id : NO_SITE;
    if (insidePool !== NO_SITE && insidePool !== this.poolInside) {
      this.parts.write(poolEnterLine((session.pools ?? []).find((/** @type {any} */ pool) => pool.id === insidePool)));
    }
    this.poolInside = insidePool;

    if (under) {
      const pool = (session.pools ?? []).find((/** @type {any} */ site) => site.id === under.id) ?? null;
      return poolMeter({
        pool, id: under.id, inert: under.inert, inside: true, myTeam, biasingFlag: Boolean(vitals?.biasing), dead,
        characterClass: this.parts.characterClass(), ruleBits: rules.ruleBits ?? 0,
      });
    }
    if (!near || !shrine) return null;
    return shrineMeter({
      shrine, gap: near.gap, reach, myTeam, kind: shrine.kind ?? 0, biasingFlag: Boolean(vitals?.biasing), inPool: Boolean(vitals?.inPool),
      dead, captureTheFlag: Boolean(rules.captureTheFlag), ruleBits: rules.ruleBits ?? 0,
    });
  }

  /**
   * The bias key: the shrine at hand asks the server to bias it; a pool tells how it stands.
   * @param {(message: { type: string, shrine: number }) => void} send
   */
  bias(send) {
    const { session, world, record } = this.parts;
    const body = this.parts.body();
    const under = poolUnder(record.grid, this.declared, body);
    const near = under ? null : nearestShrine(world, this.cells, body, BIAS_NEAR);
    if (near && (session.shrines ?? []).some((/** @type {any} */ site) => site.id === near.id)) {
      send({ type: 'biasedShrine', shrine: near.id });
      return;
    }
    const pool = under ?? nearestPoolCell(record.grid, this.declared, body);
    if (!pool) {
      this.parts.write({ parts: [NOTHING_NEAR], cls: 'sys', category: 'objectives' });
      return;
    }
    if (pool.inert) {
      this.parts.write({ parts: ['Not a mana pool: decoration only - it can\'t be biased.'], cls: 'sys', category: 'objectives' });
      return;
    }
    if (this.parts.characterClass() === ARCANIST) {
      this.parts.write({ parts: ['Arcanists cannot bias pools.'], cls: 'sys', category: 'objectives' });
      return;
    }
    const state = poolEnterLine((session.pools ?? []).find((/** @type {any} */ site) => site.id === pool.id));
    this.parts.write(state);
    this.parts.write({ parts: [under ? 'Pools bias on their own while you stand in them.' : 'Step into the pool to bias it.'], cls: 'sys', category: 'objectives' });
  }
}

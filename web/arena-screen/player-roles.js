import { ORB_STATES } from '../arena/index.js';
import { CHAOS_GOBLIN, SANTA } from '../catalogue/index.js';

/**
 * What the match's events and objectives make of a shown player: the event goblin with its
 * health, the bounty target, the orb it carries; and the art its look is drawn with (the event
 * figure's fall-back once the figure's own art is missing). Taken once a frame from the
 * session; nothing is allocated.
 *
 * @typedef {{ hp: number, maxHp: number }} GoblinHealth
 * @typedef {{ goblin?: ({ id: number } & GoblinHealth) | null, bountyId?: number } | null | undefined} EventsState
 * @typedef {{ team: number, state: number, carrier: number }} OrbState
 * @typedef {{ loaded: (key: string) => boolean, drawn: (key: string, fallback: string) => string }} LookArtState
 * @typedef {{ id: number, goblin?: GoblinHealth | null, bounty?: boolean, orbTeam?: number }} RoledPlayer
 */

const NONE = Object.freeze([]);
const FALLBACKS = new Map([[CHAOS_GOBLIN.lookWire, null], [SANTA.lookWire, SANTA.fallbackArt]]);

/**
 * The art a player's look is drawn with, and whether it is loaded.
 * @param {number} wire the look on the wire
 * @param {string | null | undefined} art the look's own art key
 * @param {LookArtState | null | undefined} looks
 * @param {{ art: string | null, artLoaded: boolean }} out
 */
export function drawnLookArt(wire, art, looks, out) {
  const fallback = FALLBACKS.get(wire);
  const key = art && fallback && looks ? looks.drawn(art, fallback) : art || null;
  out.art = key;
  out.artLoaded = key !== null && Boolean(looks?.loaded(key));
  return out;
}

export class PlayerRoles {
  goblinId = 0;
  /** @type {GoblinHealth | null} */
  goblin = null;
  bountyId = 0;
  /** @type {readonly (OrbState | null | undefined)[] | null} */
  orbs = null;

  /** The session's goblin, bounty and orbs of this frame. @param {EventsState} events @param {readonly any[] | null | undefined} orbs */
  take(events, orbs) {
    const goblin = events?.goblin;
    this.goblinId = Number(goblin?.id) || 0;
    this.goblin = this.goblinId > 0 ? /** @type {GoblinHealth} */ (goblin) : null;
    this.bountyId = Number(events?.bountyId) || 0;
    this.orbs = orbs ?? null;
  }

  /** Sets a shown player's roles. @param {RoledPlayer} player */
  apply(player) {
    const id = player.id;
    player.goblin = id === this.goblinId ? this.goblin : null;
    player.bounty = id === this.bountyId && id > 0;
    player.orbTeam = this.carried(id);
  }

  /** Whether a player is the event goblin. @param {number} id */
  isGoblin(id) {
    return id > 0 && id === this.goblinId;
  }

  /** The team of the orb a player carries, 0 for none. @param {number} id */
  carried(id) {
    for (const orb of this.orbs ?? NONE) if (orb?.state === ORB_STATES.carried && orb.carrier === id) return Number(orb.team) || 0;
    return 0;
  }
}

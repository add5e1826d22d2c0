import { PlayerList, nextRosterMode, rosterKeyMessage, rosterMode } from '../hud/index.js';
import { className } from '../shell/character-classes.js';
import { makeElement } from '../shell/dom.js';
import { prefStore } from '../shell/pref-store.js';

/**
 * The player list at the top right, drawn from the session's players a few times a second in
 * the mode its key cycles through. The Classic display shows its own.
 * @typedef {import('./arena-screen.js').ArenaScreen} ArenaScreen
 * @typedef {import('../hud/roster.js').RosterEntry} RosterEntry
 */

const ROSTER_KEY = 'hud.roster';
const EVERY_MS = 250;

export class PlayerRoster {
  at = -Infinity;

  /** @param {ArenaScreen} screen */
  constructor(screen) {
    this.screen = screen;
    this.element = makeElement('div#hud-players');
    this.list = new PlayerList(this.element);
  }

  /** @returns {RosterEntry[]} everyone in the arena, the player included */
  entries() {
    const { session, character } = this.screen;
    const me = session.arenaPlayerId;
    const deaths = this.screen.events.deathTimes;
    /** @type {RosterEntry[]} */
    const entries = [];
    for (const player of session.players?.values() ?? []) {
      if (player.id === me) continue;
      const deadSince = deaths.get(player.id) ?? 0;
      entries.push({
        id: player.id, name: String(player.name ?? `#${player.id}`), team: player.team ?? 0, dead: Boolean(player.dead), bot: Boolean(player.bot), me: false,
        cls: className(player.class ?? 0), level: player.level ?? 0, deadSince, exact: deadSince > 0, calledAt: 0,
      });
    }
    const ownDeath = deaths.get(me) ?? 0;
    entries.push({
      id: me, name: String(character?.name ?? ''), team: this.screen.team, dead: Boolean(session.vitals?.dead), bot: false, me: true,
      cls: className(character?.class ?? 0), level: session.progress?.level ?? character?.level ?? 1, deadSince: ownDeath, exact: ownDeath > 0, calledAt: 0,
    });
    return entries;
  }

  /** @param {number} people */
  mode(people) {
    return rosterMode(prefStore.get(ROSTER_KEY), people);
  }

  /** @param {number} now */
  frame(now) {
    if (now - this.at < EVERY_MS && now >= this.at) return;
    this.at = now;
    if (this.screen.classicHud) {
      this.element.hidden = true;
      return;
    }
    const entries = this.entries();
    const freeForAll = this.screen.freeForAll();
    this.list.render({
      mode: this.mode(entries.length), entries, ownTeam: this.screen.team, freeForAll, teamless: freeForAll, noBots: false,
      now: this.screen.session.now?.() ?? Date.now(),
    });
  }

  /** The next mode, stored; gives its notice. */
  cycle() {
    const mode = nextRosterMode(this.mode((this.screen.session.players?.size ?? 0) + 1));
    prefStore.set(ROSTER_KEY, mode);
    this.at = -Infinity;
    return rosterKeyMessage(mode);
  }

  dispose() {
    this.list.dispose();
  }
}

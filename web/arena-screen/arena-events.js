import { categoryOf } from '../hud/index.js';
import { closeReasonText } from '../session/index.js';
import { className } from '../shell/character-classes.js';
import { teamName } from '../hud/index.js';

/**
 * The session's events while the arena screen runs, turned into what the player sees: the
 * own body placed by the server, chat lines, players entering and leaving, the combat stream,
 * and refreshes of the heads-up display.
 *
 * @typedef {import('./arena-screen.js').ArenaScreen} ArenaScreen
 */

const ARCH_MAGUS = 4;
const MOST_DEPARTED = 256;
const SYSTEM_PREFIX = /^\s*\[System\]\s*/;

/** @param {any} player */
function joinName(player) {
  const name = String(player?.name ?? '');
  return player?.class === ARCH_MAGUS ? `[ARCH MAGUS] ${name}` : name;
}

export class ArenaEvents {
  /** @type {Map<number, string>} the names of players who left, for later lines */
  #departed = new Map();

  /** @param {ArenaScreen} screen */
  constructor(screen) {
    this.screen = screen;
  }

  /** @param {number} id */
  departedName(id) {
    return this.#departed.get(id) ?? null;
  }

  /** The handlers the screen puts in place of the session's. */
  handlers() {
    const screen = this.screen;
    const refresh = () => screen.refreshHud(performance.now(), true);
    return {
      yanked: (/** @type {any} */ place) => screen.movement.yanked(place),
      chat: (/** @type {any} */ line) => this.chat(line),
      closed: (/** @type {string} */ reason) => screen.stop(false, closeReasonText(String(reason ?? ''))),
      vitals: refresh,
      progress: refresh,
      wallCount: refresh,
      match: refresh,
      playerJoined: (/** @type {any} */ player) => this.joined(player),
      playerLeft: (/** @type {any} */ player) => this.left(player),
      combat: (/** @type {any} */ event) => this.combat(event),
      mechanics: (/** @type {any} */ states) => screen.mechanics?.reconcileMechanics?.(states),
    };
  }

  /** A chat line of the session. @param {any} line */
  chat(line) {
    if (!line || typeof line !== 'object') return;
    const text = String(line.text ?? '');
    const category = categoryOf(line);
    if (line.from === 0 || line.chatType === 3 && !line.name) {
      this.screen.lines.line(text.replace(SYSTEM_PREFIX, ''), 'system', category);
      return;
    }
    const from = Number(line.from);
    this.screen.lines.line([{ player: from, capital: true }, `: ${text}`], line.chatType === 2 ? 'team' : 'chat', category);
  }

  /** @param {any} player */
  joined(player) {
    if (!player || player.id === this.screen.session.arenaPlayerId) return;
    this.#departed.delete(player.id);
    this.screen.lines.system(`${joinName(player)} (${teamName(player.team)} ${className(player.class)}) entered the arena.`);
  }

  /** @param {any} player */
  left(player) {
    if (!player) return;
    this.#departed.set(player.id, String(player.name ?? ''));
    if (this.#departed.size > MOST_DEPARTED) this.#departed.delete(this.#departed.keys().next().value);
    if (!this.screen.running) return;
    this.screen.lines.system(`${String(player.name ?? '')} left the arena.`);
  }

  /** The combat stream. @param {any} event */
  combat(event) {
    if (!event || typeof event !== 'object') return;
    const screen = this.screen;
    switch (event.type) {
      case 'hurt':
        screen.hud.hurt(Number(event.damage) || 0, screen.session.vitals?.maxHp ?? 0, Number(event.attackerId) || 0, screen.session.arenaPlayerId);
        screen.refreshHud(performance.now(), true);
        break;
      case 'hit':
        screen.hud.hitMarker('hit');
        break;
      default:
    }
  }

  /**
   * The placed players' billboards of this frame.
   * @param {number} now
   * @param {any[]} list
   */
  playerBillboards(now, list) {
    return list;
  }
}

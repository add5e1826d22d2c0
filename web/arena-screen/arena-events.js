import { AnnouncerPriority, killStreakKey, spreeKey } from '../audio/index.js';
import { HitFeedback } from '../hud/index.js';
import {
  HEAL_KINDS, HealLines, KillMemory, ObjectiveNews, calledLine, deathNews, experienceLine, hitLine, joinedLine, killLine, leftLine, orbNews,
  raiseNews, resistedLine, spellObjectLine,
} from '../arena/index.js';
import { categoryOf } from '../hud/index.js';
import { closeReasonText } from '../session/index.js';
import { prefStore } from '../shell/pref-store.js';
import { playerMonster } from './monster-roles.js';

/**
 * The session's events while the arena screen runs, turned into what the player sees: the
 * own body placed by the server, chat lines, players entering and leaving, kills, deaths,
 * raises, ghost calls and heals written once each, the combat log's hits and experience, the
 * spell objects the player dispels, loses or sets off, the effects that land on him, and
 * refreshes of the heads-up display.
 *
 * @typedef {import('./arena-screen.js').ArenaScreen} ArenaScreen
 * @typedef {import('../arena/line-words.js').Roster} Roster
 */

const MOST_DEPARTED = 256;
// A call of this kind brings the target's ghost to the caster.
const CALL_TO_CASTER = 2;
const SYSTEM_PREFIX = /^\s*\[System\]\s*/;
const LEVEL_UP = /^Level up! You are now level (\d+)/;
const ASCENSION = /^\[Ascension\] (.+) reached Ascension (\d+)(?:, the highest)?!$/;

/** @param {unknown} value */
const id = (value) => (Number.isInteger(value) ? /** @type {number} */ (value) : -1);

export class ArenaEvents {
  /** @type {Map<number, string>} the names of players who left, for later lines */
  #departed = new Map();
  /** @type {Map<number, number>} player id to the time it died */
  deathTimes = new Map();
  leaving = false;

  /** @param {ArenaScreen} screen */
  constructor(screen) {
    this.screen = screen;
    this.memory = new KillMemory();
    this.heals = new HealLines();
    this.objectives = new ObjectiveNews();
    const session = screen.session;
    const events = this;
    /** @type {Roster} */
    this.roster = {
      get selfId() {
        return session.arenaPlayerId;
      },
      get selfTeam() {
        return screen.team;
      },
      who(player) {
        if (player === session.arenaPlayerId) return { name: String(screen.character?.name ?? ''), team: screen.team, characterClass: screen.character?.class ?? 0 };
        const known = session.players?.get(player);
        const monster = playerMonster(session.monsters, player, known?.look)?.name ?? null;
        if (known) return { name: known.name, team: known.team, characterClass: known.class, monster };
        return monster ? { name: monster, team: 0, characterClass: 0, monster } : null;
      },
      departed: (player) => events.#departed.get(player) ?? null,
      spellName: (spell) => screen.spellBook?.get?.(spell)?.name ?? null,
    };
    const ffa = () => Boolean(screen.freeForAll?.());
    const teamOf = (/** @type {number} */ player) => events.roster.who(player)?.team ?? 0;
    this.hits = new HitFeedback({
      get me() {
        return session.arenaPlayerId;
      },
      spellType: (spell) => screen.spellBook?.get?.(spell)?.type,
      known: (player) => events.roster.who(player) !== null,
      teamKill: (a, b) => !ffa() && teamOf(a) !== 0 && teamOf(a) === teamOf(b),
      monsterArticle: (player) => playerMonster(session.monsters, player, session.players?.get(player)?.look)?.article ?? null,
      nameOf: (player) => events.roster.who(player)?.name ?? events.#departed.get(player) ?? `#${player}`,
      teamOf,
      ffa,
    });
  }

  /** The hit marker, hit text, kill banner and announcer line of a combat event. @param {import('../hud/hit-feedback.js').HitResult} result */
  feedback({ marker, text, banner, announce }) {
    const hud = this.screen.hud;
    if (marker) this.marker(marker);
    if (text) hud.hitText?.(text);
    if (banner) hud.killBanner?.(banner);
    if (!announce) return;
    const keys = [killStreakKey(announce.multiKill), spreeKey(announce.spree)].filter((key) => key !== undefined);
    if (keys.length > 0) this.screen.audio?.playAnnouncerLines(keys, 0, AnnouncerPriority.ownKill);
  }

  /** The crosshair's hit marker, with its tick when the hit sound is on (a kill ticks with its line). @param {'hit' | 'kill' | 'heal'} marker */
  marker(marker) {
    this.screen.hud.hitMarker(marker);
    if (marker !== 'kill' && prefStore.get('hud.hitMarker') !== '0' && prefStore.get('hud.hitSound') === '1') this.screen.audio?.playTick(marker);
  }

  /** @param {number} player */
  departedName(player) {
    return this.#departed.get(player) ?? null;
  }

  /** The handlers the screen puts in place of the session's. */
  handlers() {
    const screen = this.screen;
    const refresh = () => screen.refreshHud(performance.now(), true);
    return {
      yanked: (/** @type {any} */ place) => screen.movement.yanked(place ?? {}),
      chat: (/** @type {any} */ line) => this.chat(line),
      closed: (/** @type {string} */ reason) => screen.stop(false, closeReasonText(String(reason ?? ''))),
      vitals: refresh,
      progress: refresh,
      wallCount: refresh,
      wildHotbar: (/** @type {string} */ why) => {
        if (why === 'rerolled') screen.feed.rerolledAt = performance.now();
        refresh();
      },
      match: refresh,
      playerJoined: (/** @type {any} */ player) => this.joined(player),
      playerLeft: (/** @type {any} */ player) => this.left(player),
      playerMoved: (/** @type {any} */ player) => screen.scene.moved(player?.id, screen.session.now()),
      combat: (/** @type {any} */ event) => this.combat(event),
      mechanics: (/** @type {any} */ states) => screen.mechanics?.reconcileMechanics?.(states),
      sound: (/** @type {any} */ event) => screen.sounds.server(event),
      spellObjects: (/** @type {any[]} */ rows) => this.spellObjects(Array.isArray(rows) ? rows : []),
    };
  }

  /** A change of the spell objects: the objects and launch runes take it, and the player's own part is written. @param {any[]} rows */
  spellObjects(rows) {
    const screen = this.screen;
    const now = performance.now();
    for (const burst of screen.objects?.apply(rows, now, 0) ?? []) screen.fx?.objectBurst(burst, now);
    screen.ownEffects?.runes.note(rows);
    if (!screen.spellBook) return;
    for (const row of rows) screen.lines.write(spellObjectLine(row, this.roster, screen.spellBook));
  }

  /** A chat line of the session. @param {any} line */
  chat(line) {
    if (!line || typeof line !== 'object') return;
    const text = String(line.text ?? '');
    const category = categoryOf(line);
    if (line.from === 0) {
      const plain = text.replace(SYSTEM_PREFIX, '');
      this.screen.lines.line(plain, 'system', category);
      const level = LEVEL_UP.exec(plain);
      if (level) {
        this.screen.featToasts.level(Number(level[1]));
        this.screen.tips?.trigger('levelUp');
        this.screen.sounds.feat('level');
      }
      const ascension = ASCENSION.exec(plain);
      if (ascension && ascension[1].toLowerCase() === String(this.screen.character?.name ?? '').toLowerCase()) {
        this.screen.featToasts.ascension(Number(ascension[2]));
        this.screen.sounds.feat('level');
      }
      return;
    }
    const from = this.roster.who(id(line.from));
    const name = String(line.name || from?.name || `#${line.from}`);
    this.screen.lines.line([{ ref: id(line.from), text: name, team: from?.team ?? 0, characterClass: from?.characterClass ?? 0 }, `: ${text}`], 'chat', category);
  }

  /** @param {any} player */
  joined(player) {
    if (!player || player.id === this.screen.session.arenaPlayerId) return;
    this.#departed.delete(player.id);
    const monster = playerMonster(this.screen.session.monsters, player.id, player.look)?.name ?? null;
    this.screen.lines.write(joinedLine({ name: String(player.name ?? ''), team: player.team, characterClass: player.class, monster, npc: this.#npcLook(player.look) }));
  }

  /** @param {any} player */
  left(player) {
    if (!player) return;
    this.#departed.set(player.id, String(player.name ?? ''));
    if (this.#departed.size > MOST_DEPARTED) this.#departed.delete(/** @type {number} */ (this.#departed.keys().next().value));
    this.memory.forget(player.id);
    this.deathTimes.delete(player.id);
    this.screen.scene.forget(player.id);
    const monster = playerMonster(this.screen.session.monsters, player.id, player.look)?.name ?? null;
    this.screen.lines.write(leftLine({ name: String(player.name ?? ''), monster, npc: this.#npcLook(player.look) }, this.leaving || !this.screen.running));
  }

  /** Whether a look is one only non-players wear. @param {unknown} look */
  #npcLook(look) {
    return typeof look === 'number' && this.screen.richArt?.looksCatalogue?.lookNpcOnly(look) === true;
  }

  /** The combat stream. @param {any} event */
  combat(event) {
    if (!event || typeof event !== 'object') return;
    const screen = this.screen;
    const now = performance.now();
    switch (event.type) {
      case 'death':
        this.death(event, now);
        break;
      case 'kill':
        this.kill(event);
        break;
      case 'raised':
        this.raised(event);
        break;
      case 'called': {
        if (event.kind === CALL_TO_CASTER) this.resetSmoothing(id(event.targetId));
        const { line, toast } = calledLine({ playerId: id(event.playerId), targetId: id(event.targetId), kind: event.kind }, this.roster);
        screen.lines.write(line);
        if (toast) screen.lines.toast(toast);
        break;
      }
      case 'translocated':
        this.resetSmoothing(id(event.playerId));
        break;
      case 'log':
        if (HEAL_KINDS.has(event.kind)) {
          const { line, note } = this.heals.take(event, this.roster, { now, missNotes: true });
          screen.lines.write(line);
          if (note) screen.hud.healNote(note.text, note.cls, note.ms);
        } else {
          screen.lines.write(hitLine(event, this.roster));
        }
        this.feedback(this.hits.log(event, now));
        break;
      case 'exp':
        screen.lines.write(experienceLine(event, this.roster));
        break;
      case 'hurt':
        screen.hud.hurt(Number(event.damage) || 0, screen.session.vitals?.maxHp ?? 0, id(event.attackerId), screen.session.arenaPlayerId);
        if (Number(event.damage) > 0) screen.sounds.play('hurt');
        screen.tips?.fought();
        screen.refreshHud(now, true);
        break;
      case 'hit': {
        const { text } = this.hits.confirmHit(id(event.victimId), now);
        this.marker('hit');
        screen.tips?.fought();
        if (text) screen.hud.hitText?.(text);
        break;
      }
      case 'targeted':
        screen.lines.write(resistedLine(event, this.roster));
        screen.ownEffects?.combat(event, now);
        screen.spellVisuals?.combat(event, now);
        break;
      case 'effect':
        screen.ownEffects?.combat(event, now);
        screen.spellVisuals?.combat(event, now);
        break;
      case 'projectile':
      case 'impact':
      case 'lightningFork':
      case 'bolt':
        screen.spellVisuals?.combat(event, now);
        break;
      case 'dispell':
        screen.sounds.dispell(screen.spellBook?.get?.(event.spellId), Number(event.x), Number(event.y));
        break;
      case 'castFailed':
        screen.casting?.castFailed(event);
        break;
      case 'shrine':
        this.news(this.objectives.shrine(event, this.roster, now));
        break;
      case 'pool':
        this.news(this.objectives.pool(event, this.roster, { standingIn: false }));
        break;
      case 'orb':
        this.news(orbNews(event, this.roster, this.screen.session.shrines ?? []));
        break;
      default:
    }
  }

  /** The lines and the toast of an objective's change. @param {{ lines: any[], toast: { text: string, kind: string } | null }} news */
  news({ lines, toast, sounds = [] }) {
    this.screen.sounds.objective(sounds);
    for (const line of lines) this.screen.lines.write(line);
    if (toast) this.screen.lines.toast(toast.text, toast.kind);
    this.screen.refreshHud(performance.now(), true);
  }

  /** A death, told once. @param {any} event @param {number} now */
  death(event, now) {
    const victim = id(event.victimId);
    if (!this.memory.death(victim)) return;
    this.deathTimes.set(victim, this.screen.session.now());
    const banner = this.hits.death(victim, id(event.killerId));
    if (banner) this.screen.hud.killBanner?.(banner);
    const self = this.screen.session.arenaPlayerId;
    this.screen.sounds.death(victim, id(event.killerId), self, victim === self ? null : this.screen.placeOf(victim), this.screen.movement.body);
    const news = deathNews({ victimId: victim, killerId: id(event.killerId) }, this.roster);
    if (news.vibrate) this.screen.output.rumble(news.vibrate);
    if (news.toast) this.screen.lines.toast(news.toast, 'bad');
  }

  /** A player moved by the server at once: its smoothed path starts afresh. @param {number} player */
  resetSmoothing(player) {
    if (player > 0) this.screen.session.mirror?.motion?.remove(player);
  }

  /** A kill, written once. @param {any} event */
  kill(event) {
    const victim = id(event.victimId);
    const told = this.memory.kill(victim);
    if (!told.fresh) return;
    const killer = id(event.creditedId ?? event.killerId);
    const { line, toast } = killLine({ victimId: victim, killerId: killer, spellId: event.spellId, cause: event.cause }, this.roster, told.again);
    this.screen.lines.write(line);
    if (killer === this.screen.session.arenaPlayerId && victim !== killer) this.screen.audio?.playTick('kill');
    if (toast && !toast.unlessShown) this.screen.lines.toast(toast.text, toast.kind);
  }

  /** @param {any} event */
  raised(event) {
    const target = id(event.targetId);
    const source = id(event.sourceId);
    const selfWasDead = target === this.screen.session.arenaPlayerId && Boolean(this.screen.session.vitals?.dead);
    const byPlayer = this.memory.raised(target, source, event.flag);
    this.deathTimes.delete(target);
    const { line, toast } = raiseNews({ targetId: target, sourceId: source, flag: event.flag }, this.roster, { byPlayer, selfWasDead });
    this.screen.lines.write(line);
    if (toast) this.screen.lines.toast(toast, 'good');
  }
}

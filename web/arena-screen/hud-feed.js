import {
  CRESCENDO_DOUBLE, ECHO, SPIRIT_COMPANION, castCosts, castDelay, companionSlot, echoSlot, ghostView, spellKind, spellPointsAt,
  spellScope, targetName, valhallaView,
} from '../arena/index.js';
import { expNumbersAlways, hudSettings, wallCounterView } from '../hud/index.js';
import { ascensionOf, isArchMagus } from '../menus/rules/index.js';
import { interfaceMode } from '../shell/settings.js';
import { spellDetails } from '../spells/index.js';
import { castRules } from './cast-rules.js';
import { prepareEffectRows } from './effect-rows.js';
import { monsterPlate } from './monster-roles.js';
import { wildSlotLevel } from './wild-hand.js';

/**
 * What the arena screen pushes into the heads-up display: every value and text it shows is
 * computed here from the session and the screen, and handed to the `HudSink`. The feed runs
 * at most every 100 milliseconds unless forced.
 *
 * @typedef {object} HudSink the heads-up display's calls (the Modern display's names)
 * @property {(view: object) => void} vitals
 * @property {(level: number, exp: number, start: number, next: number, max: boolean, real?: number | null, ascension?: object | null) => void} progress
 * @property {(match: { combat: number, objective: number, bonus: number } | null) => void} matchExp
 * @property {(slots: (object | null)[], selected: number, left: number, length: number) => void} spellBar
 * @property {(wild: boolean, flash: boolean) => void} spellBarWild
 * @property {(rows: object[]) => void} effectList
 * @property {(text: string | null, teamClass: string) => void} targetName
 * @property {(ally: boolean) => void} crosshairAlly
 * @property {(team: number) => void} crosshairTeam
 * @property {(always: boolean) => void} expNumbers
 * @property {(text: string | null, soft: boolean) => void} castBlock
 * @property {(dead: boolean, text: string) => void} ghostView
 * @property {(text: string | null) => void} valhallaView
 * @property {(on: boolean, god: boolean) => void} invulnerable
 * @property {(view: object | null) => void} poolMeter
 * @property {(shrines: object[], pools: object[], orbs: object | null) => void} sites
 * @property {(view: object | null, replacedAt: number) => void} wallCount
 * @property {(text: string, className: string, ms?: number) => void} healNote
 * @property {(text: string, className: string) => void} toast
 * @property {(damage: number, maxHp: number, attacker: number, me: number) => void} hurt
 * @property {(kind: string) => void} hitMarker
 *
 * @typedef {object} FeedFacts what the feed reads of the screen
 * @property {any} session
 * @property {import('../spells/spell-lists.js').SpellLists | null} spellBook
 * @property {() => number[]} slots the usable slots' spell ids
 * @property {() => number} selected
 * @property {(index: number) => void} select
 * @property {() => number} lastCastAt
 * @property {() => { id: number, dead: boolean, team: number, name: string, class: number, level: number } | null} target
 * @property {() => { text: string, soft: boolean } | null} castBlock
 * @property {() => number} quickness the character's quickness
 * @property {(spell: object) => number} [spellLevel] the list level at which the character's lists grant a spell
 * @property {() => object | null} siteMeter the shrine or pool meter
 * @property {() => [object[], object[], object | null]} siteSummary the shrines, pools and orbs summary
 * @property {(target: { team: number, goblin?: boolean, monster?: boolean } | null) => boolean} [allyAimed] the crosshair marks the target
 *   as an ally
 * @property {() => boolean} [inValhalla] the player stands in Valhalla
 * @property {() => { class: number, level: number } | null} [own] the character's class and its own level
 * @property {() => { byte: number, classic: boolean }} [companion] the character's Spirit Companion byte, and whether the Classic interface runs
 * @property {(image: number) => boolean} listedImage whether the game's image list has an image
 * @property {() => number} [crescendoUntil] when a Crescendo cashed in on the player ends (page time)
 * @property {(effects: { spellId: number, remainingMs: number }[], now: number) => readonly { spellId: number, remainingMs: number }[]} [ownEffects]
 *   the effect list made of the server's effects: its news written, passing effects added
 */

const FEED_MS = 100;
const WILD_FLASH_MS = 1600;

export class HudFeed {
  lastAt = -Infinity;
  rerolledAt = -Infinity;

  /** @param {HudSink} sink @param {FeedFacts} facts */
  constructor(sink, facts) {
    this.sink = sink;
    this.facts = facts;
  }

  /** The cast delay in milliseconds. */
  delay() {
    const { session } = this.facts;
    return castDelay(session.castDelayMs, session.statRules, this.facts.quickness());
  }

  /**
   * The spell bar's entries: one per slot of the bar (the Wild Hotbar's hand while one is
   * dealt), nothing for an empty one; each costs what its cast costs.
   * @param {number} now
   */
  slotsView(now) {
    const { session, spellBook } = this.facts;
    const vitals = session.vitals;
    const dead = Boolean(vitals?.dead);
    const level = session.progress?.level ?? 1;
    const rules = castRules(session);
    return this.facts.slots().map((id, slot) => {
      const spell = id > 0 && spellBook ? spellBook.get(id) : undefined;
      if (!spell) return id > 0 ? { spellId: id, name: `#${id}`, sp: 0, fatigue: 0, kind: 'effect', usable: false } : null;
      const facts = {
        spellLevel: this.facts.spellLevel?.(spell) ?? 1,
        characterLevel: level,
        wildLevel: wildSlotLevel(session, slot),
        costFactor: rules.costFactor(spell),
        fatigueFactor: rules.fatigueFactor(spell),
        maxSpellPoints: vitals?.maxMana ?? 0,
        maxFatigue: vitals?.maxFatigue ?? 0,
        lifegiving: rules.lifegiving,
      };
      const costs = castCosts(spell, facts);
      const ready = now - this.facts.lastCastAt() >= this.delay();
      const enough = vitals ? vitals.mana >= costs.sp && vitals.fatigue >= costs.fatigue : false;
      const echo = id === ECHO ? echoSlot(spell.name, session.echo, session.now?.() ?? Date.now(), spellPointsAt(spell, facts) / 100) : null;
      const companion = id === SPIRIT_COMPANION && this.facts.companion ? this.facts.companion() : null;
      const summon = companion ? companionSlot(spell.name, companion.byte, companion.classic) : null;
      const tip = [spellDetails(spell, spellBook), summon?.tip, echo?.tip].filter(Boolean).join('\n');
      return {
        spellId: id,
        name: echo?.name ?? summon?.name ?? spell.name,
        ...(tip ? { tip } : {}),
        sp: costs.sp,
        fatigue: costs.fatigue,
        kind: spellKind(spell.type),
        scope: spellScope(spellBook, spell),
        usable: !dead && (Boolean(vitals?.god) || (enough && ready)),
      };
    });
  }

  /**
   * The player's active effects, with their time left and their spell's picture.
   * @param {number} now
   */
  effectRows(now) {
    const { session, spellBook } = this.facts;
    const clock = session.now?.() ?? now;
    const listed = (session.effects ?? []).map((/** @type {any} */ effect) => {
      const left = Number.isFinite(effect.at) ? effect.remainingMs - (clock - effect.at) : effect.remainingMs;
      return { spellId: effect.spellId, remainingMs: Math.max(0, left) };
    });
    const own = this.facts.ownEffects?.(listed, now) ?? listed;
    const rows = prepareEffectRows(own, { spell: (id) => spellBook?.get?.(id), listedImage: this.facts.listedImage });
    const crescendo = (this.facts.crescendoUntil?.() ?? 0) - now;
    if (crescendo > 0) rows.push({ name: CRESCENDO_DOUBLE, remainingMs: crescendo });
    return rows;
  }

  /**
   * Pushes the whole feed.
   * @param {number} now
   * @param {boolean} [force]
   */
  refresh(now, force = false) {
    if (!force && now - this.lastAt < FEED_MS) return;
    this.lastAt = now;
    const { sink } = this;
    const { session } = this.facts;
    const vitals = session.vitals;
    if (vitals) {
      sink.vitals({
        hp: vitals.hp, maxHp: vitals.maxHp, sp: vitals.mana, maxSp: vitals.maxMana, fatigue: vitals.fatigue, maxFatigue: vitals.maxFatigue,
        running: Boolean(vitals.running), inPool: Boolean(vitals.inPool), ley: vitals.ley ?? 0,
        songManaPct: vitals.songRates?.mana ?? 0, songFatiguePct: vitals.songRates?.fatigue ?? 0,
      });
    }
    const progress = session.progress;
    if (progress) {
      const cap = session.maxLevel > 0 && progress.level >= session.maxLevel;
      const own = this.facts.own?.() ?? null;
      // A level sync plays below the character's own level; at the cap the ascension counts.
      const real = own && own.level > progress.level ? own.level : null;
      const ascension = cap && own && !isArchMagus(own.class) ? ascensionOf({ class: own.class, level: progress.level, experience: progress.experience }, session.maxLevel) : null;
      sink.progress(progress.level, progress.experience, progress.levelStart, progress.nextLevel, cap, real, ascension);
    }
    sink.matchExp(session.arenaExp ?? null);
    sink.expNumbers(expNumbersAlways(hudSettings, interfaceMode()));
    sink.crosshairTeam(session.arenaTeam ?? 0);
    const slots = this.slotsView(now);
    if (this.facts.selected() >= slots.length) this.facts.select(0);
    const selected = this.facts.selected();
    const spell = this.facts.spellBook?.get?.(slots[selected]?.spellId ?? 0);
    const length = Math.max(1, this.delay());
    const left = spell ? Math.max(0, 1 - (now - this.facts.lastCastAt()) / length) : 0;
    sink.spellBar(slots, selected, left, length);
    sink.spellBarWild(Boolean(session.wildHotbar), now - this.rerolledAt < WILD_FLASH_MS);
    sink.effectList(this.effectRows(now));
    const clock = session.now?.() ?? Date.now();
    sink.wallCount(wallCounterView(session.walls, clock, hudSettings.on('hud.wallCount')), session.walls?.replacedAt ?? 0);
    const target = this.facts.target();
    const goblin = session.arenaEvents?.goblin;
    const aimedGoblin = target !== null && goblin?.id === target.id;
    const plate = target ? monsterPlate(session.monsters, target.id, session.players?.get(target.id)?.look, Boolean(target.dead)) : null;
    const named = target ? targetName({
      name: target.name, team: target.team, characterClass: target.class, level: target.level, dead: target.dead, goblin: aimedGoblin ? goblin : null,
      plateText: plate,
    }) : null;
    sink.targetName(named?.text ?? null, named?.cls ?? 't0');
    const notPlayer = aimedGoblin || plate !== null;
    sink.crosshairAlly(Boolean(this.facts.allyAimed?.(notPlayer ? { ...target, goblin: aimedGoblin, monster: plate !== null } : target)));
    const dead = Boolean(vitals?.dead);
    const ownShrine = (session.shrines ?? []).find((/** @type {any} */ shrine) => shrine && shrine.team === session.arenaTeam) ?? null;
    sink.ghostView(dead, ghostView({ dead, ownShrine, respawnWaitMs: vitals?.respawnMs ?? 0 }) ?? '');
    sink.valhallaView(valhallaView({ dead, inValhalla: Boolean(this.facts.inValhalla?.()) }));
    sink.invulnerable(Boolean(vitals?.invulnerable), Boolean(vitals?.god));
    sink.poolMeter(this.facts.siteMeter());
    sink.sites(...this.facts.siteSummary());
    const block = dead ? null : this.facts.castBlock();
    sink.castBlock(block?.text ?? null, block?.soft ?? false);
  }
}

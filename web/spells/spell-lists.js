import { GRAND_LIFEGIVING, lifegivingRules } from './lifegiving-rules.js';
import { applySpellPatches } from './patches/spell-patches.js';
import { SPELL_OVERRIDES } from './spell-overrides.js';
import { LIST_LEVELS, SpellType, field, nameOf } from './spell-file.js';

/**
 * @typedef {import('./spell-file.js').SpellFile} SpellFile
 * @typedef {import('./spell-file.js').SpellRecord} SpellRecord
 * @typedef {{ casterEffect: number, targetEffect: number, pulseMs: number, health: number, stackable: boolean }} Aura
 * @typedef {{ id: number, name: string, type: number, rec: SpellRecord, element: number, friendly: number,
 *   effect: number, areaEffectSpell: number, ethereal: boolean, damageByDistance: boolean, aura?: Aura }} Spell
 * @typedef {{ list: number, level: number }} Place a list and a 0-based level in it
 * @typedef {{ class: number, level: number, lists?: number[], listLevels?: number[] }} Character
 * @typedef {'death' | 'area' | 'caster' | 'target'} EffectRole
 */

/** Class tables by class number; other class numbers use the table of (class AND 3). */
const CLASS_KEYS = ['magician', 'arcanist', 'mentalist', 'cleric', '', 'druid', 'bard'];
const TABLE_CLASSES = [0, 1, 2, 3, 5, 6];
export const ARCH_MAGUS = 4;

/** The page's level gate: the grand level for Grand Lifegiving, 0 for every other spell. */
export function grandLevelGate(spell) {
  return spell.id === GRAND_LIFEGIVING ? lifegivingRules().grandLevel : 0;
}

/**
 * The page's withheld spells: Earthwall while its switch is off, the Shock Balls while theirs is.
 * @param {{ earthwall?: boolean, shockBall?: boolean }} switches
 */
export function switchedOffSpells({ earthwall = true, shockBall = true } = {}) {
  return (spell) => (!earthwall && spell.id === 365) || (!shockBall && (spell.id === 465 || spell.id === 466));
}

/** @param {SpellRecord} record @param {number} id @returns {Spell} */
function spellOf(record, id) {
  const override = SPELL_OVERRIDES[id] ?? {};
  const friendly = field(record, 'friendly');
  /** @type {Spell} */
  const spell = {
    id,
    name: nameOf(record),
    type: field(record, 'type'),
    rec: record,
    element: field(record, 'element'),
    friendly: override.friendly ?? (friendly === 1 || friendly === 2 ? friendly : 0),
    effect: override.effect ?? field(record, 'effect'),
    areaEffectSpell: override.areaEffectSpell ?? 0,
    ethereal: override.ethereal ?? false,
    damageByDistance: override.damageByDistance ?? false,
  };
  if (override.aura) spell.aura = override.aura;
  return spell;
}

export class SpellLists {
  /** @param {SpellFile} spellFile the spell file as the derived data gives it */
  constructor(spellFile) {
    const { file, applied } = applySpellPatches(spellFile);
    this.file = file;
    this.applied = applied;
    /** @type {(spell: Spell) => boolean} set by the page */
    this.withheld = () => false;
    /** @type {(spell: Spell) => number} the least character level that knows the spell; set by the page */
    this.levelGate = grandLevelGate;
    /** @type {Map<number, Spell>} */
    this.spells = new Map(file.records.map((record, i) => [i + 1, spellOf(record, i + 1)]));
    /** @type {Map<number, Place[]>} */
    this.places = new Map();
    file.lists.forEach((list, i) => {
      list.levels.forEach((id, level) => {
        if (!id) return;
        if (!this.places.has(id)) this.places.set(id, []);
        this.places.get(id).push({ list: i + 1, level });
      });
    });
    /** @type {Map<number, number>} list number to the class whose table holds it */
    this.listClasses = new Map();
    for (const cls of TABLE_CLASSES) {
      for (const list of this.tableOf(cls)) if (!this.listClasses.has(list)) this.listClasses.set(list, cls);
    }
    this.gameMasterLists = file.lists
      .map((_, i) => i + 1)
      .filter((n) => !this.listClasses.has(n) && file.lists[n - 1].levels.some((id) => this.spells.has(id)));
    this.allGodLists = [...new Set(TABLE_CLASSES.flatMap((cls) => this.tableOf(cls)))].concat(this.gameMasterLists);
  }

  /** @param {number} cls @returns {number[]} the class table's lists, without empty slots */
  tableOf(cls) {
    const table = this.file.classLists?.[CLASS_KEYS[cls]];
    return Array.isArray(table) ? table.filter((n) => Number.isInteger(n) && n >= 1 && n <= this.file.lists.length) : [];
  }

  /** @param {number} id @returns {Spell | undefined} */
  get(id) {
    return id > 0 ? this.spells.get(id) : undefined;
  }

  /** @param {Spell | number} spell */
  spellOf(spell) {
    return typeof spell === 'number' ? this.get(spell) : spell;
  }

  /** The class's lists; the Arch Magus sees every class's lists and the game-master lists. */
  classLists(cls) {
    if (cls === ARCH_MAGUS) return this.godLists();
    return this.tableOf(cls >= 0 && cls <= 6 ? cls : cls & 3);
  }

  godLists() {
    return [...this.allGodLists];
  }

  gmLists() {
    return [...this.gameMasterLists];
  }

  /** @param {number} list */
  isGmList(list) {
    return this.gameMasterLists.includes(list);
  }

  /** Whether none of the spell's places lies in a class list. */
  gmOnly(spell) {
    const id = this.spellOf(spell)?.id;
    return !(this.places.get(id) ?? []).some((place) => this.listClasses.has(place.list));
  }

  /** @param {number} list */
  listClass(list) {
    return this.listClasses.get(list) ?? -1;
  }

  /** @param {number} list */
  listName(list) {
    const name = list >= 1 ? String(this.file.lists[list - 1]?.name ?? '').trim() : '';
    return name || `List ${list}`;
  }

  /**
   * The character's lists with their research levels; the Arch Magus has every god list at 49.
   * @param {Character} character
   * @returns {Array<{ list: number, research: number }>}
   */
  listsOf(character) {
    if (character.class === ARCH_MAGUS) return this.allGodLists.map((list) => ({ list, research: LIST_LEVELS }));
    const lists = character.lists ?? this.classLists(character.class);
    // Lists as the session decodes them are byte arrays: mapped through Array.from, not their own map.
    return Array.from(lists, (list, i) => ({ list, research: character.listLevels?.[i] ?? 0 })).filter(({ list }) => list > 0);
  }

  /** Whether a character of `level` with the list researched to `research` knows the spell at `position`. */
  knowsAt(spell, position, level, research) {
    return position >= 1 && position <= research && position <= level && level >= this.levelGate(spell);
  }

  /**
   * @param {Spell | number} spell @param {Character} character @param {boolean} [gm] a game master
   */
  canCast(spell, character, gm = false) {
    const known = this.spellOf(spell);
    if (!known || this.withheld(known)) return false;
    if (gm && !this.gmOnly(known)) return true;
    const lists = this.listsOf(character);
    for (const place of this.places.get(known.id) ?? []) {
      const own = lists.find(({ list }) => list === place.list);
      if (own) return this.knowsAt(known, place.level + 1, character.level, own.research);
    }
    return false;
  }

  /** The list level (1-based) where the character meets the spell. */
  spellLevel(spell, character) {
    const places = this.places.get(this.spellOf(spell)?.id) ?? [];
    const lists = new Set(this.listsOf(character).map(({ list }) => list));
    const place = places.find((candidate) => lists.has(candidate.list)) ?? places[0];
    return place ? place.level + 1 : 1;
  }

  /**
   * The spells the character knows, over its lists in order and each list's levels in order.
   * @param {Character} character
   * @returns {Array<{ spell: Spell, list: number, level: number }>}
   */
  known(character) {
    const taken = new Set();
    const out = [];
    for (const { list, research } of this.listsOf(character)) {
      this.file.lists[list - 1]?.levels.forEach((id, level) => {
        const spell = this.get(id);
        if (!spell || taken.has(id) || this.withheld(spell) || !this.knowsAt(spell, level + 1, character.level, research)) return;
        taken.add(id);
        out.push({ spell, list, level: level + 1 });
      });
    }
    return out;
  }

  /**
   * The spell that carries one part of a spell: a projectile's death and area effects, a
   * rune's death effect, a target spell's caster and target effects; the spell itself for
   * every other spell and role.
   * @param {Spell | number} spell @param {EffectRole} role
   */
  effectSpell(spell, role) {
    const known = this.spellOf(spell);
    if (!known) return undefined;
    const { type, rec } = known;
    if (type === SpellType.projectile && role === 'death') return this.get(field(rec, 'death_spell_effect'));
    if (type === SpellType.projectile && role === 'area') return this.get(field(this.get(known.areaEffectSpell)?.rec, 'target_spell_effect'));
    if (type === SpellType.rune && role === 'death') return this.get(field(rec, 'death_spell_effect'));
    if (type === SpellType.target && role === 'caster') return this.get(field(rec, 'caster_spell_effect'));
    if (type === SpellType.target && role === 'target') return this.get(field(rec, 'target_spell_effect'));
    return known;
  }
}

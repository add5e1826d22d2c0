import { spellScope } from '../arena/spell-scope.js';
import { isGrandLifegiving, lifegivingCost, lifegivingRules, listedSpellPoints, spellDetails } from '../spells/index.js';
import { makeElement } from '../shell/dom.js';
import { spellCostFactor } from '../world/index.js';
import { COMPANION_SPELL, companionControl } from './character-controls.js';
import { className, isArchMagus, spellPoints, spellPointsText, statsOf } from './rules/index.js';

/**
 * The readying grid: the readied slots, the known spells to ready in them, the hint and the
 * Spirit Companion's form. It draws what it is given and leaves every change to its owner:
 * the spellbook keeps its edits until Save, the arena's character sheet readies at once.
 *
 * @typedef {object} ReadyingGrid
 * @property {any} client the session (spell costs; the companion's chat command)
 * @property {any} book the spell lists, null while they load
 * @property {any} character
 * @property {number} slot the character's slot
 * @property {{ class: number, level: number, lists: number[], listLevels: number[] }} learned what decides the known spells
 * @property {number[]} [stats] the stats the maximum spell points go by (the character's when not given)
 * @property {number[]} keys one spell number per readied slot
 * @property {number} selected the selected slot
 * @property {(slot: number) => string} keyLabel the key bound to a slot
 * @property {(slot: number) => void} select
 * @property {(slot: number, spell: number) => void} ready
 * @property {(slot: number) => void} clear
 */

/** A spell's cost in spell points: its listed points, times the server's factor. @param {number} points @param {number} [factor] */
export function costText(points, factor = 1) {
  return String(Math.max(0, Math.round(points * 100 * factor)) / 100);
}

/**
 * A known spell's cost on its chip: "all SP" for a spell that takes all spell points.
 * @param {ReadyingGrid} grid @param {{ spell: { id: number }, level: number }} entry
 */
function chipCost(grid, entry) {
  const id = entry.spell.id;
  if (!isGrandLifegiving(id)) return `${costText(listedSpellPoints(id, entry.level), spellCostFactor(grid.client, id))} SP`;
  const rules = lifegivingRules();
  if (rules.costSpellPointsPct >= 100) return 'all SP';
  const { character } = grid;
  const most = spellPoints(character.class, character.level, grid.stats ?? statsOf(character));
  return `${spellPointsText(lifegivingCost(rules, most * 100, 0).mana / 100)} SP`;
}

/**
 * The mark of a spell that heals or raises whom it reaches, titled with its scope; nothing for
 * other spells.
 * @param {import('../spells/spell-lists.js').SpellLists} book @param {any} spell
 */
export function scopeMark(book, spell) {
  const scope = spellScope(book, spell);
  return scope ? makeElement('span.scope-mark', { title: scope, 'aria-label': scope }, ' ✚') : null;
}

/** @param {ReadyingGrid} grid @returns {HTMLElement[]} */
export function readyingGrid(grid) {
  const { client, book, character, keys, selected } = grid;
  const slots = makeElement('div.readied-slots', ...keys.map((key, i) => {
    const spell = book?.get(key);
    const keyName = grid.keyLabel(i) || String(i + 1);
    return makeElement('div.readied-slot', {
      'data-slot': i,
      class: i === selected ? 'selected' : undefined,
      title: spell ? `${spell.name} - key ${keyName}${spellDetails(spell, book) ? ` - ${spellDetails(spell, book)}` : ''}` : `Empty - key ${keyName}`,
      onclick: () => grid.select(i),
      ondragover: (/** @type {DragEvent} */ event) => event.preventDefault(),
      ondrop: (/** @type {DragEvent} */ event) => {
        const id = Number(event.dataTransfer?.getData('text/plain'));
        if (id > 0) grid.ready(i, id);
      },
    }, makeElement('span.slot-key', keyName), makeElement('span.slot-spell', spell ? spell.name : '<empty>'),
    key > 0 && makeElement('button.slot-clear', { type: 'button', onclick: (/** @type {Event} */ event) => { event.stopPropagation(); grid.clear(i); } }, 'x'));
  }));
  const spells = book ? book.known(grid.learned) : [];
  /** @type {Map<string, { heading: string, entries: any[] }>} */
  const groups = new Map();
  const gmCount = book && isArchMagus(character.class) ? book.gmLists().length : 0;
  for (const entry of spells) {
    const { key, heading } = spellGroup(book, character, entry.list, gmCount);
    const group = groups.get(key) ?? { heading, entries: [] };
    group.entries.push(entry);
    groups.set(key, group);
  }
  const parts = [slots, spells.length === 0
    ? makeElement('p.book-note', book ? 'No spells known yet.' : 'Loading the spell lists…')
    : makeElement('div.known-spells', ...[...groups].map(([key, { heading, entries }]) => makeElement('div.known-list', { 'data-group': key },
      makeElement('h4.known-list-name', heading),
      ...entries.map((/** @type {any} */ entry) => makeElement('button.spell-chip.known', {
        type: 'button',
        draggable: 'true',
        'data-spell': entry.spell.id,
        title: spellDetails(entry.spell, book),
        class: keys.includes(entry.spell.id) ? 'readied' : undefined,
        ondragstart: (/** @type {DragEvent} */ event) => event.dataTransfer?.setData('text/plain', String(entry.spell.id)),
        onclick: () => grid.ready(selected, entry.spell.id),
      }, entry.spell.name, scopeMark(book, entry.spell), ' ', makeElement('span.cost', chipCost(grid, entry))))))),
    makeElement('p.book-hint', 'Select a slot, then click a spell (or drag it onto a slot). A spell is readied in one slot only.',
      keys.length > 12 ? ` Your Memory gives you ${keys.length} slots.` : '')];
  const companion = book && book.canCast(COMPANION_SPELL, grid.learned) ? companionControl({ client, character, slot: grid.slot }) : null;
  if (companion) parts.push(companion);
  return parts;
}

/**
 * Where a known spell is shown: under its list, or, for an Arch Magus, under its list's class
 * with the game-master lists last.
 * @param {any} book @param {any} character @param {number} list @param {number} gmCount
 */
function spellGroup(book, character, list, gmCount) {
  if (!isArchMagus(character.class)) return { key: `list-${list}`, heading: book.listName(list) };
  if (book.isGmList(list)) {
    return { key: 'gm', heading: `GM lists - ${gmCount} lists no class has (Godly Gifts, the [Debug], [Premium] and [Beta] copies...), for testing` };
  }
  const owner = book.listClass(list);
  return { key: `class-${owner}`, heading: className(owner) };
}

import { makeElement } from '../shell/dom.js';
import { TEAM_NAMES, levelGate } from './rules/index.js';

/**
 * One arena card of the tavern: its name, tags and lines, from the listing, its live summary
 * and the character.
 * @typedef {import('../session/arena-list.js').ArenaListing} ArenaListing
 */

const MODE_NAMES = ['Conquest', 'Capture the flag', 'Two teams', 'Free for all', 'Deathmatch', '', 'Custom'];

/** @param {ArenaListing} listing */
export const modeName = (listing) => MODE_NAMES[listing.mode] || `Mode ${listing.mode}`;

/**
 * The level tag and its title, or null.
 * @param {ArenaListing & Record<string, any>} listing
 * @param {{ level: number, name: string }} character
 * @param {number} cap
 * @param {any[]} players who is in it
 */
export function levelTag(listing, character, cap, players) {
  const gate = levelGate(listing, players);
  if (gate) {
    const m = gate.allowed;
    if (m === null) return { text: `Lv 1-${cap}`, title: `Every level may enter right now (1-${cap}).`, outside: false };
    if (m === 0 || m >= cap) return null;
    if (gate.cap > 0 && m === gate.cap) return { text: `Lv 1-${m}`, title: '', outside: character.level > m };
    const capped = gate.cap > 0 ? ` Its maker capped it at ${gate.cap}.` : '';
    return { text: `Lv 1-${m} now`, title: `Level ${m} and below right now: within ${Math.floor(gate.gap)} levels of the strongest player in it (level ${gate.highest}).${capped}`, outside: character.level > m };
  }
  const { min, max } = listing.levels ?? { min: 0, max: 0 };
  if (min > 0 || max > 0) {
    const range = max === 0 ? `${min}+` : min === max ? `${min}` : `${min}-${max}`;
    const outside = character.level < min || (max > 0 && character.level > max);
    return { text: `Lv ${range}`, title: outside ? `For levels ${range} - ${character.name} is level ${character.level}.` : '', outside };
  }
  if (listing.flags?.godArena) return null;
  return { text: `Lv 1-${cap}`, title: '', outside: false };
}

/** @param {number} seconds */
const clock = (seconds) => `${Math.floor(Math.max(0, seconds) / 60)}:${String(Math.max(0, Math.floor(seconds)) % 60).padStart(2, '0')}`;

/** The live match line from the arena's summary. @param {any} summary */
export function matchLine(summary) {
  if (!summary) return '';
  const teams = (summary.teams ?? []).map((/** @type {any} */ team, i) => (team.players || team.bots
    ? `${TEAM_NAMES[i + 1]} ${team.players}${team.bots ? ` +${team.bots}` : ''} (${team.kills})` : null)).filter(Boolean);
  return [`Match ${summary.match}`, clock(summary.remaining), ...teams].join(' · ');
}

/**
 * @param {ArenaListing & Record<string, any>} listing
 * @param {{ character: any, cap: number, summary: any, rotation: any, selected: boolean, players: any[], onPick: () => void, onPoint: () => void }} options
 */
export function arenaCard(listing, { character, cap, summary, rotation, selected, players, onPick, onPoint }) {
  const tags = [];
  tags.push(makeElement('span.tag.mode', listing.flags?.rotation ? 'Rotation' : modeName(listing)));
  const level = levelTag(listing, character, cap, players);
  if (level) tags.push(makeElement(`span.tag.level${level.outside ? '.outside' : ''}`, level.title ? { title: level.title } : {}, level.text));
  if (listing.flags?.godArena) tags.push(makeElement('span.tag', { title: 'An Arch Magus arena: Arch Magi only. Nothing counts here.' }, '⚡ Arch Magi only'));
  if (listing.flags?.custom) tags.push(makeElement('span.tag', 'Custom'));
  if (listing.botsOff) tags.push(makeElement('span.tag', { title: 'The players in this arena chose a match without bots (/bots on brings them in).' }, 'No bots'));
  const lines = [];
  if (rotation && rotation.current) lines.push(makeElement('p.arena-line', `Now: ${rotation.current}${rotation.next ? ` · Next: ${rotation.next}` : ''}`));
  if (listing.about) lines.push(makeElement('p.arena-line.about', listing.about));
  lines.push(makeElement('p.arena-line.count', `${listing.shortName} · ${listing.players} / ${listing.maxPlayers} players`));
  const live = matchLine(summary);
  if (live) lines.push(makeElement('p.arena-line.live', live));
  const card = makeElement('div.arena-card', {
    role: 'option',
    tabindex: 0,
    'aria-selected': String(selected),
    'data-arena': listing.id,
    class: selected ? 'selected' : undefined,
    onclick: onPick,
    onpointerenter: onPoint,
    onkeydown: (/** @type {KeyboardEvent} */ event) => {
      if (event.key !== 'Enter' && event.key !== ' ') return;
      event.preventDefault();
      onPick();
    },
  },
  makeElement('div.arena-map', { 'data-grid': listing.grid ?? '' }, String(listing.grid ?? '?')),
  makeElement('div.arena-body', makeElement('span.arena-name', listing.name), makeElement('div.arena-tags', ...tags), ...lines));
  return card;
}

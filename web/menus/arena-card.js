import { makeElement } from '../shell/dom.js';
import { TEAM_NAMES, expTagText, isArchMagus, levelGate } from './rules/index.js';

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

/** Seconds left of a record that counted down from `remaining` when it came at `at`. @param {any} record @param {number} now */
const secondsLeft = (record, now) => (record.remaining ?? 0) - Math.max(0, now - (record.at ?? now)) / 1000;

/** The live match line from the arena's summary. @param {any} summary @param {number} now */
export function matchLine(summary, now) {
  if (!summary) return '';
  const teams = (summary.teams ?? []).map((/** @type {any} */ team, i) => (team.players || team.bots
    ? `${TEAM_NAMES[i + 1]} ${team.players}${team.bots ? ` +${team.bots}` : ''} (${team.kills})` : null)).filter(Boolean);
  return [`Match ${summary.match}`, clock(secondsLeft(summary, now)), ...teams].join(' · ');
}

/** The rotation line: the map now, its clock, and what comes next. @param {any} rotation @param {number} now */
export function rotationLine(rotation, now) {
  if (!rotation?.current) return '';
  const next = rotation.next ? ` · Next: ${rotation.nextModeName ? `${rotation.nextModeName} on ${rotation.next}` : rotation.next}${rotation.nextTeamSize > 0 ? ` (${rotation.nextTeamSize})` : ''}` : '';
  return `Now: ${rotation.current} · ${clock(secondsLeft(rotation, now))}${next}`;
}

/**
 * Who is in it: the players in their team colours, then the bots.
 * @param {any[]} players @param {any} summary
 */
function whoIsIn(players, summary) {
  const people = players.filter((player) => !player.bot);
  const bots = (summary?.teams ?? []).reduce((sum, /** @type {any} */ team) => sum + (team.bots ?? 0), 0);
  if (people.length === 0 && bots === 0) return null;
  const names = people.flatMap((player, i) => [i > 0 ? ', ' : null, makeElement(`span.t${player.team ?? 0}`, player.name)]);
  return makeElement('p.arena-line.who', ...names, bots > 0 ? `${people.length > 0 ? ' ' : ''}+${bots} ${bots === 1 ? 'bot' : 'bots'}` : null);
}

/**
 * The tags that apply: kinds of match, limits, bots and events.
 * @param {ArenaListing & Record<string, any>} listing
 * @param {{ level: ReturnType<typeof levelTag>, expFactor: number }} facts
 */
function tagsOf(listing, { level, expFactor }) {
  /** @type {[boolean, string, string?, string?][]} shown, text, title, class */
  const table = [
    [true, listing.flags?.rotation ? 'Rotation' : modeName(listing), undefined, 'mode'],
    [Boolean(listing.privateMatch), 'Private', 'A private match: invite-only (its members and those with the code).'],
    [Boolean(listing.tournament), 'Tournament', "A guild tournament match: for the guilds playing in it (your guild's team is set)."],
    [Boolean(listing.playerMade), 'Player-made', 'A player-made public match: anyone may join. Make your own with Create match.'],
    [level !== null, level?.text ?? '', level?.title || undefined, level?.outside ? 'level outside' : 'level'],
    [Boolean(listing.noDruidBots), 'No Druid bots'],
    [Boolean(listing.noBardBots), 'No Bard bots'],
    [Boolean(listing.noShrineBias), 'No shrine bias', 'Shrines here give no bias.'],
    [Boolean(listing.flags?.godArena), '⚡ Arch Magi only', 'An Arch Magus arena: Arch Magi only. Nothing counts here.'],
    [Boolean(listing.flags?.custom), 'Custom'],
    [Boolean(listing.botsOff), 'No bots', 'The players in this arena chose a match without bots (/bots on brings them in).'],
    [expFactor > 0, expTagText(expFactor), undefined, 'xp'],
  ];
  return table.filter(([shown]) => shown).map(([, text, title, kind]) => makeElement(`span.tag${kind ? `.${kind.replace(' ', '.')}` : ''}`, title ? { title } : {}, text));
}

/**
 * @param {ArenaListing & Record<string, any>} listing
 * @param {object} options
 * @param {any} options.character
 * @param {number} options.cap
 * @param {any} options.summary
 * @param {any} options.rotation
 * @param {boolean} options.selected
 * @param {any[]} options.players who is in it
 * @param {number} options.now the session clock
 * @param {number} options.expFactor the experience event's multiplier here, 0 for none
 * @param {string | null} options.refusal why the character may not enter, shown for the Arch Magus rules
 * @param {string} [options.privateLine] a private match's time left and code, or "Invite-only"
 * @param {boolean} options.starred a friend is in it
 * @param {HTMLElement | null} options.preview its map
 * @param {() => void} options.onPick
 * @param {() => void} options.onPoint
 */
export function arenaCard(listing, { character, cap, summary, rotation, selected, players, now, expFactor, refusal, privateLine = '', starred, preview, onPick, onPoint }) {
  const level = levelTag(listing, character, cap, players);
  const lines = [];
  const add = (/** @type {string} */ kind, /** @type {string} */ text) => {
    if (text) lines.push(makeElement(`p.arena-line.${kind}`, text));
  };
  add('rotation', rotationLine(rotation, now));
  add('private', privateLine);
  if (level?.outside && level.title) add('level-note', level.title);
  if (listing.flags?.godArena || isArchMagus(character.class)) add('refusal', refusal ?? '');
  add('about', listing.playerMade ? String(listing.about ?? '').replace('Player-made by ', 'Made by ') : listing.about);
  add('count', `${listing.shortName} · ${listing.players} / ${listing.maxPlayers} players`);
  add('live', matchLine(summary, now));
  const who = whoIsIn(players, summary);
  if (who) lines.push(who);
  return makeElement('div.arena-card', {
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
  preview ?? makeElement('div.arena-map', String(listing.grid ?? '?')),
  makeElement('div.arena-body',
    makeElement('span.arena-name', starred ? makeElement('span.arena-star', { title: 'A friend is in it' }, '★ ') : null, listing.name),
    makeElement('div.arena-tags', ...tagsOf(listing, { level, expFactor })),
    ...lines));
}

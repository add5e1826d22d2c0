import { levelTag, matchLine, rotationLine } from '../../menus/arena-card.js';
import { expBannerText, godEventState, isFreeForAll, openTeams } from '../../menus/rules/index.js';
import { privateInfo } from '../../community/rules/index.js';

/**
 * The texts of the Classic tavern that come from the session's state: a row's name and flags,
 * a chosen match's rule lines and the status line's pinned event.
 *
 * @typedef {import('../../session/arena-list.js').ArenaListing & Record<string, any>} Listing
 */

/** The name a row shows: the rotation's map now, else the arena's name. @param {Listing} listing @param {any} rotation */
export const rowName = (listing, rotation) => (listing.flags?.rotation && rotation?.current ? rotation.current : listing.name);

/** The title of a chosen match: a rotation's map now with the arena's short name in brackets. @param {Listing} listing @param {any} rotation */
export function detailTitle(listing, rotation) {
  if (!listing.flags?.rotation || !rotation?.current) return listing.name;
  return listing.shortName ? `${rotation.current} (${listing.shortName})` : rotation.current;
}

/** The flags after a row's name: no Druid bots, no Bard bots, no shrine bias. @param {Listing} listing */
export function rowFlags(listing) {
  return `${listing.noDruidBots ? ' NDB' : ''}${listing.noBardBots ? ' NBB' : ''}${listing.noShrineBias ? ' NS' : ''}`;
}

/**
 * The rule lines under a chosen match's teams: level limits, bot rules, the experience event,
 * the arena's own description, the rotation and the match now.
 * @param {Listing} listing
 * @param {{ character: { level: number, name: string }, cap: number, players: any[], expFactor: number, rotation: any, summary: any, now: number }} facts
 * @returns {string[]}
 */
export function ruleLines(listing, { character, cap, players, expFactor, rotation, summary, now }) {
  const lines = [];
  const level = levelTag(listing, character, cap, players);
  if (level) lines.push(level.title || level.text);
  if (listing.flags?.godArena) lines.push('An Arch Magus arena: Arch Magi only. Nothing counts here.');
  if (listing.noDruidBots) lines.push('No Druid bots.');
  if (listing.noBardBots) lines.push('No Bard bots.');
  if (listing.noShrineBias) lines.push('Shrines here give no bias.');
  if (listing.botsOff) lines.push('The players in this arena chose a match without bots (/bots on brings them in).');
  if (expFactor > 1) lines.push(`${Math.round(expFactor * 100) / 100}x experience here now.`);
  if (listing.about) lines.push(String(listing.about).replace(/^Player-made by /, 'Made by '));
  const turning = rotationLine(rotation, now);
  if (turning) lines.push(turning);
  const live = matchLine(summary, now);
  if (live) lines.push(live);
  return lines;
}

/** The players of an arena by team (1 to 3), bots left out. @param {any[]} players */
export function rosters(players) {
  /** @type {string[][]} */
  const teams = [[], [], []];
  for (const player of players) {
    if (!player.bot && player.team >= 1 && player.team <= 3) teams[player.team - 1].push(`${player.name} (${player.level})`);
  }
  return teams;
}

/**
 * The line pinned in the status line, or null: an experience event, the season's banner, an
 * Arch Magus Arena event (unless its chip shows it).
 * @param {any} client @param {number} nowMs @param {boolean} [chipShown]
 * @returns {{ text: string, kind: 'event' | 'season' | 'god' } | null}
 */
export function pinnedLine(client, nowMs, chipShown = false) {
  const event = expBannerText(client.expEvent, nowMs);
  if (event) return { text: event, kind: 'event' };
  const season = client.season;
  const seconds = nowMs / 1000;
  if (season?.banner && (!season.startsAt || season.startsAt <= seconds) && (!season.endsAt || seconds < season.endsAt)) {
    return { text: String(season.banner), kind: 'season' };
  }
  const god = chipShown ? '' : godEventLine(client.godEvent, nowMs);
  return god ? { text: god, kind: 'god' } : null;
}

/** The running Arch Magus Arena event's title and minutes left, or null. @param {any} god @param {number} nowMs */
function godEventNow(god, nowMs) {
  if (!god || !godEventState(god).running) return null;
  const minutes = god.endsAt ? Math.max(1, Math.ceil((god.endsAt - nowMs / 1000) / 60)) : 0;
  return { title: String(god.title || 'The Arch Magus Arena'), minutes };
}

/** The running Arch Magus Arena event in words, else ''. @param {any} god @param {number} nowMs */
export function godEventLine(god, nowMs) {
  const event = godEventNow(god, nowMs);
  if (!event) return '';
  const { title, minutes } = event;
  return minutes ? `${title} is on: ${minutes} more minute${minutes === 1 ? '' : 's'}` : `${title} is on`;
}

/** The Arch Magus Arena chip: the event's title and its minutes left, else ''. @param {any} god @param {number} nowMs */
export function godChipText(god, nowMs) {
  const event = godEventNow(god, nowMs);
  if (!event) return '';
  return event.minutes ? `${event.title} ${event.minutes}m` : event.title;
}

const TEAM_INITIALS = ['', 'C', 'O', 'B'];

/** Whether the list has a Teams column: only rotating arenas change which teams are open. @param {Listing[]} listings */
export const showsTeams = (listings) => listings.some((listing) => listing.flags?.rotation);

/** A row's Teams cell: the initials of the open teams, "-" for free for all or none open. @param {Listing} listing */
export function teamsCell(listing) {
  if (isFreeForAll(listing)) return '-';
  return openTeams(listing).map((team) => TEAM_INITIALS[team]).join('') || '-';
}

/**
 * The player's own match when it is this listing and the player hosts it, else null.
 * @param {any} privateState the session's last private-match state @param {Listing | undefined} listing
 */
export function hostedMatch(privateState, listing) {
  const mine = privateInfo(privateState).mine;
  return mine && listing && mine.isHost && mine.arenaId === listing.id ? mine : null;
}

/** The question before ending the player's own match. @param {{ public: boolean }} mine */
export const endMatchQuestion = (mine) => `End your ${mine.public ? 'public' : 'private'} match now? Everyone in it goes back to the tavern.`;

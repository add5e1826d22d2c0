// The server's arena events and finales: their wire codes, names and texts, their seasonal
// forms, and the clock and status texts the arena shows about them.

/**
 * @typedef {{ code: number, id: string, name: string, dangerous: boolean, warning: string, start: string, end: string, theme?: string }} EventRow
 * @typedef {{ code: number, id: string, name: string, parts: string[], light: 'night' | 'halloween' | 'none', warning: string, start: string, end: string, theme?: string }} FinaleRow
 * @typedef {{ id: string, phase: number, until: number }} RunningEvent
 * @typedef {{ events: RunningEvent[], goblin?: { id: number, hp: number, maxHp: number }, bountyId?: number, finale?: string, theme?: string }} ArenaEventsState
 */

const EVENT_ROWS = [
  [1, 'low-gravity', 'Low gravity', false, 'Gravity is about to weaken...', 'Gravity weakens: every jump goes high and every fall is slow!', 'Gravity returns to normal: mind the drop.'],
  [2, 'exploding-corpses', 'Exploding corpses', true, 'The dead grow restless: corpses will explode in a moment!', 'Corpses explode! Stay clear of the fallen - the blast hurts everyone, your side too.', 'The corpses lie still again.'],
  [3, 'chaos-goblin', 'Chaos Goblin', true, 'Something cackles in the dark... a Chaos Goblin is coming!', 'A Chaos Goblin bursts into the arena! Everyone, bring it down!', 'The Chaos Goblin vanishes...'],
  [4, 'everyone-flies', 'Everyone flies', false, 'Your feet feel light...', 'The arena lets everyone fly (Jump rises, Crouch sinks)!', 'Flight is over: mind the drop.'],
  [5, 'wild-magic', 'Wild Magic', true, 'The air crackles: wild magic is coming!', 'Wild Magic! Every spell hits twice as hard.', 'The wild magic fades.'],
  [6, 'blessing-of-light', 'Blessing of Light', false, 'A warm light gathers...', 'A Blessing of Light: healing is twice as strong, and the raised rise stronger.', 'The blessing fades.'],
  [7, 'mana-surge', 'Mana Surge', false, 'The ley lines hum...', 'A Mana Surge! Spell points flow back three times as fast.', 'The mana surge ebbs.'],
  [8, 'haste', 'Haste', false, 'Your feet itch to run...', 'Haste! Everyone moves faster - and can cast on the run.', 'The haste wears off.'],
  [9, 'glass-cannon', 'Glass Cannon', true, 'Everyone grows brittle: Glass Cannon in a moment!', 'Glass Cannon! Everyone has half their health, and every spell hits twice as hard.', 'Glass Cannon is over: your health is whole again.'],
  [10, 'vampiric-magic', 'Vampiric Magic', false, 'A hunger stirs in your spells...', 'Vampiric Magic! A share of the damage you deal heals you.', 'The vampiric magic is gone.'],
  [11, 'meteor-shower', 'Meteor Shower', true, 'The sky darkens: a meteor shower is coming - keep moving!', "Meteor Shower! Don't stand still: a glowing circle at your feet means a meteor is coming.", 'The meteor shower is over.'],
  [12, 'bounty', 'Bounty', false, "A price is being put on someone's head...", 'A bounty is posted! Hunt the marked mage for bonus experience - whoever kills them carries it on.', 'The bounty is lifted.'],
  [13, 'random-spells', 'Wild Hotbar', false, 'The spellbooks are shuffling...', 'Wild Hotbar! Every spell bar is a random hand of spells from every class - fall and you get a new hand.', "Wild Hotbar is over: everyone's own spells are back."],
  [14, 'monsters', 'Halloween monsters', true, 'The dead stir...', 'Halloween monsters rise! Ghouls, banshees, pumpkin witches and scarecrows attack everyone in sight.', 'The monsters fade back into the dark.'],
];

const THEMED_EVENT_ROWS = [
  [15, 'monsters', 'harvest', 'Harvest monsters', 'The harvest fields stir...', 'The harvest monsters are loose! Wild turkeys, gobblers and pilgrim musketeers attack everyone in sight.', 'The harvest monsters wander back to the fields.'],
  [16, 'monsters', 'frostfall', 'Frostfall monsters', 'Sleigh bells jingle in the snow...', "Santa's unruly helpers are loose! Mischief elves, nutcrackers, Krampus and snowmen attack everyone in sight.", 'The Frostfall monsters melt back into the snow.'],
  [17, 'chaos-goblin', 'frostfall', 'Santa', 'Sleigh bells jingle in the dark... Santa is coming!', 'Santa is loose in the arena! Bring him down for his sack of gifts!', 'Santa vanishes up the chimney...'],
];

const FINALE_ROWS = [
  [1, 'blood-moon', undefined, 'Blood Moon', ['vampiric-magic', 'bounty'], 'night', 'The moon turns red... the FINALE is coming: a Blood Moon!', 'FINALE: Blood Moon! Vampiric Magic and a Bounty at once - feed on your foes and hunt the marked mage.', 'The Blood Moon sets: the finale is over.'],
  [2, 'hallows-eve', undefined, "Hallow's Eve", ['monsters'], 'halloween', "The dead stir and the torches gutter... the FINALE is coming: Hallow's Eve!", "FINALE: Hallow's Eve! The monsters rise and the lights go out for a while.", "Hallow's Eve is over: the monsters fade back into the dark."],
  [3, 'arcane-storm', undefined, 'Arcane Storm', ['random-spells', 'mana-surge'], 'none', 'The ley lines roar... the FINALE is coming: an Arcane Storm!', 'FINALE: Arcane Storm! Wild Hotbar and a Mana Surge at once - random spells, and the mana to throw them.', 'The Arcane Storm passes: your own spells are back and the mana ebbs.'],
  [4, 'hallows-eve', 'harvest', 'Harvest Feast', ['monsters'], 'night', 'The harvest fields stir and dusk is falling... the FINALE is coming: the Harvest Feast!', 'FINALE: the Harvest Feast! The harvest monsters swarm the arena as night falls for a while.', 'The Harvest Feast is over: the harvest monsters wander back to the fields.'],
  [5, 'hallows-eve', 'frostfall', 'Krampusnacht', ['monsters'], 'night', 'Chains rattle in the snow and the night draws in... the FINALE is coming: Krampusnacht!', 'FINALE: Krampusnacht! The Frostfall monsters swarm the arena as night falls for a while.', 'Krampusnacht is over: the Frostfall monsters melt back into the snow.'],
];

/** @type {readonly EventRow[]} the 14 events, in code order */
export const EVENTS = Object.freeze(EVENT_ROWS.map(([code, id, name, dangerous, warning, start, end]) => Object.freeze(/** @type {EventRow} */ ({
  code, id, name, dangerous, warning, start, end,
}))));

/** @type {readonly EventRow[]} */
export const THEMED_EVENTS = Object.freeze(THEMED_EVENT_ROWS.map(([code, id, theme, name, warning, start, end]) => Object.freeze(/** @type {EventRow} */ ({
  code, id, theme, name, dangerous: true, warning, start, end,
}))));

/** @type {readonly FinaleRow[]} */
export const FINALES = Object.freeze(FINALE_ROWS.map(([code, id, theme, name, parts, light, warning, start, end]) => Object.freeze(/** @type {FinaleRow} */ ({
  code, id, ...(theme ? { theme } : {}), name, parts, light, warning, start, end,
}))));

/** The event figure: the Chaos Goblin, or Santa in the frost season. */
export const CHAOS_GOBLIN = Object.freeze({ name: 'Chaos Goblin', lookWire: 252, art: 'chaos-goblin' });
export const SANTA = Object.freeze({ name: 'Santa', lookWire: 231, art: 'frost-santa', fallbackArt: 'chaos-goblin' });

export const WARNING_PHASE = 1;

/** @param {number} code */
export function eventByCode(code) {
  return EVENTS.find((row) => row.code === code) ?? THEMED_EVENTS.find((row) => row.code === code);
}

/** @param {number} code */
export function finaleByCode(code) {
  return FINALES.find((row) => row.code === code);
}

/** @param {string} id */
export function isEventId(id) {
  return EVENTS.some((row) => row.id === id);
}

/** @param {string} id */
export function isFinaleId(id) {
  return FINALES.some((row) => row.code <= 3 && row.id === id);
}

/** @param {string} id @param {string} [theme] */
export function themedEvent(id, theme) {
  return THEMED_EVENTS.find((row) => row.id === id && row.theme === theme) ?? EVENTS.find((row) => row.id === id);
}

/** @param {string} id @param {string} [theme] */
export function themedFinale(id, theme) {
  return FINALES.find((row) => row.id === id && row.theme === theme && theme !== undefined) ?? FINALES.find((row) => row.id === id && !row.theme);
}

/** @param {number} eventCode @param {number} finaleCode 0 when none */
export function themeOfCodes(eventCode, finaleCode) {
  if (eventCode === 15 || finaleCode === 4) return 'harvest';
  if (eventCode === 16 || eventCode === 17 || finaleCode === 5) return 'frostfall';
  return undefined;
}

/** @param {string} [theme] */
export function eventFigure(theme) {
  return theme === 'frostfall' ? SANTA : CHAOS_GOBLIN;
}

/**
 * What a finale runs: its parts' names in its own theme, then its short darkness.
 * @param {FinaleRow} finale
 */
export function finaleKinds(finale) {
  const theme = themeOfCodes(0, finale.code);
  const names = finale.parts.map((part) => themedEvent(part, theme)?.name ?? part);
  if (finale.light === 'night') names.push('a short night');
  else if (finale.light === 'halloween') names.push('a short blackout');
  return names.join(' + ');
}

/**
 * Minutes and seconds of a time left, "m:ss"; reused wherever the page counts down.
 * @param {number} ms
 */
export function clockText(ms) {
  const s = Math.max(0, Math.ceil(ms / 1000));
  return `${Math.floor(s / 60)}:${String(s % 60).padStart(2, '0')}`;
}

/**
 * The arena events state from the session's mirror of the arena events message: unknown codes
 * dropped, the finale kept only when some event came, the first theme that the codes give.
 * @param {{ phases: { kind: number, phase: number, endsAt: number }[], goblin?: { id: number, hp: number, maxHp: number } | null,
 *   bountyId?: number, finale?: number } | null | undefined} mirror
 * @returns {ArenaEventsState}
 */
export function arenaEventsState(mirror) {
  /** @type {ArenaEventsState} */
  const state = { events: [] };
  if (!mirror) return state;
  const finaleCode = mirror.finale ?? 0;
  for (const { kind, phase, endsAt } of mirror.phases ?? []) {
    const row = eventByCode(kind);
    if (!row) continue;
    state.events.push({ id: row.id, phase, until: endsAt });
    state.theme ??= themeOfCodes(kind, finaleCode);
  }
  if (!state.theme) delete state.theme;
  if (mirror.goblin && mirror.goblin.id) state.goblin = { ...mirror.goblin };
  if (mirror.bountyId) state.bountyId = mirror.bountyId;
  const finale = finaleByCode(finaleCode);
  if (finale && state.events.length > 0) state.finale = finale.id;
  return state;
}

/**
 * The status lines of the running events (or of the finale).
 * @param {ArenaEventsState} state
 * @param {number} now
 * @param {string} [dash]
 */
export function eventStatusLines(state, now, dash = '\u2013') {
  if (state.finale) {
    const finale = themedFinale(state.finale, state.theme);
    const event = state.events.find((candidate) => candidate.until > now);
    if (!finale || !event) return [];
    const clock = clockText(event.until - now);
    const first = event.phase === WARNING_PHASE ? `FINALE: ${finale.name} in ${clock}!` : `FINALE: ${finale.name}! ${dash} ${clock}`;
    return [first, `Event: ${finaleKinds(finale)}`];
  }
  const lines = [];
  for (const event of state.events) {
    if (!isEventId(event.id) || event.until <= now) continue;
    const name = themedEvent(event.id, state.theme)?.name ?? event.id;
    const clock = clockText(event.until - now);
    lines.push(event.phase === WARNING_PHASE ? `Event: ${name} in ${clock}!` : `Event: ${name} ${dash} ${clock}`);
  }
  return lines;
}

/**
 * A text health bar: the name, "[###-------]" and the percentage.
 * @param {number} hp
 * @param {number} max
 * @param {number} [width]
 * @param {string} [name]
 */
export function goblinBar(hp, max, width = 10, name = CHAOS_GOBLIN.name) {
  const ratio = max > 0 ? Math.min(1, Math.max(0, hp / max)) : 0;
  const n = Math.round(ratio * width);
  return `${name} [${'#'.repeat(n)}${'-'.repeat(width - n)}] ${Math.round(ratio * 100)}%`;
}

import { prefStore } from '../shell/pref-store.js';

/**
 * Team colours for colour-blind players and for readability: the three settings, the
 * ally/enemy relation, the palettes, and the root attributes that switch the page's custom
 * properties. Canvas painters ask for a team's colour directly.
 *
 * @typedef {'normal' | 'allies' | 'safe'} TeamColourMode
 * @typedef {'clerics' | 'always' | 'off'} AllyBarSetting
 * @typedef {{ teamColours: TeamColourMode, teamMarks: boolean, allyBars: AllyBarSetting }} TeamColourSettings
 * @typedef {'ally' | 'enemy' | 'neutral'} TeamRelation
 */

const CLERIC = 3;
const ARCH_MAGUS = 4;
const LETTERS = ['', 'C', 'O', 'B'];

export const TEAM_COLOUR_MODES = [
  { value: 'normal', label: 'Normal', classicLabel: 'Normal' },
  { value: 'allies', label: 'Allies & enemies', classicLabel: 'Ally/enemy' },
  { value: 'safe', label: 'Colour-blind safe', classicLabel: 'Colourblind' },
];
export const ALLY_BAR_CHOICES = [
  { value: 'clerics', label: 'Clerics' },
  { value: 'always', label: 'Always' },
  { value: 'off', label: 'Off' },
];

/** Chaos, Order, Balance, then the ally and enemy colours of each use. */
export const TEAM_PALETTES = {
  pageDark: { chaos: '#ff7a1a', order: '#4da3ff', balance: '#fff3b0', ally: '#4da3ff', enemy: '#ff9f1c' },
  pageLight: { chaos: '#a34a00', order: '#0060c0', balance: '#1c1c1c', ally: '#0060c0', enemy: '#a34a00' },
  view: { chaos: '#ff7a1a', order: '#4da3ff', balance: '#fff3b0', ally: '#4da3ff', enemy: '#ff9f1c' },
  classic: { chaos: '#5c2400', order: '#072a6e', balance: '#000000', ally: '#072a6e', enemy: '#5c2400' },
};
const TEAM_NAMES = ['', 'chaos', 'order', 'balance'];

/** @returns {TeamColourSettings} */
function readSettings() {
  const mode = prefStore.get('teamColours');
  const bars = prefStore.get('allyBars');
  return {
    teamColours: mode === 'allies' || mode === 'safe' ? mode : 'normal',
    teamMarks: prefStore.get('teamMarks') !== '0',
    allyBars: bars === 'always' || bars === 'off' ? bars : 'clerics',
  };
}

/** @type {Set<(settings: TeamColourSettings) => void>} */
const settingsListeners = new Set();
/** @type {Set<() => void>} */
const rootListeners = new Set();
/** @type {{ team: number, ffa: boolean } | null} */
let context = null;

/** The three settings as stored; a blocked storage gives the defaults. */
export function teamColourSettings() {
  return readSettings();
}

/**
 * Merges a partial record into the settings, stores all three, re-applies the root
 * attributes and tells the subscribers.
 * @param {Partial<TeamColourSettings>} change
 */
export function setTeamColourSettings(change) {
  const next = { ...readSettings(), ...change };
  prefStore.set('teamColours', next.teamColours);
  prefStore.set('teamMarks', next.teamMarks ? '1' : '0');
  prefStore.set('allyBars', next.allyBars);
  const settings = readSettings();
  applyRoot();
  for (const listener of [...settingsListeners]) listener(settings);
  return settings;
}

/** @param {(settings: TeamColourSettings) => void} listener @returns {() => void} */
export function onTeamColourSettings(listener) {
  settingsListeners.add(listener);
  return () => settingsListeners.delete(listener);
}

/** Told when the root attributes changed. @param {() => void} listener @returns {() => void} */
export function onTeamRootAttributes(listener) {
  rootListeners.add(listener);
  return () => rootListeners.delete(listener);
}

/**
 * Remembers the player's team and whether the match is a free-for-all, and sets the root
 * attributes for them.
 * @param {{ team?: number, ffa?: boolean }} [given]
 */
export function applyTeamContext(given) {
  context = given ? { team: Number(given.team) || 0, ffa: given.ffa === true } : null;
  applyRoot();
}

/** @param {number} team */
function isTeam(team) {
  return team >= 1 && team <= 3;
}

function applyRoot() {
  const root = globalThis.document?.documentElement;
  if (!root) return;
  const before = ['data-team-colours', 'data-ally', 'data-ffa'].map((name) => root.getAttribute(name));
  const mode = readSettings().teamColours;
  root.removeAttribute('data-ally');
  root.removeAttribute('data-ffa');
  if (mode === 'safe') {
    root.setAttribute('data-team-colours', 'safe');
  } else if (mode === 'allies' && context && (context.ffa || isTeam(context.team))) {
    root.setAttribute('data-team-colours', 'allies');
    root.setAttribute('data-ally', context.ffa ? '0' : String(context.team));
    if (context.ffa) root.setAttribute('data-ffa', '1');
  } else {
    root.removeAttribute('data-team-colours');
  }
  const after = ['data-team-colours', 'data-ally', 'data-ffa'].map((name) => root.getAttribute(name));
  if (after.some((value, i) => value !== before[i])) for (const listener of [...rootListeners]) listener();
}

/**
 * How another team stands to the player's.
 * @param {number} team
 * @param {number} myTeam
 * @param {boolean} [ffa]
 * @param {boolean} [isMe]
 * @returns {TeamRelation}
 */
export function teamRelation(team, myTeam, ffa = false, isMe = false) {
  if (isMe) return 'ally';
  if (ffa) return 'enemy';
  if (!isTeam(team)) return 'neutral';
  if (isTeam(myTeam)) return team === myTeam ? 'ally' : 'enemy';
  return 'neutral';
}

/** The mark before a name: "C", "O", "B", or none. @param {number} team @param {boolean} [ffa] */
export function teamLetter(team, ffa = false) {
  return ffa ? '' : LETTERS[team] ?? '';
}

/** @param {string} setting @param {number} classId */
export function showsAllyBar(setting, classId) {
  if (setting === 'always') return true;
  if (setting === 'off') return false;
  return classId === CLERIC || classId === ARCH_MAGUS;
}

/**
 * @param {{ chaos: string, order: string, balance: string, ally: string, enemy: string }} palette
 * @param {number} team
 * @param {boolean} isMe
 * @returns {string | null}
 */
function colourIn(palette, team, isMe) {
  const mode = readSettings().teamColours;
  if (mode === 'safe') return isTeam(team) ? palette[/** @type {'chaos'} */ (TEAM_NAMES[team])] : null;
  if (mode === 'allies' && context) {
    const relation = teamRelation(team, context.team, context.ffa, isMe);
    if (relation === 'ally') return palette.ally;
    if (relation === 'enemy') return palette.enemy;
  }
  return null;
}

/**
 * A team's colour on the Classic screens, or null for the normal team colour.
 * @param {number} team
 * @param {boolean} [isMe]
 */
export function classicTeamColour(team, isMe = false) {
  return colourIn(TEAM_PALETTES.classic, team, isMe);
}

/**
 * A team's colour over the 3D view, or null for the normal team colour.
 * @param {number} team
 * @param {boolean} [isMe]
 */
export function viewTeamColour(team, isMe = false) {
  return colourIn(TEAM_PALETTES.view, team, isMe);
}

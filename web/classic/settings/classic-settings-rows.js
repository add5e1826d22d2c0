import { CLASSIC_FONT_STYLES } from '../kit/font-style.js';
import { ALLY_BAR_CHOICES, TEAM_COLOUR_MODES } from '../team-colours.js';
import { artRows, chatRows, featRows, feedRows, feedbackRows } from './hud-setting-rows.js';
import { choiceRow, stepSensitivity, switchRow, volumeRow, bySection } from './settings-rows.js';

/**
 * The rows of the Classic settings from the settings' owners, given as sources so that the
 * list presents and cycles them without owning any.
 *
 * @typedef {import('../../shell/interface-modes.js').Mode} Mode
 * @typedef {{ master: number, effects: number, music: number, muted: boolean, screams: string, screamLimit: string, announcer: boolean }} SoundSettings
 * @typedef {object} SettingsSources
 * @property {() => Mode} mode
 * @property {(mode: Mode) => void} setMode
 * @property {{ get: () => boolean, set: (on: boolean) => void } | null} wideTavern null where it does not apply
 * @property {() => string} font
 * @property {(style: string) => void} setFont
 * @property {() => SoundSettings} sound
 * @property {(change: Partial<SoundSettings>) => void} setSound
 * @property {{ get: (name: string) => string, set: (name: string, text: string) => void }} prefs
 * @property {() => { teamColours: string, teamMarks: boolean, allyBars: string }} teamColours
 * @property {(change: Record<string, unknown>) => void} setTeamColours
 * @property {import('./hud-setting-rows.js').HudSources} [hud] the arena's own settings, where the list offers them
 */

const SOUND = 'Interface and sound';
const VIEW = 'View and mouse';
const COLOURS = 'Colours and feedback';
const ART = 'Art and screen';

const MODES = [
  { value: 'modern', label: 'Modern' }, { value: 'classic', label: 'Classic' },
  { value: 'classic-wide', label: 'Classic Wide' }, { value: 'hybrid', label: 'Hybrid' },
];
const SCREAMS = [{ value: 'all', label: 'All' }, { value: 'near', label: 'Mine & nearby' }, { value: 'off', label: 'Off' }];
const SCREAM_LIMITS = [{ value: 'auto', label: 'Auto (busy arenas)' }, { value: 'on', label: 'On' }, { value: 'off', label: 'Off' }];
const RENDER_SCALES = [
  { value: 'auto', label: 'Auto (55+ fps)' }, { value: '100', label: '100%' }, { value: '75', label: '75%' },
  { value: '50', label: '50%' }, { value: 'retail', label: 'Retail (313 lines)' },
];
const PERSPECTIVE = [{ value: 'retail', label: 'Retail' }, { value: 'shift', label: 'Horizon shift' }];
const WIDE_TIP = 'The tavern as wide as the window: on by itself in Classic Wide, off in Hybrid.';
const LEAVE_TIP = 'On: in a running match L leaves only when pressed a second time.';

/** @param {{ get: (name: string) => string, set: (name: string, text: string) => void }} prefs @param {string} name @param {boolean} fallback */
const flag = (prefs, name, fallback) => ({
  get: () => (prefs.get(name) === '' ? fallback : prefs.get(name) === '1'),
  set: (/** @type {boolean} */ on) => prefs.set(name, on ? '1' : '0'),
});

/** @param {SettingsSources} sources @returns {import('./settings-rows.js').SettingRow[]} */
export function classicSettingsRows(sources) {
  const { prefs } = sources;
  const sound = sources.sound();
  const team = sources.teamColours();
  const hud = sources.hud;
  const stored = Number(prefs.get('mouse.sensitivity'));
  const sensitivity = stored > 0 ? Math.max(0.2, Math.min(4, stored)) : 1;
  const rows = [
    choiceRow({ label: 'Interface', section: SOUND, choices: MODES, get: sources.mode, set: (mode) => sources.setMode(/** @type {Mode} */ (mode)) }),
    sources.wideTavern && switchRow({ label: 'Wide tavern', section: SOUND, tip: WIDE_TIP, ...sources.wideTavern }),
    choiceRow({ label: 'Font', section: SOUND, choices: CLASSIC_FONT_STYLES.map(({ value, label }) => ({ value, label })), get: sources.font, set: sources.setFont }),
    switchRow({ label: 'Sound', section: SOUND, labels: ['On', 'Off (M)'], get: () => !sound.muted, set: (on) => sources.setSound({ muted: !on }) }),
    volumeRow({ label: 'Master volume', section: SOUND, get: () => sound.master * 100, set: (percent) => sources.setSound({ master: percent / 100 }) }),
    volumeRow({ label: 'Effects', section: SOUND, get: () => sound.effects * 100, set: (percent) => sources.setSound({ effects: percent / 100 }) }),
    volumeRow({ label: 'Music', section: SOUND, get: () => sound.music * 100, set: (percent) => sources.setSound({ music: percent / 100 }) }),
    choiceRow({ label: 'Death screams', section: SOUND, choices: SCREAMS, get: () => sound.screams, set: (screams) => sources.setSound({ screams }) }),
    choiceRow({ label: 'Scream limit', section: SOUND, choices: SCREAM_LIMITS, get: () => sound.screamLimit, set: (screamLimit) => sources.setSound({ screamLimit }) }),
    choiceRow({ label: 'Render scale', section: VIEW, choices: RENDER_SCALES, get: () => prefs.get('view.scale') || 'auto', set: (value) => prefs.set('view.scale', value) }),
    choiceRow({
      label: 'Look up/down (V)', section: VIEW, choices: PERSPECTIVE,
      get: () => (prefs.get('view.perspective') === '0' ? 'shift' : 'retail'), set: (value) => prefs.set('view.perspective', value === 'shift' ? '0' : '1'),
    }),
    {
      label: 'Mouse sensitivity', section: VIEW, value: `x${sensitivity.toFixed(1)}`,
      prev: () => prefs.set('mouse.sensitivity', String(stepSensitivity(sensitivity, -1))),
      next: () => prefs.set('mouse.sensitivity', String(stepSensitivity(sensitivity, 1))),
    },
    switchRow({ label: 'Invert mouse Y', section: VIEW, ...flag(prefs, 'mouse.invertY', false) }),
    switchRow({ label: 'Hold to keep casting', section: VIEW, ...flag(prefs, 'autocast', true) }),
    switchRow({ label: 'Wheel changes spell', section: VIEW, tip: 'The mouse wheel steps through the readied spells.', ...flag(prefs, 'wheelSpells', true) }),
    switchRow({ label: 'Confirm leave (L)', section: VIEW, tip: LEAVE_TIP, ...flag(prefs, 'leaveConfirm', true) }),
    ...(hud ? chatRows(hud) : []),
    switchRow({ label: 'Announcer voices', section: 'Arena and chat', get: () => sound.announcer, set: (announcer) => sources.setSound({ announcer }) }),
    ...(hud ? featRows(hud) : []),
    choiceRow({ label: 'Team colours', section: COLOURS, choices: TEAM_COLOUR_MODES.map(({ value, classicLabel }) => ({ value, label: classicLabel })), get: () => team.teamColours, set: (teamColours) => sources.setTeamColours({ teamColours }) }),
    switchRow({ label: 'Team marks', section: COLOURS, get: () => team.teamMarks, set: (teamMarks) => sources.setTeamColours({ teamMarks }) }),
    choiceRow({ label: 'Ally health bars', section: COLOURS, choices: ALLY_BAR_CHOICES, get: () => team.allyBars, set: (allyBars) => sources.setTeamColours({ allyBars }) }),
    ...(hud ? feedbackRows(hud) : []),
    ...(hud ? artRows(hud) : []),
    choiceRow({
      label: 'Others\' spell skins', section: ART, choices: [{ value: 'show', label: 'On' }, { value: 'hide', label: 'Off' }],
      get: () => (prefs.get('skins.others') === 'hide' ? 'hide' : 'show'), set: (value) => prefs.set('skins.others', value),
    }),
    ...(hud ? feedRows(hud) : []),
  ];
  return bySection(rows.filter((row) => row !== null && row !== undefined && row !== false));
}

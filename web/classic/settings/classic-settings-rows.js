import { HUD_SETTINGS } from '../../hud/hud-settings.js';
import { CLASSIC_FONT_STYLES } from '../kit/font-style.js';
import { ALLY_BAR_CHOICES, TEAM_COLOUR_MODES } from '../team-colours.js';
import { artRows, chatRows, featRows, feedRows, feedbackRows } from './hud-setting-rows.js';
import { choiceRow, stepSensitivity, switchRow, volumeRow, bySection } from './settings-rows.js';

/**
 * The rows of the Classic settings from the settings' owners, given as sources so that the
 * list presents and cycles them without owning any.
 *
 * @typedef {import('../../shell/interface-modes.js').Mode} Mode
 * @typedef {{ master: number, effects: number, music: number, muted: boolean, screams: string, screamLimit: string, announcer: boolean, featSounds?: boolean }} SoundSettings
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
 * @property {{ get: () => boolean, set: (on: boolean) => void } | null} [fullscreen] null where the page cannot go full screen
 * @property {{ get: () => string, set: (value: string) => void, profiles: readonly { value: string, label: string, tip: string }[] }} [graphics]
 * @property {{ degrees: number, usable: boolean, fixedDegrees: number }} [steep] the steep look's angle, and whether the device can use it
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
const AUTO_RETAIL = 'auto-retail';
const RENDER_SCALES = [
  { value: 'auto', label: 'Auto (55+ fps)' }, { value: AUTO_RETAIL, label: 'Auto, holds Retail' }, { value: '100', label: '100%' }, { value: '75', label: '75%' },
  { value: '50', label: '50%' }, { value: 'retail', label: 'Retail (313 lines)' },
];
const PERSPECTIVE = [{ value: 'retail', label: 'Retail' }, { value: 'shift', label: 'Horizon shift' }];
const DARKNESS = [{ value: 'reduced', label: 'Reduced' }, { value: 'full', label: 'Full' }];
const DARKNESS_TIP = HUD_SETTINGS.find((row) => row.key === 'view.reduceDark')?.title;
const WIDE_TIP = 'The tavern as wide as the window: on by itself in Classic Wide, off in Hybrid.';
const WHEEL_TIP = 'The mouse wheel steps through the readied spells.';
const LEAVE_TIP = 'On: in a running match L leaves only when pressed a second time.';

/** @param {{ get: (name: string) => string, set: (name: string, text: string) => void }} prefs @param {string} name @param {boolean} fallback */
const flag = (prefs, name, fallback) => ({
  get: () => (prefs.get(name) === '' ? fallback : prefs.get(name) === '1'),
  set: (/** @type {boolean} */ on) => prefs.set(name, on ? '1' : '0'),
});

/** The render scale as one choice: "auto" holding the retail lines is the automatic scale that settles on Retail. @param {SettingsSources['prefs']} prefs */
const renderScale = (prefs) => ({
  get: () => {
    const scale = prefs.get('view.scale') || 'auto';
    return scale === 'auto' && prefs.get('view.autoSettle') === 'retail' ? AUTO_RETAIL : scale;
  },
  set: (/** @type {string} */ value) => {
    prefs.set('view.scale', value === AUTO_RETAIL ? 'auto' : value);
    if (value === 'auto' || value === AUTO_RETAIL) prefs.set('view.autoSettle', value === AUTO_RETAIL ? 'retail' : 'lower');
  },
});

/** @param {SettingsSources} sources @returns {(import('./settings-rows.js').SettingRow | null)[]} */
function viewRows(sources) {
  const { prefs, steep, graphics, hud } = sources;
  const stored = Number(prefs.get('mouse.sensitivity'));
  const sensitivity = stored > 0 ? Math.max(0.2, Math.min(4, stored)) : 1;
  const rows = [];
  rows.push(choiceRow({ label: 'Render scale', section: VIEW, choices: RENDER_SCALES, ...renderScale(prefs) }));
  if (graphics) {
    rows.push(choiceRow({
      label: 'Graphics', section: VIEW, tip: graphics.profiles.map((profile) => `${profile.label}: ${profile.tip}`).join('\n'),
      choices: graphics.profiles.map(({ value, label }) => ({ value, label })), get: graphics.get, set: graphics.set,
    }));
  }
  rows.push(choiceRow({
    label: 'Look up/down (V)', section: VIEW, choices: PERSPECTIVE,
    get: () => (prefs.get('view.perspective') === '0' ? 'shift' : 'retail'), set: (value) => prefs.set('view.perspective', value === 'shift' ? '0' : '1'),
  }));
  if (hud) {
    rows.push(choiceRow({
      label: 'Darkness effects', section: VIEW, choices: DARKNESS, tip: DARKNESS_TIP,
      get: () => (hud.hud.on('view.reduceDark') ? 'reduced' : 'full'), set: (value) => hud.hud.set('view.reduceDark', value === 'reduced' ? '1' : '0'),
    }));
  }
  rows.push({
    label: 'Mouse sensitivity', section: VIEW, value: `x${sensitivity.toFixed(1)}`,
    prev: () => prefs.set('mouse.sensitivity', String(stepSensitivity(sensitivity, -1))),
    next: () => prefs.set('mouse.sensitivity', String(stepSensitivity(sensitivity, 1))),
  });
  rows.push(switchRow({ label: 'Invert mouse Y', section: VIEW, ...flag(prefs, 'mouse.invertY', false) }));
  if (steep) {
    rows.push(steep.usable
      ? switchRow({ label: 'Steep look (exp.)', section: VIEW, labels: [`On: ${steep.degrees}°`, `Off: ${steep.degrees}°`], ...flag(prefs, 'mouse.steepLook', false) })
      : { label: 'Steep look (exp.)', section: VIEW, value: `Off: ${steep.fixedDegrees}°` });
  }
  if (hud?.songRotation) rows.push({ label: 'Song rotation', section: VIEW, value: '', action: { label: 'Configure', run: hud.songRotation } });
  rows.push(switchRow({ label: 'Hold to keep casting', section: VIEW, ...flag(prefs, 'autocast', true) }));
  rows.push(switchRow({ label: 'Wheel changes spell', section: VIEW, tip: WHEEL_TIP, ...flag(prefs, 'wheelSpells', true) }));
  rows.push(switchRow({ label: 'Confirm leave (L)', section: VIEW, tip: LEAVE_TIP, ...flag(prefs, 'leaveConfirm', true) }));
  return rows;
}

/** @param {SettingsSources} sources @returns {import('./settings-rows.js').SettingRow[]} */
export function classicSettingsRows(sources) {
  const { prefs } = sources;
  const sound = sources.sound();
  const team = sources.teamColours();
  const hud = sources.hud;
  const rows = [
    choiceRow({ label: 'Interface', section: SOUND, choices: MODES, get: sources.mode, set: (mode) => sources.setMode(/** @type {Mode} */ (mode)) }),
    sources.wideTavern && switchRow({ label: 'Wide tavern', section: SOUND, tip: WIDE_TIP, ...sources.wideTavern }),
    sources.fullscreen && switchRow({ label: 'Fullscreen', section: SOUND, ...sources.fullscreen }),
    choiceRow({ label: 'Font', section: SOUND, choices: CLASSIC_FONT_STYLES.map(({ value, label }) => ({ value, label })), get: sources.font, set: sources.setFont }),
    switchRow({ label: 'Sound', section: SOUND, labels: ['On', 'Off (M)'], get: () => !sound.muted, set: (on) => sources.setSound({ muted: !on }) }),
    volumeRow({ label: 'Master volume', section: SOUND, get: () => sound.master * 100, set: (percent) => sources.setSound({ master: percent / 100 }) }),
    volumeRow({ label: 'Effects', section: SOUND, get: () => sound.effects * 100, set: (percent) => sources.setSound({ effects: percent / 100 }) }),
    volumeRow({ label: 'Music', section: SOUND, get: () => sound.music * 100, set: (percent) => sources.setSound({ music: percent / 100 }) }),
    choiceRow({ label: 'Death screams', section: SOUND, choices: SCREAMS, get: () => sound.screams, set: (screams) => sources.setSound({ screams }) }),
    choiceRow({ label: 'Scream limit', section: SOUND, choices: SCREAM_LIMITS, get: () => sound.screamLimit, set: (screamLimit) => sources.setSound({ screamLimit }) }),
    ...viewRows(sources),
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

import { CHARACTER_CHAT_PREFIX } from '../../world/synced-prefs.js';

/**
 * The page's local-storage keys, each a text value, by the part of the page that owns them.
 * Keys that end in "." are prefixes: a character's name or a banner id follows. Each owner
 * reads its own keys; the shell's defaults stand in `SHELL_KEY_DEFAULTS`.
 */
export const SETTING_KEYS = Object.freeze({
  shell: Object.freeze([
    'cv.ui', 'cv.ui.alt', 'cv.firstRun', 'cv.firstRun.test', 'cv.leaveConfirm', 'cv.confirmLeave', 'cv.theme', 'cv.user',
    'cv.quitButton', 'cv.onboard.test', 'cv.a2hsTip', 'cv.settings.section', 'cv.render', 'cv.hint.hwaccel', 'cv.view.scale',
    'cv.view.autoScale.v2', 'cv.view.autoScale.gpu', 'cv.view.autoSettle', 'cv.keys', 'cv.keys.lookRate', 'cv.keys.lookStep',
    'cv.keys.pitchLock', 'cv.controls.tab', 'cv.mouse.sensitivity', 'cv.mouse.invertY', 'cv.mouse.steepLook', 'cv.pad.deadzones',
    'cv.haptics', 'cv.autocast', 'cv.wheelSpells', 'cv.crosshair.colour', 'cv.crosshair.size', 'cv.touch', 'cv.touch.layout',
    'cv.touch.prefs', 'cv.phone.chat', 'cv.phone.clean', 'cv.art.spells', 'cv.art.arena', 'cv.art.texPlaceholder', 'cv.skins.others',
  ]),
  hud: Object.freeze([
    'cv.vials', 'cv.hints', 'cv.featPopups', 'cv.minimap', 'cv.dm.banner', 'cv.sb.bots', 'cv.sb.detail', 'cv.view.reduceDark',
    ...['wallCount', 'hitMarker', 'killBanners', 'hitSound', 'hitText', 'hitTextSize', 'hitTextPosition', 'healMissText',
      'damageFlash', 'banners', 'funExpPops', 'classicVials', 'infoDock', 'castWarnings', 'chatbox', 'roster', 'expNumbers',
      'resistFx'].map((name) => `cv.hud.${name}`),
  ]),
  arena: Object.freeze(['cv.modTab', 'cv.adminTab', 'cv.hud.help', 'cv.view.perspective']),
  render: Object.freeze(['cv.audio', 'cv.graphics', 'cv.view.threads', 'cv.art.chars', 'cv.art.op']),
  classic: Object.freeze(['cv.classic.arenaTab', 'cv.classic.font', 'cv.classic.hudCache', 'cv.teamColours', 'cv.teamMarks', 'cv.allyBars']),
  menus: Object.freeze([
    'cv.team', 'cv.arena', 'cv.tavern.mode', 'cv.tavern.levels', 'cv.chat', 'cv.chat.to', CHARACTER_CHAT_PREFIX, 'cv.friends',
    'cv.guildNames', 'cv.ignore', 'cv.leaderboard', 'cv.feats.tab', 'cv.druidTrialNote', 'cv.bardTrialNote', 'cv.classic.wideTavern',
    'cv.hud.scale', 'cv.tip.hudsize', 'cv.hud.diag', 'cv.hud.matchInfo', 'cv.hud.matchStatus', 'cv.hud.arenaFeed',
    'cv.hud.arenaFeedSize', 'cv.hud.arenaFeedChat', 'cv.hud.spreeNews', 'cv.godBanner', 'cv.sbBanner', 'cv.discordPill',
    'cv.banner.', 'cv.voice.hidden', 'cv.modernBeta', 'cv.modernBetaAllowed', 'cv.modernBetaMode', 'cv.pad', 'cv.pad.axes',
    'cv.pad.invertY', 'cv.padRumble', 'cv.controllerMode', 'cv.controllerBetaAllowed',
  ]),
});

/**
 * The shell's keys that take one of a few texts: the texts they take and what a missing or
 * unreadable value gives. The others (JSON, numbers, learnt values) are read by their owners.
 * @type {Readonly<Record<string, { values: readonly string[], fallback: string }>>}
 */
export const SHELL_KEY_DEFAULTS = Object.freeze({
  'cv.confirmLeave': { values: ['true', 'false'], fallback: 'true' },
  'cv.quitButton': { values: ['1'], fallback: '' },
  'cv.onboard.test': { values: ['1'], fallback: '' },
  'cv.a2hsTip': { values: ['x'], fallback: '' },
  'cv.settings.section': { values: ['quick', 'display', 'interface', 'controls', 'audio', 'chat', 'access'], fallback: 'quick' },
  'cv.render': { values: ['auto', 'gpu', 'cpu'], fallback: 'auto' },
  'cv.hint.hwaccel': { values: ['1'], fallback: '' },
  'cv.view.scale': { values: ['auto', '100', '75', '50', 'retail'], fallback: 'auto' },
  'cv.view.autoSettle': { values: ['lower', 'retail'], fallback: 'lower' },
  'cv.mouse.invertY': { values: ['1', '0'], fallback: '0' },
  'cv.mouse.steepLook': { values: ['1', '0'], fallback: '0' },
  'cv.autocast': { values: ['1', '0'], fallback: '1' },
  'cv.wheelSpells': { values: ['1', '0'], fallback: '1' },
  'cv.phone.chat': { values: ['1'], fallback: '' },
  'cv.phone.clean': { values: ['1'], fallback: '' },
  'cv.art.spells': { values: ['enhanced', 'original'], fallback: 'original' },
  'cv.art.arena': { values: ['enhanced', 'original'], fallback: 'original' },
  'cv.art.texPlaceholder': { values: ['1'], fallback: '' },
  'cv.skins.others': { values: ['show', 'hide'], fallback: 'show' },
});

/**
 * One of the shell's choice keys: its stored text when it is one it takes, else its default.
 * "cv.confirmLeave" is on for anything but "false".
 * @param {{ getItem(key: string): string | null }} storage a store that never throws
 * @param {keyof typeof SHELL_KEY_DEFAULTS} key
 */
export function shellSetting(storage, key) {
  const { values, fallback } = SHELL_KEY_DEFAULTS[key];
  const stored = storage.getItem(key);
  if (key === 'cv.confirmLeave') return stored === 'false' ? 'false' : 'true';
  return stored !== null && values.includes(stored) ? stored : fallback;
}

/**
 * The Classic theme's colours, from the page's custom properties; the HD art has its own
 * variants of some.
 */

const PLAIN = {
  tipBg: ['--cv-classic-tip-bg', '#eadcb6'],
  tipBorder: ['--cv-classic-tip-border', '#5a3d18'],
  select: ['--cv-classic-select', 'rgba(255,236,170,.22)'],
  letterbox: ['--cv-classic-letterbox', '#000'],
  caution: ['--cv-classic-caution', '#e8b400'],
  featBar: ['--cv-classic-feat-bar', '#8a6a28'],
  featGold: ['--cv-classic-feat-gold', '#ffd070'],
  dm: ['--cv-classic-dm', '#4e1480'],
  season: ['--cv-classic-season', '#a84a00'],
  godEvent: ['--cv-classic-god-event', '#4a1478'],
  laurel: ['--cv-classic-laurel', '#9a6a08'],
  onDark: ['--cv-classic-on-dark', '#eadcb6'],
  onDarkMuted: ['--cv-classic-on-dark-muted', '#cdbd98'],
  onDarkHot: ['--cv-classic-on-dark-hot', '#ffd070'],
  onDarkNew: ['--cv-classic-on-dark-new', '#ff9a80'],
  onDarkPlate: ['--cv-classic-on-dark-plate', 'rgba(0,0,0,0.78)'],
  dev: ['--cv-classic-dev', '#662700'],
  devPlate: ['--cv-classic-dev-plate', '#ff8a1f'],
  devOnPlate: ['--cv-classic-dev-on-plate', '#1a0a00'],
  chatTeam1: ['--cv-classic-chat-team-chaos', '#6b0d06'],
  chatTeam2: ['--cv-classic-chat-team-order', '#14357a'],
  chatTeam3: ['--cv-classic-chat-team-balance', '#08401a'],
  guild: ['--cv-classic-guild', '#003d3d'],
  spellName: ['--cv-classic-spell-name', '#ffd23c'],
};

const HD = {
  tipBorder: ['--cv-classic-hd-tip-border', '#8c98a5'],
  select: ['--cv-classic-hd-select', 'rgba(215,226,239,.22)'],
  featBar: ['--cv-classic-hd-feat-bar', '#7c8c9b'],
  laurel: ['--cv-classic-hd-laurel', '#aab6c4'],
  selectLine: ['--cv-classic-hd-select-line', 'rgba(215,226,239,0.9)'],
  frame: ['--cv-classic-hd-frame', '#8c98a5'],
  onDark: ['--cv-classic-hd-on-dark', '#d7e2ef'],
  onDarkMuted: ['--cv-classic-hd-on-dark-muted', '#aab6c4'],
  onDarkHot: ['--cv-classic-hd-on-dark-hot', '#ffffff'],
  onDarkPlate: ['--cv-classic-hd-on-dark-plate', 'rgba(4,8,14,0.78)'],
  dev: ['--cv-classic-hd-dev', '#6a2800'],
};

/**
 * @param {boolean} hd
 * @param {(name: string) => string} [read] a custom property's value, "" when unset
 * @returns {Record<string, string>}
 */
export function readThemeColours(hd, read = pageProperty) {
  /** @type {Record<string, string>} */
  const colours = { frame: '#5a3d18', selectLine: 'rgba(255,236,170,0.9)' };
  for (const [name, [property, fallback]] of Object.entries(PLAIN)) colours[name] = read(property) || fallback;
  if (hd) for (const [name, [property, fallback]] of Object.entries(HD)) colours[name] = read(property) || fallback;
  return colours;
}

/** @param {string} name */
function pageProperty(name) {
  try {
    return getComputedStyle(document.documentElement).getPropertyValue(name).trim();
  } catch {
    return '';
  }
}

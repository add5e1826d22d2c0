/**
 * The minimap's setting "cv.minimap" ({on, size, rotate} as JSON), its sizes, the key's
 * changes and messages, and the settings rows.
 * @typedef {'s' | 'm' | 'l' | 'xl'} MinimapSize
 * @typedef {{ on: boolean, size: MinimapSize, rotate: boolean }} MinimapSetting
 */

export const MINIMAP_SIZES = Object.freeze({
  s: Object.freeze({ factor: 1, label: 'Small' }),
  m: Object.freeze({ factor: 1.3, label: 'Medium' }),
  l: Object.freeze({ factor: 1.6, label: 'Large' }),
  xl: Object.freeze({ factor: 2.16, label: 'Extra large' }),
});
const ORDER = /** @type {const} */ (['s', 'm', 'l', 'xl']);

/** @type {MinimapSetting} */
export const MINIMAP_DEFAULT = Object.freeze({ on: true, size: 'm', rotate: false });

/** @param {unknown} size @returns {size is MinimapSize} */
const isSize = (size) => typeof size === 'string' && Object.hasOwn(MINIMAP_SIZES, size);

/**
 * Each field that is missing or invalid takes its default; text that is no JSON object gives
 * the default whole.
 * @param {string} text
 * @returns {MinimapSetting}
 */
export function readMinimapSetting(text) {
  let value;
  try {
    value = JSON.parse(text);
  } catch {
    return { ...MINIMAP_DEFAULT };
  }
  if (value === null || typeof value !== 'object' || Array.isArray(value)) return { ...MINIMAP_DEFAULT };
  return {
    on: typeof value.on === 'boolean' ? value.on : MINIMAP_DEFAULT.on,
    size: isSize(value.size) ? value.size : MINIMAP_DEFAULT.size,
    rotate: typeof value.rotate === 'boolean' ? value.rotate : MINIMAP_DEFAULT.rotate,
  };
}

/** @param {MinimapSetting} setting */
export function minimapSettingText(setting) {
  return JSON.stringify({ on: setting.on, size: setting.size, rotate: setting.rotate });
}

/** @param {MinimapSize} size s, m, l, xl, then s again */
export function nextMinimapSize(size) {
  return ORDER[(ORDER.indexOf(size) + 1) % ORDER.length];
}

/**
 * The minimap key: on and off, or with `size` on at the next size.
 * @param {MinimapSetting} setting
 * @param {boolean} size
 * @returns {MinimapSetting}
 */
export function minimapKeyChange(setting, size) {
  if (size) return { ...setting, on: true, size: nextMinimapSize(setting.size) };
  return { ...setting, on: !setting.on };
}

/**
 * The key's toast after a change.
 * @param {MinimapSetting} setting
 * @param {{ phone: boolean, shrunk: boolean }} place
 */
export function minimapKeyMessage(setting, { phone, shrunk }) {
  if (!setting.on) return 'Minimap off';
  if (phone) return 'Minimap on (hidden on a phone\'s screen)';
  const label = MINIMAP_SIZES[setting.size].label;
  if (setting.size === 'xl' && shrunk) return `Minimap: ${label} (smaller here: no room for its full size)`;
  return `Minimap: ${label}`;
}

/**
 * The settings rows "Minimap" and "Map".
 * @param {MinimapSetting} setting
 * @param {boolean} shrunk Extra large is shown smaller at this window size
 * @param {string} keyName the minimap key's name
 */
export function minimapSettingRows(setting, shrunk, keyName) {
  const sizes = ORDER.map((size) => ({
    value: size,
    label: size === 'xl' && shrunk ? 'Extra large (fit)' : MINIMAP_SIZES[size].label,
  }));
  return [
    {
      label: 'Minimap',
      key: keyName,
      value: setting.on ? setting.size : 'off',
      choices: [{ value: 'off', label: 'Off' }, ...sizes],
      title: `The arena map in the bottom right corner (hidden on a phone's screen)${shrunk ? '. Extra large has no room clear of the other panels at this window size: shown at the largest size that fits.' : ''}`,
      disabled: false,
    },
    {
      label: 'Map',
      value: setting.rotate ? 'turn' : 'north',
      choices: [{ value: 'north', label: 'North up' }, { value: 'turn', label: 'Turns with you' }],
      title: 'North up (as retail\'s map) or turning so your heading points up',
      disabled: !setting.on,
    },
  ];
}

import { makeElement } from '../shell/dom.js';

/**
 * The sound rows of the arena's settings panel: sound on or off, and the master, effects and
 * music volumes in steps of 10 %. They change the page's sound engine and follow its changes
 * (the M key among them).
 *
 * @typedef {import('../audio/audio-engine.js').AudioEngine} AudioEngine
 * @typedef {import('../audio/audio-settings.js').AudioSettings} AudioSettings
 */

const LEVELS = Array.from({ length: 11 }, (_, i) => ({ value: String(i * 10), label: `${i * 10} %` }));
const SOUND = [{ value: 'on', label: 'On' }, { value: 'off', label: 'Off (M)' }];
const VOLUMES = /** @type {const} */ ([
  ['master', 'Master volume', 'Every sound and the music'],
  ['effects', 'Effects', 'Spells, steps, doors and the announcer'],
  ['music', 'Music', 'The songs of the menus and the arena'],
]);

/** @param {number} level 0 to 1 */
const percent = (level) => String(Math.round(level * 10) * 10);

/** @param {string} label @param {string} title @param {{ value: string, label: string }[]} choices @param {(value: string) => void} changed */
function row(label, title, choices, changed) {
  const select = /** @type {HTMLSelectElement} */ (makeElement('select', { title }, ...choices.map((choice) => makeElement('option', { value: choice.value }, choice.label))));
  select.addEventListener('change', () => changed(select.value));
  return { select, element: makeElement('label.menu-row', makeElement('span', label), select) };
}

/** @param {AudioEngine} audio */
export function soundRows(audio) {
  const sound = row('Sound', 'Every sound on or off (M)', SOUND, (value) => audio.set({ muted: value === 'off' }));
  const volumes = VOLUMES.map(([key, label, title]) => ({ key, ...row(label, title, LEVELS, (value) => audio.set({ [key]: Number(value) / 100 })) }));
  /** @param {AudioSettings} settings */
  const show = (settings) => {
    sound.select.value = settings.muted ? 'off' : 'on';
    for (const volume of volumes) volume.select.value = percent(settings[volume.key]);
  };
  show(audio.settings);
  const stop = audio.onChange(show);
  return { elements: [sound.element, ...volumes.map((volume) => volume.element)], dispose: () => stop() };
}

import { iniInt, parseIni } from '../gamefiles/ini.js';

/**
 * The game's sound table from "Main.dat": [winsounds] numsounds is the count; each id below
 * it whose section "winsound" and the id (at least two digits) exists gives its file and
 * volume, and the comment after the section's file line is the sound's label; [directories]
 * sounddir names the folder.
 *
 * @typedef {import('./sound-buffers.js').SoundDefinition} SoundDefinition
 */

const SOUND_SECTION = /^winsound(\d{2,})$/i;

/** The comments after each section's file line, by lower-case section name. */
function fileLabels(text) {
  /** @type {Map<string, string>} */
  const labels = new Map();
  let section = '';
  for (const raw of text.split('\n')) {
    const line = raw.replace(/\r$/, '');
    const semicolon = line.indexOf(';');
    const body = (semicolon < 0 ? line : line.slice(0, semicolon)).trim();
    const header = /^\[([^\]]*)\]/.exec(body);
    if (header) {
      section = header[1].trim().toLowerCase();
      continue;
    }
    const equals = body.indexOf('=');
    if (equals >= 0 && semicolon >= 0 && body.slice(0, equals).trim().toLowerCase() === 'file') labels.set(section, line.slice(semicolon + 1).trim());
  }
  return labels;
}

/**
 * @param {string} text Main.dat, one character per byte
 * @returns {{ count: number, sounds: Map<number, SoundDefinition>, dir: string }}
 */
export function readSoundTable(text) {
  const document = parseIni(text);
  const sectionsByName = new Map([...document.sections].map(([name, section]) => [name.toLowerCase(), section]));
  const count = Math.max(0, iniInt(sectionsByName.get('winsounds'), 'numsounds', 0));
  const dir = sectionsByName.get('directories')?.sounddir || 'sounds';
  const labels = fileLabels(text);
  /** @type {Map<number, SoundDefinition>} */
  const sounds = new Map();
  for (const [name, section] of sectionsByName) {
    const match = SOUND_SECTION.exec(name);
    const id = match ? Number(match[1]) : -1;
    if (id < 0 || match[1] !== String(id).padStart(2, '0') || id >= count || section.file === undefined || sounds.has(id)) continue;
    const file = section.file.trim();
    sounds.set(id, { id, file, volume: iniInt(section, 'volume', 5), label: labels.get(name) ?? '', empty: file.toLowerCase() === 'empty.wav' });
  }
  return { count, sounds: new Map([...sounds].sort(([a], [b]) => a - b)), dir };
}

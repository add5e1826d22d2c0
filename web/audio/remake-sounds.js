/**
 * The remake's own sounds beside the game's: the feat chime, the druid sounds and the
 * announcer, with the manifests that name their Ogg and MP3 files under "/art".
 *
 * @typedef {{ file: string, ogg?: string, mp3?: string, gain: number, frames?: number }} ManifestEntry
 * @typedef {Map<string, ManifestEntry>} SoundCatalogue entries by lower-case file name
 */

export const FEAT_CHIME = 1000;
export const LEVEL_UP = 8;

export const DRUID_SOUND_KEYS = Object.freeze([
  'druid-cast-small', 'druid-cast-big', 'druid-summon', 'root-grab', 'root-hold-loop', 'heal-motes-loop', 'fire-burns-vines',
  'thorn-shot-flight', 'thorn-shot-impact', 'snaring-roots-burst', 'briar-wall-rise', 'briar-wall-touch', 'grove-loop',
  'briar-dart-flight', 'briar-dart-impact', 'companion-summon', 'barkskin-cast', 'strangling-vines-flight',
  'strangling-vines-loop', 'living-wall-rise', 'thornskin-cast', 'thornstorm-loop', 'regrowth-pulse', 'swarm-loop',
  'thorn-volley-flight', 'quagmire-land', 'quagmire-loop', 'spore-cloud-burst', 'spore-cloud-loop',
]);
export const ANNOUNCER_KEYS = Object.freeze([
  'double-kill', 'triple-kill', 'quad-kill', 'penta-kill', 'hexa-kill', 'septa-kill', 'octa-kill', 'nona-kill', 'deca-kill',
  'multikill-11plus', 'killing-spree', 'rampage', 'dominating', 'unstoppable', 'arch-magus', 'chaos-wins', 'order-wins',
  'balance-wins', 'draw', 'santa-ho',
]);
export const DRUID_FIRST_ID = 1100;
export const ANNOUNCER_FIRST_ID = 1200;

const DRUID_LOOPS = new Set([
  'root-hold-loop', 'heal-motes-loop', 'thorn-shot-flight', 'grove-loop', 'briar-dart-flight', 'strangling-vines-flight',
  'strangling-vines-loop', 'thornstorm-loop', 'swarm-loop', 'quagmire-loop', 'spore-cloud-loop',
]);
const DRUID_VOLUMES = { 'root-hold-loop': 0.8, 'heal-motes-loop': 0.7 };
export const DRUID_EFFECT_RANGE = 1000;
export const BRIAR_DART_II = 471;
export const BRIAR_DART_II_RATE = 0.89;

/** The manifests by the sounds' file prefix. */
export const MANIFESTS = Object.freeze({
  druid: { path: '/art/druid-sounds.json', folder: '/art/druid-sounds', prefix: 'Druid-', keys: DRUID_SOUND_KEYS, first: DRUID_FIRST_ID },
  announcer: { path: '/art/announcer-sounds.json', folder: '/art/announcer-sounds', prefix: 'Announcer-', keys: ANNOUNCER_KEYS, first: ANNOUNCER_FIRST_ID },
});

/**
 * The remake's sound definitions added to every sound table.
 * @returns {Array<{ id: number, file: string, volume: number, label: string, empty: boolean }>}
 */
export function remakeSounds() {
  const sounds = [{ id: FEAT_CHIME, file: 'Ping.wav', volume: 5, label: 'feat chime', empty: false }];
  for (const manifest of Object.values(MANIFESTS)) {
    manifest.keys.forEach((key, i) => sounds.push({ id: manifest.first + i, file: `${manifest.prefix}${key}.wav`, volume: 5, label: key, empty: false }));
  }
  return sounds;
}

/** Which manifest holds sound `id`, if any. */
export function manifestOf(id) {
  return Object.values(MANIFESTS).find((manifest) => id >= manifest.first && id < manifest.first + manifest.keys.length);
}

/** The druid sound key of sound `id`, if it is one. */
export function druidSoundKey(id) {
  return id >= DRUID_FIRST_ID && id < DRUID_FIRST_ID + DRUID_SOUND_KEYS.length ? DRUID_SOUND_KEYS[id - DRUID_FIRST_ID] : undefined;
}

/** The id of a druid sound by its key. @param {string} key @returns {number | undefined} */
export function druidSoundId(key) {
  const i = DRUID_SOUND_KEYS.indexOf(key);
  return i < 0 ? undefined : DRUID_FIRST_ID + i;
}

/** @param {number} id */
export function isDruidLoop(id) {
  return DRUID_LOOPS.has(druidSoundKey(id));
}

/** A druid sound's own volume, halved for a loop. */
export function druidSoundVolume(id) {
  const key = druidSoundKey(id);
  if (key === undefined) return 1;
  const volume = DRUID_VOLUMES[key] ?? 1;
  return DRUID_LOOPS.has(key) ? volume / 2 : volume;
}

/** @param {string} key @returns {number | undefined} */
export function announcerSoundId(key) {
  const i = ANNOUNCER_KEYS.indexOf(key);
  return i < 0 ? undefined : ANNOUNCER_FIRST_ID + i;
}

/**
 * The entries of a manifest that count: a known file with an Ogg or MP3 path of the right
 * name in the manifest's folder. Another version or shape gives an empty catalogue.
 * @param {unknown} json @param {typeof MANIFESTS.druid} manifest
 * @returns {SoundCatalogue}
 */
export function readSoundManifest(json, manifest) {
  /** @type {SoundCatalogue} */
  const catalogue = new Map();
  if (typeof json !== 'object' || json === null || json.version !== 1 || !Array.isArray(json.sounds)) return catalogue;
  const files = new Set(manifest.keys.map((key) => `${manifest.prefix}${key}.wav`.toLowerCase()));
  const name = new RegExp(`^${manifest.folder}/${manifest.prefix}[a-z0-9-]+\\.[0-9a-f]{12}\\.(ogg|mp3)$`);
  for (const entry of json.sounds) {
    if (typeof entry !== 'object' || entry === null || typeof entry.file !== 'string') continue;
    const file = entry.file.toLowerCase();
    if (!files.has(file)) continue;
    const ogg = typeof entry.ogg === 'string' && name.test(entry.ogg) && entry.ogg.endsWith('.ogg') ? entry.ogg : undefined;
    const mp3 = typeof entry.mp3 === 'string' && name.test(entry.mp3) && entry.mp3.endsWith('.mp3') ? entry.mp3 : undefined;
    if (!ogg && !mp3) continue;
    const gain = typeof entry.gain === 'number' && entry.gain > 0 && entry.gain <= 4 ? entry.gain : 1;
    const frames = Number.isInteger(entry.frames) && entry.frames > 0 ? entry.frames : undefined;
    catalogue.set(file, { file: entry.file, ogg, mp3, gain, frames });
  }
  return catalogue;
}

// The Bard's class data: its lists and spells with their costs and cooldowns, the records its
// patch makes from the game's and the Druid's records, its echo records, and the numbers and
// art keys it is drawn with.

export const BARD_LISTS = Object.freeze([
  { id: 54, name: 'Melody' },
  { id: 55, name: 'Discord' },
  { id: 56, name: 'Rhythm' },
]);
export const BARD_CLASS_LISTS = Object.freeze([54, 55, 56, 0, 0, 0, 0, 0, 0, 0]);

const MELODY = 54;
const DISCORD = 55;
const RHYTHM = 56;

/**
 * The Bard's spells: id, name, list, level (its list position), kind, spell points, cooldown
 * in milliseconds, key, description; `icon` where the spell shows another spell's icon.
 */
export const BARD_SPELLS = Object.freeze([
  [530, 'Sharp Note', DISCORD, 1, 'bolt', 1, 0, 'sharp-note', "A fast, bright note: the Bard's basic attack."],
  [531, 'March of Haste', RHYTHM, 1, 'song', 3, 0, 'march-of-haste', 'A song: you and allies near you move 10% faster (14% at full Crescendo). Get your team to a shrine together.'],
  [532, 'Hymn of Mending', MELODY, 2, 'song', 4, 0, 'hymn-of-mending', 'A song: you and allies near you slowly mend, 1 health every 1.5 s.'],
  [533, 'Discord', DISCORD, 3, 'burst', 3, 4000, 'discord', 'A jarring burst where it lands: enemies hit cast a little slower for 2.5 s, and take 1 more damage for every Crescendo stack of your song.'],
  [534, 'Song of the Ley', MELODY, 4, 'song', 5, 0, 'song-of-the-ley', 'A song: you and allies near you refill spell points 15% faster (20% at full Crescendo).'],
  [535, 'Resonant Bolt', DISCORD, 5, 'bolt', 5, 0, 'resonant-bolt', 'A ringing bolt that hits up to 2 harder for every Crescendo stack of your song (the full 2 from level 10).'],
  [536, 'Lullaby', DISCORD, 6, 'control', 6, 10000, 'lullaby', 'A drowsy note: one enemy is slowed 18% for 2.5 s. Left unhurt for a moment, its next spell tires it more.'],
  [537, 'Ballad of Courage', MELODY, 7, 'song', 8, 0, 'ballad-of-courage', 'A song: you and allies near you take 7% less damage (9% at full Crescendo). Hold the shrine.'],
  [538, 'Echo', RHYTHM, 8, 'self', 4, 0, 'echo', "A toggle: cast it to turn it on or off (free, no upkeep). While on you gain an Echo charge every 12 s (at most 1; 2 from level 20). Each Resonant Bolt you cast with a charge spends it: the bolt sounds again at 75% of its damage, 0.75 s later, along the same aim, for Echo's 4 spell points (none to spare: no echo, the charge kept)."],
  [539, 'Hush', DISCORD, 9, 'control', 8, 18000, 'hush', "A sharp hush: one enemy near you can't cast spells for 1 s."],
  [540, 'Crescendo', RHYTHM, 10, 'finisher', 6, 15000, 'crescendo', "Cash in your song's Crescendo: for 4 s you and every ally in its reach take it at double strength (as strong as its stacks had made it), shown as Crescendo ×2. Your song plays on, its stacks back to 0. Needs at least 2 stacks."],
  [565, 'Resounding Chord', DISCORD, 11, 'cone', 7, 6000, 'resounding-chord', 'A chord rings out ahead of you: every enemy in a narrow cone is hit and pushed back a little.'],
  [567, 'Hymn of Mending II', MELODY, 12, 'song', 8, 0, 'hymn-of-mending-ii', 'A song (rank II of Hymn of Mending): you and allies near you mend 2 health every 1.5 s.'],
  [596, 'Brace', RHYTHM, 12, 'aura', 6, 20000, 'brace', "An emergency guard, not a song: for 3 s you and every ally in your song's reach take 50% less damage - and deal 50% less. Castable on the run. 20 s cooldown."],
  [568, 'Lament', DISCORD, 13, 'mark', 7, 12000, 'lament', 'A mournful note: for 6 s the enemy it hits is healed 25% less. Not a slow.'],
  [570, 'Dirge of Weariness', DISCORD, 14, 'song', 8, 0, 'dirge-of-weariness', 'The hostile song: enemies near you refill their fatigue 15% slower while you sing it. It lifts no ally.'],
  [571, 'March of Haste II', RHYTHM, 15, 'song', 8, 0, 'march-of-haste-ii', 'A song (rank II of March of Haste): you and allies near you move 13% faster (17% at full Crescendo).'],
  [592, 'Resonant Bolt II', DISCORD, 15, 'bolt', 11, 0, 'resonant-bolt-ii', 'A stronger ringing bolt (rank II of Resonant Bolt) that hits 2 harder for every Crescendo stack of your song.'],
  [572, 'Counterpoint', MELODY, 16, 'ally', 7, 14000, 'counterpoint', "An answer to control: you or an ally is freed of slows and roots, and can't be slowed for 3 s."],
  [573, 'War Drum', DISCORD, 17, 'placed', 9, 10000, 'war-drum', 'Sets a war drum where the note lands: for 5 s it thumps every enemy close to it each second. Enemies can break it.'],
  [576, 'Song of the Ley II', MELODY, 18, 'song', 9, 0, 'song-of-the-ley-ii', 'A song (rank II of Song of the Ley): you and allies near you refill spell points 20% faster (26% at full Crescendo).'],
  [577, 'Refrain', RHYTHM, 19, 'self', 6, 20000, 'refrain', 'Your song lingers: when you next change song, the old one plays on for 6 s beside the new one.'],
  [578, 'Shatterpitch', DISCORD, 20, 'bolt', 10, 4000, 'shatterpitch', 'A piercing high note that hits hard and cracks spell walls three times as fast.'],
  [579, 'Ballad of Courage II', MELODY, 21, 'song', 10, 0, 'ballad-of-courage-ii', 'A song (rank II of Ballad of Courage): you and allies near you take 10% less damage (12% at full Crescendo).'],
  [580, 'Warding Hum', MELODY, 22, 'aura', 12, 25000, 'warding-hum', 'A low hum: you and allies close to you are shielded for 12% of your health for 5 s.'],
  [581, 'Encore', RHYTHM, 23, 'self', 6, 30000, 'encore', 'Your next song starts at full Crescendo.'],
  [582, 'Discordant Wave', DISCORD, 24, 'burst', 12, 14000, 'discordant-wave', 'A wide jarring burst: each enemy it hits loses its newest helpful effect.'],
  [583, 'Hymn of Mending III', MELODY, 25, 'song', 11, 0, 'hymn-of-mending-iii', 'A song (rank III of Hymn of Mending): you and allies near you mend 3 health every 1.5 s.'],
  [594, 'Resonant Bolt III', DISCORD, 25, 'bolt', 17, 0, 'resonant-bolt-iii', 'The strongest ringing bolt (rank III of Resonant Bolt) that hits 2 harder for every Crescendo stack of your song.', 'resonant-bolt-ii'],
  [584, 'Rally', MELODY, 26, 'aura', 14, 30000, 'rally', 'A rallying call: allies near you regain some fatigue and spell points at once.'],
  [585, 'Siren Song', DISCORD, 27, 'control', 10, 16000, 'siren-song', 'A luring note: the enemy it hits is drawn a little toward you. It can still cast.'],
  [586, 'March of Haste III', RHYTHM, 28, 'song', 11, 0, 'march-of-haste-iii', 'A song (rank III of March of Haste): you and allies near you move 16% faster (20% at full Crescendo).'],
  [587, 'Requiem', DISCORD, 29, 'mark', 10, 20000, 'requiem', 'Marks an enemy for 8 s: if it falls, you and your allies near it are healed and your song grows two Crescendo stacks.'],
  [588, 'Anthem', RHYTHM, 30, 'passive', 0, 0, 'anthem', 'Passive: raises both friendly songs from 60% to 85% strength when you play them together.'],
].map(([id, name, list, level, kind, spellPoints, cooldownMs, key, description, icon]) => Object.freeze({
  id, name, list, level, kind, spellPoints, cooldownMs, key, description, icon: icon ?? key,
})));

const SPELLS_BY_ID = new Map(BARD_SPELLS.map((spell) => [spell.id, spell]));

export const CRESCENDO_NOTE = 'Crescendo: +1 stack every 3 s while this song plays (up to 5), each a little stronger. Changing song costs 2 stacks (the new song starts with the rest). Back to 0 when you cast this song again (that silences it), spend them with Crescendo, run out of spell points, fall or stand where no spell may be cast; damage never takes stacks.';
export const BARD_CLASS_TITLE = 'The Bard can pair two friendly songs in team matches from level 15: allies near it move faster, mend, refill spell points or take less damage. The longer a song plays the stronger it grows (Crescendo), and the Bard fights on while it sings with notes, bolts and a little disruption. It supports without being a healer: it never raises, and the team loses its song when the Bard falls. A trial class.';
export const BARD_TRIAL_NOTE = 'The Bard is a trial class: tell us what you think with Feedback - keep it, change it or nuke it. Improvements and new sounds are coming.';

/** The levels of the Marching Haste records 546 to 564, in order. */
const MARCHING_HASTE_LEVELS = [6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 24, 26, 28];

/** Records 530 to 596, in this order: id, name, base record, the fields set on the copy. */
export const BARD_RECORDS = Object.freeze([
  [530, 'Sharp Note', 193, { element: 8, damage_base: 2, damage_num_dice: 1, damage_dice: 6, velocity: 700 }],
  [531, 'March of Haste', 417, {}],
  [532, 'Hymn of Mending', 417, {}],
  [533, 'Discord', 201, { element: 8, damage_base: 2, damage_num_dice: 1, damage_dice: 4, effect_radius: 96, velocity: 500, death_effect: 0, death_spell_effect: 0, fatigue: 60 }],
  [534, 'Song of the Ley', 417, {}],
  [535, 'Resonant Bolt', 193, { element: 8, damage_base: 6, damage_num_dice: 2, damage_dice: 6, velocity: 650, light_glow: 48 }],
  [536, 'Lullaby', 409, { element: 8, damage_base: 0, damage_num_dice: 0, damage_dice: 0, velocity: 600, death_spell_effect: 0, death_effect: 0 }],
  [537, 'Ballad of Courage', 417, {}],
  [538, 'Echo', 417, {}],
  [539, 'Hush', 536, { velocity: 800, duration_timer: 387 }],
  [540, 'Crescendo', 417, {}],
  [541, 'Sharp Note', 530, {}],
  [542, 'Discord', 533, {}],
  [543, 'Resonant Bolt', 535, {}],
  [544, 'Lullaby', 411, { level: 18, duration: 2500, overlay_duration: 2500 }],
  [545, 'Swarm', 425, {}],
  ...MARCHING_HASTE_LEVELS.map((level, i) => [546 + i, 'Marching Haste', 423, { level, duration: 1500, overlay_imagenum: 0, overlay_duration: 0 }]),
  [565, 'Resounding Chord', 417, {}],
  [566, 'Resounding Chord', 533, { damage_base: 5, damage_num_dice: 2, damage_dice: 4, effect_radius: 0 }],
  [567, 'Hymn of Mending II', 417, {}],
  [568, 'Lament', 536, {}],
  [569, 'Lament', 544, { effect: 17, level: 25, duration: 6000, overlay_duration: 6000 }],
  [570, 'Dirge of Weariness', 417, {}],
  [571, 'March of Haste II', 417, {}],
  [572, 'Counterpoint', 407, { range: 448, target_spell_effect: 0 }],
  [573, 'War Drum', 533, { damage_base: 0, damage_num_dice: 0, damage_dice: 0, effect_radius: 0 }],
  [574, 'War Drum', 533, { damage_base: 2, damage_num_dice: 1, damage_dice: 4, effect_radius: 0 }],
  [575, 'War Drum', 533, { damage_base: 0, damage_num_dice: 0, damage_dice: 0, effect_radius: 0 }],
  [576, 'Song of the Ley II', 417, {}],
  [577, 'Refrain', 417, {}],
  [578, 'Shatterpitch', 530, { damage_base: 10, damage_num_dice: 3, damage_dice: 8, velocity: 600, light_glow: 64 }],
  [579, 'Ballad of Courage II', 417, {}],
  [580, 'Warding Hum', 417, {}],
  [581, 'Encore', 417, {}],
  [582, 'Discordant Wave', 533, { damage_base: 8, damage_num_dice: 2, damage_dice: 6, effect_radius: 160 }],
  [583, 'Hymn of Mending III', 417, {}],
  [584, 'Rally', 417, {}],
  [585, 'Siren Song', 539, { duration_timer: 461 }],
  [586, 'March of Haste III', 417, {}],
  [587, 'Requiem', 446, { target_spell_effect: 0 }],
  [588, 'Anthem', 417, {}],
  [589, 'Shatterpitch', 578, {}],
  [590, 'Discordant Wave', 582, {}],
  [591, 'Resounding Chord', 566, {}],
  [592, 'Resonant Bolt II', 535, { damage_base: 11, damage_num_dice: 3, damage_dice: 8, light_glow: 56 }],
  [593, 'Resonant Bolt II', 592, {}],
  [594, 'Resonant Bolt III', 535, { damage_base: 16, damage_num_dice: 4, damage_dice: 10, light_glow: 64 }],
  [595, 'Resonant Bolt III', 594, {}],
  [596, 'Brace', 417, {}],
].map(([id, name, base, fields]) => Object.freeze({ id, name, base, fields: Object.freeze(fields) })));

export const BARD_LAST_RECORD = 596;

/** The records the Bard patch is made from, with their names. */
export const BARD_BASE_NAMES = Object.freeze([
  [193, 'Sharp Edges'], [201, 'Shrapnel Ball I'], [344, 'Confusion Effect'], [409, 'Strangling Vines'],
  [411, 'Strangling Vines'], [417, 'Regrowth'], [423, 'Entangling Earth'], [425, 'Swarm'],
  [407, 'Barkskin'], [446, 'Nettle Hex'],
]);

/** A spell cast again by an Echo charge uses its echo record. */
export const BARD_ECHOES = Object.freeze({ 530: 541, 533: 542, 535: 543, 578: 589, 582: 590, 565: 591, 592: 593, 594: 595 });
const ECHO_SOURCES = new Map(Object.entries(BARD_ECHOES).map(([spell, echo]) => [echo, Number(spell)]));
ECHO_SOURCES.set(591, 566);

/** Which record's dice describe a spell's hit, and how. */
export const BARD_DAMAGE_LINES = Object.freeze({
  530: { kind: 'hit', record: 530 },
  533: { kind: 'hit', record: 533 },
  578: { kind: 'hit', record: 578 },
  582: { kind: 'hit', record: 582 },
  535: { kind: 'stacks', record: 535 },
  592: { kind: 'stacks', record: 592 },
  594: { kind: 'stacks', record: 594 },
  565: { kind: 'cone', record: 566 },
  573: { kind: 'drum', record: 574 },
});

export const BARD_TUNING = Object.freeze({
  songLingerMs: 1500,
  crescendoMax: 5,
  discordRadius: 96,
  resonantPerStack: 2,
  discordPerStack: 1,
  resonantScaleFull: 10,
  lullabySlowPct: 18,
  lullabyMs: 2500,
  hushRange: 384,
  lamentMs: 6000,
  counterpointRange: 448,
  drumMs: 5000,
  drumEveryMs: 1000,
});

const RESONANT_BOLTS = new Set([535, 592, 594]);

/** Art keys of flying notes by record; the Resonant Bolts' key follows the Crescendo. */
export const BARD_FLIGHT_ART = Object.freeze({
  530: 'bard-sharp-note',
  541: 'bard-sharp-note',
  533: 'bard-discord',
  542: 'bard-discord',
  582: 'bard-discord',
  590: 'bard-discord',
  573: 'bard-discord',
  535: 'bard-resonant-bolt-1',
  543: 'bard-resonant-bolt-1',
  592: 'bard-resonant-bolt-1',
  593: 'bard-resonant-bolt-1',
  594: 'bard-resonant-bolt-1',
  595: 'bard-resonant-bolt-1',
  536: 'bard-lullaby',
  539: 'bard-hush',
  568: 'bard-lament',
  578: 'bard-shatterpitch',
  589: 'bard-shatterpitch',
  585: 'bard-siren-song',
});
export const BARD_RESIST_GLINT_ART = 'bard-shared-resist-glint';

const SONG_FAMILIES = ['master', 'gold', 'green', 'blue', 'red-gold', 'grey-violet'];
const EFFECT_KEYS = [
  'march-of-haste/cast', 'hymn-of-mending/cast', 'hymn-of-mending/heal', 'song-of-the-ley/cast',
  'ballad-of-courage/cast', 'ballad-of-courage/shield', 'discord/impact', 'discord/jarred', 'lullaby/mark',
  'hush/mark', 'echo/afterimage', 'echo/repeat', 'crescendo/burst', 'shared/resist-glint',
  'resounding-chord/push', 'lament/mark', 'dirge-of-weariness/cast', 'counterpoint/cleanse', 'war-drum/idle',
  'war-drum/pulse', 'war-drum/death', 'shatterpitch/wall-impact', 'warding-hum/cast', 'warding-hum/shield',
  'encore/flash', 'discordant-wave/burst', 'discordant-wave/strip', 'rally/burst', 'rally/lift',
  'requiem/mark', 'requiem/release', 'brace/cast', 'brace/shell',
];

/** The effect keys of the Bard's effect art, each with its art key ("bard-" and the key, "/" made "-"). */
export const BARD_EFFECT_ART = Object.freeze(Object.fromEntries([
  ...SONG_FAMILIES.flatMap((family) => ['song-ring/', 'song-pulse/', 'song-mote/', 'refrain/ring/'].map((prefix) => prefix + family)),
  ...EFFECT_KEYS,
].map((key) => [key, `bard-${key.replaceAll('/', '-')}`])));

/** @param {number} id */
export function bardSpell(id) {
  return SPELLS_BY_ID.get(id);
}

/** @param {number} id */
export function isBardRecord(id) {
  return id >= 530 && id <= 596;
}

/** @param {number} id */
export function isMarchingHaste(id) {
  return id >= 546 && id <= 564;
}

/** @param {number} id @param {number} fallback */
export function bardSpellPoints(id, fallback) {
  return SPELLS_BY_ID.get(id)?.spellPoints ?? fallback;
}

/** @param {number} id */
export function isResonantBolt(id) {
  return RESONANT_BOLTS.has(id);
}

/** The spell behind an echo record; any other record stands for itself. */
export function echoSource(id) {
  return ECHO_SOURCES.get(id) ?? id;
}

/** @param {number} stacks the song's Crescendo stacks */
export function resonantBoltArt(stacks) {
  if (stacks >= 4) return 'bard-resonant-bolt-3';
  if (stacks >= 2) return 'bard-resonant-bolt-2';
  return 'bard-resonant-bolt-1';
}

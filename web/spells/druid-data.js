// The Druid's class data: its lists and spells, the records its patches make from the game's
// records, its spells' overrides and auras, and the numbers and art keys it is drawn with.

export const DRUID_LISTS = Object.freeze([
  { id: 51, name: 'Thorn Law' },
  { id: 52, name: 'Root Law' },
  { id: 53, name: 'Grove Law' },
]);
export const DRUID_CLASS_LISTS = Object.freeze([51, 52, 53, 0, 0, 0, 0, 0, 0, 0]);

const THORN = 51;
const ROOT = 52;
const GROVE = 53;

const RETIRED = new Set([414, 434, 445, 452, 462]);

/**
 * The Druid's spells: id, name, list, position, role, key, description. A retired spell keeps
 * its record and its former position but stands in no list.
 */
export const DRUID_SPELLS = Object.freeze([
  [400, 'Thorn Shot', THORN, 1, 'attack', 'thorn-shot', 'The thorns spread in a fan and can all hit one enemy up close.'],
  [401, 'Snaring Roots', ROOT, 1, 'root', 'snaring-roots', 'Roots burst from the ground: enemies there are rooted 1.5 s (they can still turn and cast). Earth resists and Target Resist shorten the root.'],
  [405, 'Grove', GROVE, 2, 'grove', 'grove', 'A ring of green for 16 s: allies inside slowly regain health and spell points.'],
  [404, 'Briar Wall', THORN, 3, 'wall', 'briar-wall', 'A wall of briars that tears at anyone who pushes through it.'],
  [467, 'Briar Dart', THORN, 5, '', 'briar-dart', "A single barbed dart that flies true: the Druid's ranged attack."],
  [407, 'Barkskin', ROOT, 6, 'buff', 'barkskin', 'Bark over you or an ally: 20% less damage from projectiles and bolts for 12 s.'],
  [409, 'Strangling Vines', THORN, 7, 'dot', 'strangling-vines', 'Vines that strangle and hobble: damage over 4 s at half speed. Fire burns them away.'],
  [406, 'Spirit Companion', GROVE, 8, 'summon', 'summon-wolf', 'Your one spirit companion fights beside you for a while: a wolf, a bear from level 16, the Ancient Guardian from 22, the Heartwood Colossus at 30. Cast again to call it anew.'],
  [412, 'Living Wall', ROOT, 8, 'wall', 'living-wall', 'A hedge that stops spells, mends allies beside it and grows back. Fire burns it fast.'],
  [413, 'Stampede', THORN, 9, 'knockback', 'stampede', 'Spirit beasts thunder down the corridor and throw enemies back.'],
  [468, 'Thornskin', GROVE, 10, '', 'thornskin', 'Thorns over you or an ally for 12 s: any enemy whose spell hurts them is stung back. Fire burns the thorns away.'],
  [414, 'Ancient Guardian', GROVE, 10, 'summon', 'ancient-guardian', 'An ancient treant wakes beside you and slams nearby enemies for 20 s.'],
  [415, 'Thornstorm', THORN, 11, 'storm', 'thornstorm', 'Thorns rain over a circle for 3 s, tearing at every enemy beneath.'],
  [417, 'Regrowth', GROVE, 12, 'heal', 'regrowth', 'Green life for you and allies near: health over 9 s, and roots and slows fall away.'],
  [471, 'Briar Dart II', THORN, 12, '', 'briar-dart-2', ''],
  [420, 'Entangling Earth', ROOT, 13, 'root', 'entangling-earth', 'The earth itself grabs: enemies in a wide circle rooted 2 s, allies in it run faster. Earth resists and Target Resist shorten the root.'],
  [424, 'Swarm', THORN, 14, 'dot', 'swarm', 'A stinging swarm follows one enemy for 5 s: damage over time and a shaky aim.'],
  [426, 'Overgrowth', GROVE, 15, 'zone', 'overgrowth', 'The ground runs wild for 11.5 s: allies there mend, enemies wade through it slowly.'],
  [431, 'Thorn Volley', THORN, 16, 'attack', 'thorn-volley', 'Five barbed thorns in a fan: all five find a foe up close.'],
  [432, 'Quagmire', ROOT, 17, 'zone', 'quagmire', 'A seed that turns the ground to mud for 8 s: enemies there wade at half speed.'],
  [434, 'Summon Bear', GROVE, 18, 'summon', 'summon-bear', 'A spirit bear fights beside you for 20 s: it is hard to kill and its mauls stagger.'],
  [437, 'Spore Cloud', THORN, 19, 'drain', 'spore-cloud', 'A puffball bursts into spores for 6 s: enemies in it lose spell points and a little health.'],
  [439, 'Binding Roots', ROOT, 20, 'bind', 'binding-roots', 'Thick roots hold one enemy for 3 s and squeeze while they hold (it can still turn and cast).'],
  [472, 'Thornstorm II', THORN, 20, '', 'thornstorm-2', "A fiercer Thornstorm: thorns rain over a circle for 3 s, each striking harder than Thornstorm's, tearing at every enemy beneath."],
  [442, 'Sacred Grove', GROVE, 21, 'grove', 'sacred-grove', 'A great ring for 16 s: allies inside mend, regain spell points, and roots and slows fall from them.'],
  [443, 'Vine Lash', THORN, 22, 'pull', 'vine-lash', 'A whip of vine that stings and yanks an enemy toward you - off a ledge, a pool or a shrine.'],
  [444, 'Earthen Rampart', ROOT, 23, 'wall', 'earthen-rampart', 'A rampart of earth and roots rises for 40 s: solid, tough, and fire does it no extra harm.'],
  [445, 'Wolf Pack', GROVE, 24, 'summon', 'wolf-pack', 'Three spirit wolves hunt your enemies for 15 s.'],
  [446, 'Nettle Hex', THORN, 25, 'hex', 'nettle-hex', 'Hex one enemy for 8 s: every spell it casts stings it and costs it more.'],
  [449, 'Upheaval', ROOT, 26, 'attack', 'upheaval', 'The ground heaves where the seed lands: enemies are thrown up, then slowed.'],
  [452, 'Stag Spirit', GROVE, 27, 'summon', 'stag-spirit', 'A great spirit stag for 20 s: it gores and throws back your enemies, and allies near it run faster.'],
  [455, 'Briarstorm', THORN, 28, 'zone', 'briarstorm', 'Briars crash down over a wide circle, 10-20 damage to every enemy in it as they land, then rain for 5 s, tearing at enemies and slowing them while they stay.'],
  [458, 'Worldroot', ROOT, 29, 'root', 'worldroot', "The world's roots erupt over a great circle: every enemy there is rooted 2.5 s, then slowed. Earth resists and Target Resist shorten the root."],
  [462, 'Heartwood Colossus', GROVE, 30, 'summon', 'heartwood-colossus', 'A towering treant for 25 s: its slams root enemies, and allies near it slowly mend. Fire hurts it.'],
].map(([id, name, list, position, role, key, description]) => Object.freeze({ id, name, list, position, role, key, description, retired: RETIRED.has(id) })));

/** The second Druid patch places these; the first places every other placed spell. */
export const DRUID_SECOND_SET_SPELLS = Object.freeze([467, 468, 471, 472]);

export const DRUID_CLASS_TITLE = "A trial class. The Druid controls the ground: it roots enemies in place and punishes them while they're stuck, mends allies who stand in its groves, and fights beside summoned beasts. Great for holding shrines and flag rooms. Fire is its weakness: it takes extra fire damage, and fire breaks its vines and burns its walls faster. Its healing is weaker than a Cleric's and it never raises the dead.";
export const DRUID_TRIAL_NOTE = 'The Druid is a trial class: tell us what you think with Feedback - keep it, change it or nuke it. Improvements and new sounds are coming.';

/** The forms of the Spirit Companion and the other summon records, by form. */
export const DRUID_SUMMON_RECORDS = Object.freeze({ wolf: 406, guardian: 414, bear: 434, stag: 452, colossus: 462, pack: 445 });

/** Records 400 to 464, in this order: id, name, base record, the fields set on the copy. */
export const DRUID_RECORDS = Object.freeze([
  [400, 'Thorn Shot', 193, { element: 7, damage_base: 0, damage_num_dice: 1, damage_dice: 3, velocity: 600 }],
  [401, 'Snaring Roots', 201, { element: 7, damage_base: 2, damage_num_dice: 1, damage_dice: 4, effect_radius: 96, velocity: 450, death_spell_effect: 0, death_effect: 0 }],
  [402, 'Snaring Roots', 308, { target_spell_effect: 403, effect_sound: 31 }],
  [403, 'Snaring Roots', 344, { level: 100, duration: 1500, element: 7, overlay_imagenum: 45, overlay_duration: 1500 }],
  [404, 'Briar Wall', 49, { min_damage: 3, max_damage: 6, collision_velocity: 32, hit_points: 60, duration_timer: 20000 }],
  [405, 'Grove', 322, { element: 7, duration_timer: 8000, effect_radius: 128 }],
  [406, 'Spirit Companion', 347, { effect: 0, level: 0, duration: 0, overlay_duration: 600 }],
  [407, 'Barkskin', 266, { min_damage: 0, max_damage: 0, target_spell_effect: 408, effect_sound: 56 }],
  [408, 'Barkskin', 47, { element: 0, level: 20, duration: 12000 }],
  [409, 'Strangling Vines', 11, { element: 7, damage_base: 2, damage_num_dice: 1, damage_dice: 4, velocity: 450, death_spell_effect: 410 }],
  [410, 'Strangling Vines', 74, { level: 2, duration: 4000 }],
  [411, 'Strangling Vines', 233, { level: 50, duration: 4000, overlay_duration: 1500 }],
  [412, 'Living Wall', 49, { thick: 16, hit_points: 120, duration_timer: 30000, cast_sound: 61 }],
  [413, 'Stampede', 202, { element: 7, side_by_side: 1, projectile_spacing: 64, damage_base: 6, damage_num_dice: 2, damage_dice: 6, velocity: 400, fatigue: 50 }],
  [414, 'Ancient Guardian', 347, { effect: 0, level: 0, duration: 0, overlay_duration: 600 }],
  [415, 'Thornstorm', 157, { element: 7, num_projectiles: 1, damage_base: 2, damage_num_dice: 1, damage_dice: 4, effect_radius: 0, imagenum: 144, death_imagenum: 145 }],
  [416, 'Thornstorm', 193, { element: 7, damage_base: 2, damage_num_dice: 1, damage_dice: 3 }],
  [417, 'Regrowth', 217, { effect: 0, level: 0, duration: 0 }],
  [418, 'Regrowth', 327, { target_spell_effect: 419 }],
  [419, 'Regrowth', 329, { effect: 0, level: 0 }],
  [420, 'Entangling Earth', 201, { element: 7, damage_base: 3, damage_num_dice: 1, damage_dice: 6, effect_radius: 192, velocity: 450, death_spell_effect: 0, death_effect: 0 }],
  [421, 'Entangling Earth', 308, { target_spell_effect: 422, effect_sound: 31 }],
  [422, 'Entangling Earth', 344, { level: 100, duration: 2000, element: 7, overlay_imagenum: 45, overlay_duration: 2000 }],
  [423, 'Entangling Earth', 347, { level: 30, duration: 2000, overlay_duration: 1800 }],
  [424, 'Swarm', 50, { range: 500, target_spell_effect: 425 }],
  [425, 'Swarm', 74, { level: 3, duration: 5000 }],
  [426, 'Overgrowth', 322, { element: 7, duration_timer: 10000, effect_radius: 256 }],
  [427, 'Overgrowth', 233, { level: 35, duration: 1500, overlay_duration: 1500 }],
  [428, 'Stampede', 183, { level: -8, duration: 600 }],
  [429, 'Spirit Wolf', 193, { element: 7, damage_base: 2, damage_num_dice: 1, damage_dice: 4 }],
  [430, 'Guardian Slam', 201, { element: 6, damage_base: 13, damage_num_dice: 1, damage_dice: 7, effect_radius: 0, death_spell_effect: 0 }],
  [431, 'Thorn Volley', 400, { damage_base: 3, damage_num_dice: 1, damage_dice: 5, velocity: 650 }],
  [432, 'Quagmire', 401, { damage_base: 2, damage_num_dice: 1, damage_dice: 4, effect_radius: 96, velocity: 420 }],
  [433, 'Quagmire', 411, { level: 50, duration: 600 }],
  [434, 'Summon Bear', 406, {}],
  [435, 'Bear Maul', 429, { damage_base: 6, damage_num_dice: 1, damage_dice: 5 }],
  [436, 'Bear Maul', 411, { level: 40, duration: 1000 }],
  [437, 'Spore Cloud', 415, { damage_base: 1, damage_num_dice: 1, damage_dice: 2, velocity: 380 }],
  [438, 'Spore Cloud', 416, { damage_base: 1, damage_num_dice: 0, damage_dice: 0 }],
  [439, 'Binding Roots', 424, { range: 640, target_spell_effect: 440 }],
  [440, 'Binding Roots', 403, { duration: 3000, overlay_duration: 3000 }],
  [441, 'Binding Roots', 410, { level: 2, duration: 3000 }],
  [442, 'Sacred Grove', 405, { duration_timer: 12000, effect_radius: 192 }],
  [443, 'Vine Lash', 409, { damage_base: 10, damage_num_dice: 2, damage_dice: 8, velocity: 900, death_spell_effect: 0 }],
  [444, 'Earthen Rampart', 53, { hit_points: 300, duration_timer: 40000, cast_sound: 61 }],
  [445, 'Wolf Pack', 406, {}],
  [446, 'Nettle Hex', 424, { range: 640, target_spell_effect: 447 }],
  [447, 'Nettle Hex', 74, { effect: 0, level: 0, duration: 0 }],
  [448, 'Nettle Hex', 416, { damage_base: 5, damage_num_dice: 0, damage_dice: 0 }],
  [449, 'Upheaval', 205, { element: 7, damage_base: 14, damage_num_dice: 3, damage_dice: 8, effect_radius: 192, velocity: 450, death_spell_effect: 0, death_effect: 0 }],
  [450, 'Upheaval', 428, { level: 40, duration: 700 }],
  [451, 'Upheaval', 411, { level: 40, duration: 3000 }],
  [452, 'Stag Spirit', 406, {}],
  [453, 'Stag Gore', 429, { damage_base: 8, damage_num_dice: 1, damage_dice: 5 }],
  [454, 'Stag Spirit', 423, { level: 20, duration: 1500, overlay_duration: 1200 }],
  [455, 'Briarstorm', 415, { damage_base: 8, damage_num_dice: 2, damage_dice: 6 }],
  [456, 'Briarstorm', 416, { damage_base: 3, damage_num_dice: 1, damage_dice: 4 }],
  [457, 'Briarstorm', 411, { level: 30, duration: 700 }],
  [458, 'Worldroot', 420, { damage_base: 6, damage_num_dice: 2, damage_dice: 6, effect_radius: 288 }],
  [459, 'Worldroot', 421, { target_spell_effect: 460 }],
  [460, 'Worldroot', 422, { duration: 2500, overlay_duration: 2500 }],
  [461, 'Worldroot', 411, { level: 30, duration: 2000 }],
  [462, 'Heartwood Colossus', 414, {}],
  [463, 'Colossus Slam', 430, { damage_base: 23, damage_num_dice: 1, damage_dice: 9 }],
  [464, 'Colossus Slam', 422, { duration: 1000, overlay_duration: 1000 }],
].map(([id, name, base, fields]) => Object.freeze({ id, name, base, fields: Object.freeze(fields) })));

/** The game's records the first Druid patch is made from, with their names. */
export const DRUID_BASE_NAMES = Object.freeze([
  [11, 'Wounding I'], [47, 'Cold Armor'], [49, 'Woodwall'], [50, 'Bleeding I'], [53, 'Stonewall'],
  [74, 'Bleed I Effect'], [157, 'Ice Blizzard'], [183, 'Expulse I Effect'], [193, 'Sharp Edges'],
  [201, 'Shrapnel Ball I'], [202, 'Tornado'], [205, 'Shrapnel Ball II'], [217, 'Prayer VIII'],
  [233, 'Snow Effect'], [266, 'Remedy Other'], [308, 'Combustion Target'], [322, 'Symbol of Healing'],
  [327, 'Symbol of Healing Ta'], [329, 'Symbol of Healing Ta'], [344, 'Confusion Effect'],
  [347, 'Lightning Haste III'],
]);

/**
 * The second set, records 467 to 473: id, name, the record it is made from, the fields set,
 * and whether it takes a doubled light glow (at least 8) from its source when that has one.
 */
export const DRUID_SECOND_RECORDS = Object.freeze([
  [467, 'Briar Dart', 400, { damage_base: 6, damage_num_dice: 2, damage_dice: 8, velocity: 650, cast_sound: 28, death_sound: 91 }, false],
  [468, 'Thornskin', 407, { target_spell_effect: 469 }, false],
  [469, 'Thornskin', 408, { effect: 18, level: 0, element: 0, duration: 12000 }, false],
  [470, 'Thornskin', 416, { damage_base: 2, damage_num_dice: 0, damage_dice: 0 }, false],
  [471, 'Briar Dart II', 467, { damage_base: 12, damage_num_dice: 3, damage_dice: 8, velocity: 700 }, true],
  [472, 'Thornstorm II', 415, {}, true],
  [473, 'Thornstorm II', 416, {}, false],
].map(([id, name, base, fields, glow]) => Object.freeze({ id, name, base, fields: Object.freeze(fields), glow })));

/** Overrides of the spell view by spell number. */
export const DRUID_SPELL_OVERRIDES = Object.freeze({
  401: { areaEffectSpell: 402 },
  420: { areaEffectSpell: 421 },
  458: { areaEffectSpell: 459 },
  405: { friendly: 1, aura: { casterEffect: 418, targetEffect: 418, pulseMs: 1250, health: 65, stackable: false } },
  426: { friendly: 1, aura: { casterEffect: 418, targetEffect: 418, pulseMs: 1000, health: 120, stackable: false } },
  442: { friendly: 1, aura: { casterEffect: 418, targetEffect: 418, pulseMs: 1500, health: 120, stackable: false } },
});

/** Milliseconds and world units the page draws the Druid's spells with. */
export const DRUID_TUNING = Object.freeze({
  snareRootMs: 1500,
  entangleRootMs: 2000,
  entangleSpeedMs: 2000,
  grovePulseMs: 1250,
  groveRadius: 128,
  barkskinMs: 12000,
  vinesMs: 4000,
  livingWallPulseMs: 2000,
  livingWallRadius: 96,
  thornstormRadius: 128,
  regrowthRadius: 192,
  swarmMs: 5000,
  overgrowthRadius: 256,
  overgrowthPulseMs: 1000,
  guardianRadius: 128,
  volleyCount: 5,
  quagmireRadius: 160,
  sporeRadius: 144,
  bindRootMs: 3000,
  sacredGrovePulseMs: 1500,
  sacredGroveRadius: 192,
  hexMs: 8000,
  stagAuraRadius: 256,
  briarstormRadius: 192,
  worldrootRootMs: 2500,
  colossusRadius: 160,
  colossusHealRadius: 192,
  swarmSwayDeg: 4,
  thornskinMs: 12000,
});

/** Flight art keys (full-colour spell art) by record. */
export const DRUID_FLIGHT_ART = Object.freeze({
  400: 'druid-thorn-shot',
  409: 'druid-strangling-vines',
  413: 'druid-stampede',
  401: 'druid-snaring-roots',
  420: 'druid-entangling-earth',
  415: 'druid-thornstorm',
  416: 'druid-thornstorm',
  431: 'druid-thorn-volley',
  443: 'druid-vine-lash',
  432: 'druid-quagmire',
  437: 'druid-spore-cloud',
  449: 'druid-upheaval',
  458: 'druid-worldroot',
  455: 'druid-briarstorm',
  456: 'druid-briarstorm',
  467: 'druid-briar-dart',
  471: 'druid-briar-dart',
  472: 'druid-thornstorm',
  473: 'druid-thornstorm',
});

const SMALL = 'druid-cast-small';
const BIG = 'druid-cast-big';
const ROOT_HOLD = { hit: 'root-grab', hold: 'root-hold-loop' };

/**
 * The Druid's own sounds (the druid sound keys) by record and moment. One-shots: `cast` the
 * player's own cast, `burst` where a flight ends, `hit` where the spell reaches a target (a
 * flight's hit or a targeted cast), `effect` an effect landing on a player. Each takes the
 * place of the spell's ordinary sound of that moment, which plays instead when the druid
 * sound's file does not load. Loops: `flight` along each flight, `hold` on the target for
 * `holdMs` once it reaches a target (renewed by the next), `zone` where the spell lands for
 * `zoneMs` (the times of the spells' texts), `sign` at the spell's rune while it stands. The
 * Spirit Companion's forms call with one sound, the other summons with another.
 * @type {Readonly<Record<number, Readonly<{ cast?: string, burst?: string, hit?: string, effect?: string, flight?: string,
 *   hold?: string, holdMs?: number, zone?: string, zoneMs?: number, sign?: string }>>>}
 */
export const DRUID_SOUNDS = Object.freeze({
  400: { cast: SMALL, flight: 'thorn-shot-flight', burst: 'thorn-shot-impact' },
  401: { cast: SMALL, burst: 'snaring-roots-burst', ...ROOT_HOLD, holdMs: 1500 },
  402: { ...ROOT_HOLD, holdMs: 1500 },
  404: { cast: 'briar-wall-rise' },
  405: { cast: BIG, sign: 'grove-loop' },
  406: { cast: SMALL, effect: 'companion-summon' },
  407: { cast: SMALL, hit: 'barkskin-cast' },
  409: { cast: SMALL, flight: 'strangling-vines-flight', hold: 'strangling-vines-loop', holdMs: 4000 },
  412: { cast: 'living-wall-rise' },
  413: { cast: BIG },
  414: { effect: 'companion-summon' },
  415: { cast: BIG, zone: 'thornstorm-loop', zoneMs: 3000 },
  417: { cast: SMALL, effect: 'regrowth-pulse' },
  418: { hold: 'heal-motes-loop', holdMs: 1500 },
  420: { cast: BIG, burst: 'snaring-roots-burst', ...ROOT_HOLD, holdMs: 2000 },
  421: { ...ROOT_HOLD, holdMs: 2000 },
  424: { cast: SMALL, hold: 'swarm-loop', holdMs: 5000 },
  426: { cast: BIG, sign: 'grove-loop' },
  431: { cast: 'thorn-volley-flight', burst: 'thorn-shot-impact' },
  432: { cast: SMALL, burst: 'quagmire-land', zone: 'quagmire-loop', zoneMs: 8000 },
  434: { effect: 'companion-summon' },
  437: { cast: SMALL, burst: 'spore-cloud-burst', zone: 'spore-cloud-loop', zoneMs: 6000 },
  439: { cast: SMALL, ...ROOT_HOLD, holdMs: 3000 },
  442: { cast: BIG, sign: 'grove-loop' },
  443: { cast: SMALL, flight: 'strangling-vines-flight', hit: 'root-grab' },
  444: { cast: BIG },
  445: { effect: 'druid-summon' },
  446: { cast: SMALL },
  449: { cast: BIG },
  452: { effect: 'druid-summon' },
  455: { cast: BIG, zone: 'thornstorm-loop', zoneMs: 5000 },
  458: { cast: BIG, burst: 'snaring-roots-burst', ...ROOT_HOLD, holdMs: 2500 },
  459: { ...ROOT_HOLD, holdMs: 2500 },
  462: { effect: 'companion-summon' },
  467: { cast: SMALL, flight: 'briar-dart-flight', burst: 'briar-dart-impact' },
  468: { cast: SMALL, hit: 'thornskin-cast' },
  471: { cast: SMALL, flight: 'briar-dart-flight', burst: 'briar-dart-impact' },
  472: { cast: BIG, zone: 'thornstorm-loop', zoneMs: 3000 },
});

/** The Druid's own sounds when fire burns vines away, and when a body pushes through a Briar Wall. */
export const DRUID_FIRE_SOUND = 'fire-burns-vines';
export const DRUID_BRIAR_TOUCH_SOUND = 'briar-wall-touch';

/** The druid sound key of a record's one-shot moment, if it has one. @param {number} id @param {'cast' | 'burst' | 'hit' | 'effect'} moment */
export function druidSoundOf(id, moment) {
  return DRUID_SOUNDS[id]?.[moment];
}

/** Impact sounds played softer, by spell: Thorn Shot, Briar Dart, Briar Dart II, Thorn Volley. */
export const DRUID_IMPACT_GAIN = Object.freeze({ 400: 0.7, 467: 0.7, 471: 0.7, 431: 0.5 });

/**
 * The roots, by record: Snaring Roots, Entangling Earth, Worldroot and Binding Roots with their
 * area and effect records, and the Heartwood Colossus's rooting slam.
 */
const DRUID_ROOTS = new Set([401, 402, 403, 420, 421, 422, 439, 440, 458, 459, 460, 463, 464]);

/** @param {number} id */
export function isDruidRoot(id) {
  return DRUID_ROOTS.has(id);
}

/** @param {number} id */
export function isDruidRecord(id) {
  return id >= 400 && id <= 464;
}

/** @param {number} id @param {string} field */
export function druidImageScale(id, field) {
  return id === 471 && (field === 'imagenum' || field === 'death_imagenum') ? 1.25 : 1;
}

/** @param {number} id */
export function druidBrightness(id) {
  return id === 472 || id === 473 ? 1.4 : 1;
}

/** @param {number} id */
export function druidSoundGain(id) {
  return id === 430 ? 0.5 : 1;
}

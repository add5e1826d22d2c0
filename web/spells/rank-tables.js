// The Translocate and Shock Ball ranks, the damage retune and the sign names.

export const TRANSLOCATE_RANKS = Object.freeze([
  { rank: 1, name: 'Translocate I', spell: 597, position: 4, replaces: 89, replacesName: 'Fly I', range: 170, rise: 96, cooldownMs: 4000 },
  { rank: 2, name: 'Translocate II', spell: 598, position: 8, replaces: 90, replacesName: 'Fly II', range: 210, rise: 128, cooldownMs: 3000 },
].map((row) => Object.freeze(row)));

/** Translocate art by role: key and milliseconds a frame. */
export const TRANSLOCATE_ART = Object.freeze({
  depart: { key: 'tl-depart', frameMs: 44 },
  arrive: { key: 'tl-arrive', frameMs: 44 },
  arriveMark: { key: 'tl-arrive-mark', frameMs: 125 },
  fail: { key: 'tl-fail', frameMs: 38 },
  icons: 'translocate-icons',
});

export const SHOCK_BALLS = Object.freeze([
  { rank: 1, name: 'Shock Ball I', spell: 465, position: 12, from: 146, fromName: 'Mana Ball I', damage: [24, 3, 14], radius: 0, speed: 400, art: 'shock-ball-1', flightScale: 3, burstScale: 1 },
  { rank: 2, name: 'Shock Ball II', spell: 466, position: 19, from: 147, fromName: 'Mana Ball II', damage: [30, 4, 14], radius: 96, speed: 400, art: 'shock-ball-2', flightScale: 4, burstScale: 1.5 },
].map((row) => Object.freeze(row)));
export const SHOCK_BALL_ICONS = 'shock-ball-icons';

/** @param {number} id */
export function translocateRank(id) {
  return TRANSLOCATE_RANKS.find((row) => row.spell === id);
}

/** @param {number} id */
export function shockBall(id) {
  return SHOCK_BALLS.find((row) => row.spell === id);
}

/** The Shock Ball's rank - 1, -1 for other spells. */
export function shockBallRank(id) {
  const row = shockBall(id);
  return row ? row.rank - 1 : -1;
}

/** @param {number} id @param {string} field */
export function shockBallScale(id, field) {
  const row = shockBall(id);
  if (!row) return 1;
  return field === 'imagenum' ? row.flightScale : row.burstScale;
}

/** @param {number} base @param {number} numDice @param {number} dice */
const dice = (base, numDice, dice) => ({ damage_base: base, damage_num_dice: numDice, damage_dice: dice });

/**
 * The damage retune: record, name, type (1 projectile, 2 wall, 6 bolt, 10 rune), the game's
 * fields and this game's, and what it changes.
 */
export const DAMAGE_RETUNE = Object.freeze([
  [158, 'White Death', 1, dice(5, 2, 10), dice(8, 2, 10), '+3 least and most a projectile (5 projectiles): 7-25 -> 10-28 (#223 +1, #239 +2)'],
  [157, 'Ice Blizzard', 1, dice(9, 2, 12), dice(12, 2, 12), '+3 a projectile (3 projectiles): 11-33 -> 14-36 (#223 +2, #239 +1)'],
  [20, 'Wall of Ice', 2, { duration_timer: 20000 }, { duration_timer: 30000 }, 'stands 20 s -> 30 s'],
  [13, 'Fire Arrow I', 1, dice(2, 2, 5), dice(4, 2, 5), '4-12 -> 6-14 (mean 8 -> 10)'],
  [195, 'Stonefist I', 1, dice(2, 2, 5), dice(4, 2, 5), '4-12 -> 6-14 (mean 8 -> 10)'],
  [134, 'Fire Ball II', 1, dice(32, 4, 16), dice(39, 3, 19), '36-96 -> 42-96'],
  [205, 'Shrapnel Ball II', 1, dice(32, 4, 16), dice(39, 3, 19), '36-96 -> 42-96'],
  [22, 'Cold Ball II', 1, dice(31, 4, 12), dice(39, 2, 20), '35-79 -> 41-79'],
  [466, 'Shock Ball II', 1, dice(30, 4, 14), dice(38, 2, 24), ''],
  [148, 'Mana Storm', 1, dice(5, 3, 60), dice(12, 3, 56), '8-185 -> 15-180'],
  [141, 'Manastrike II', 1, dice(3, 1, 6), dice(2, 1, 6), '4-9 -> 3-8 a projectile (2 projectiles): 13 -> 11 a cast'],
  [142, 'Manastrike III', 1, dice(2, 1, 6), dice(4, 1, 6), '3-8 -> 5-10 a projectile (3 projectiles): 16.5 -> 22.5 a cast'],
  [143, 'Mana Bolt I', 6, { ...dice(3, 1, 28), imagenum: 63, object_spacing: 4 }, { ...dice(4, 1, 32), imagenum: 64, object_spacing: 6 }, "4-31 -> 5-36 (17.5 -> 20.5); Mana Bolt II's fuller look"],
  [171, 'Sign Expl II', 10, dice(27, 4, 16), dice(40, 4, 16), '31-91 -> 44-104 (61 -> 74)'],
].map(([id, name, type, game, ours, note]) => Object.freeze({ id, name, type, game: Object.freeze(game), ours: Object.freeze(ours), note })));

/** The retune's new effect record: a copy of its source with another level, used by a rune. */
export const RETUNE_EFFECT = Object.freeze({
  id: 599,
  name: 'Sign Bleed II Effect',
  source: 75,
  sourceName: 'Bleed II Effect',
  user: 176,
  userField: 'death_spell_effect',
  gameLevel: 3,
  level: 5,
  note: "Sign Bleed II's bleed 3 -> 5 a second (7 s: 21 -> 35); the Cleric's Bleeding II keeps record 75 at 3",
});

/** Record, the game's name, the new name. */
export const SIGN_NAMES = Object.freeze([
  [170, 'Sign Expl I', 'Sign of Explosion I'],
  [171, 'Sign Expl II', 'Sign of Explosion II'],
  [172, 'Sign Hesitate I', 'Sign of Hesitation I'],
  [173, 'Sign Hesitate II', 'Sign of Hesitation II'],
  [174, 'Sign Hesitate III', 'Sign of Hesitation III'],
  [175, 'Sign Bleed I', 'Sign of Bleeding I'],
  [176, 'Sign Bleed II', 'Sign of Bleeding II'],
  [177, 'Sign Bleed III', 'Sign of Bleeding III'],
  [178, 'Sign Unpower I', 'Sign of Unpowering I'],
  [179, 'Sign Unpower II', 'Sign of Unpowering II'],
  [180, 'Sign Unpower III', 'Sign of Unpowering III'],
  [181, 'Sign Expulse I', 'Sign of Expulsion I'],
  [182, 'Sign Expulse II', 'Sign of Expulsion II'],
  [185, 'Sign Bleed III Eff', 'Sign of Bleeding III Effect'],
  [599, 'Sign Bleed II Effect', 'Sign of Bleeding II Effect'],
].map(([id, gameName, name]) => Object.freeze({ id, gameName, name })));

// The seasonal monsters of the server's events: their wire codes, names, bodies and attacks,
// and the texts the arena shows about them.

/**
 * @typedef {'melee' | 'single' | 'volley' | 'pulse'} Attack
 * @typedef {object} Monster
 * @property {string} kind
 * @property {number} code the monster's number on the wire
 * @property {string} name
 * @property {string} wireName
 * @property {Attack} attack
 * @property {number} model
 * @property {number} lookWire the look catalogue number of its body
 * @property {string} art
 * @property {string} skin the spell skin of its attack
 * @property {number} skinWire
 * @property {string} [verb] how a melee attacker hits
 * @property {string} [noun] what its attack is called
 * @property {boolean} floats
 * @property {boolean} seeThrough
 * @property {boolean} muzzleFlash
 * @property {string} [fallbackArt] drawn while its own art is missing
 * @property {string} [fallbackSkin]
 * @property {string} article "a " and its name
 */

const ROWS = [
  ['ghoul', 1, 'Ghoul', 'Ghoul', 'melee', 2, 245, 'ghoul', 'ghoul-claw', 250, { verb: 'claws' }],
  ['banshee', 2, 'Banshee', 'Banshee', 'single', 3, 246, 'banshee', 'banshee-wail', 251, { floats: true, seeThrough: true, noun: 'wail' }],
  ['pumpkin-witch', 3, 'Pumpkin Witch', 'PumpkinWitch', 'volley', 1, 247, 'pumpkin-witch', 'witch-hex', 252, { noun: 'hex' }],
  ['scarecrow', 4, 'Scarecrow', 'Scarecrow', 'pulse', 5, 248, 'scarecrow', 'harvest-pulse', 253, { noun: 'harvest pulse' }],
  ['wild-turkey', 5, 'Wild Turkey', 'WildTurkey', 'melee', 2, 244, 'wild-turkey', 'turkey-peck', 249, { verb: 'pecks', fallback: 'ghoul' }],
  ['gobbler', 6, 'Gobbler', 'Gobbler', 'pulse', 5, 243, 'gobbler', 'gobble-pulse', 248, { noun: 'gobble', fallback: 'scarecrow' }],
  ['pilgrim-musketeer', 7, 'Pilgrim Musketeer', 'Pilgrim', 'single', 3, 242, 'pilgrim-musketeer', 'musket-shot', 247, { noun: 'musket shot', muzzleFlash: true, fallback: 'banshee' }],
  ['mischief-elf', 8, 'Mischief Elf', 'MischiefElf', 'melee', 2, 235, 'mischief-elf', 'candy-hook', 246, { verb: 'jabs', fallback: 'wild-turkey' }],
  ['nutcracker', 9, 'Nutcracker', 'Nutcracker', 'single', 3, 234, 'nutcracker', 'cork-shot', 245, { noun: 'cork shot', muzzleFlash: true, fallback: 'pilgrim-musketeer' }],
  ['krampus', 10, 'Krampus', 'Krampus', 'pulse', 5, 233, 'krampus', 'chain-rattle', 244, { noun: 'chain rattle', fallback: 'gobbler' }],
  ['snowman', 11, 'Snowman', 'Snowman', 'volley', 1, 232, 'snowman', 'snowball-volley', 243, { noun: 'snowball volley', fallback: 'pumpkin-witch' }],
];

/** @type {readonly Monster[]} in the table's order */
export const MONSTERS = Object.freeze((() => {
  /** @type {Monster[]} */
  const made = [];
  for (const [kind, code, name, wireName, attack, model, lookWire, art, skin, skinWire, extras] of ROWS) {
    const { verb, noun, floats = false, seeThrough = false, muzzleFlash = false, fallback } = /** @type {any} */ (extras);
    const back = made.find((monster) => monster.kind === fallback);
    made.push(Object.freeze({
      kind: String(kind), code: Number(code), name: String(name), wireName: String(wireName), attack: /** @type {Attack} */ (attack),
      model: Number(model), lookWire: Number(lookWire), art: String(art), skin: String(skin), skinWire: Number(skinWire),
      ...(verb ? { verb } : {}), ...(noun ? { noun } : {}), floats, seeThrough, muzzleFlash,
      ...(back ? { fallbackArt: back.art, fallbackSkin: back.skin } : {}),
      article: `a ${name}`,
    }));
  }
  return made;
})());

export const MONSTER_THEMES = Object.freeze(['halloween', 'harvest', 'frostfall']);

/** The spawn effect of every monster, and the monster shot kind that stands for it. */
export const MONSTER_SPAWN = Object.freeze({ skinWire: 254, art: 'monster-spawn', shotKind: 32 });

/** @param {number} code */
export function monsterByCode(code) {
  return MONSTERS.find((monster) => monster.code === code);
}

/** @param {string} art */
export function monsterByArt(art) {
  return MONSTERS.find((monster) => monster.art === art);
}

/**
 * The monsters' theme on a date: harvest from 2 November to the end of November, frostfall in
 * December, halloween otherwise (UTC calendar dates).
 * @param {Date} date
 */
export function monsterTheme(date) {
  const month = date.getUTCMonth();
  if (month === 11) return 'frostfall';
  if (month === 10 && date.getUTCDate() >= 2) return 'harvest';
  return 'halloween';
}

/**
 * The monster's name, with its health as "N%" (held to 1 to 100) and " !" while it winds up.
 * @param {Monster} monster
 * @param {{ hpPct: number, winding?: boolean }} [health]
 * @param {boolean} [hide]
 */
export function monsterLabel(monster, health, hide = false) {
  if (hide || !health) return monster.name;
  const pct = Math.min(100, Math.max(1, Math.round(health.hpPct)));
  return `${monster.name} ${pct}%${health.winding ? ' !' : ''}`;
}

/** @param {Monster} monster @param {boolean} capital */
export function monsterName(monster, capital) {
  return `${capital ? 'The' : 'the'} ${monster.name}`;
}

/** @param {string} player @param {Monster} monster @param {boolean} you */
export function slainText(player, monster, you) {
  return you ? `You were slain by ${monster.article}.` : `${player} was slain by ${monster.article}.`;
}

/** @param {string} player @param {Monster} monster @param {boolean} you */
export function slewText(player, monster, you) {
  return you ? `You slew ${monster.article}!` : `${player} slew ${monster.article}.`;
}

/**
 * A monster's hit on the player, in two pieces so the subject can be drawn apart.
 * @param {Monster} monster
 * @param {number} amount
 * @param {string} [suffix]
 */
export function hitText(monster, amount, suffix = '') {
  if (monster.noun) return { subject: `${monster.name}'s`, rest: ` ${monster.noun} hits you for ${amount}${suffix}.` };
  return { subject: monster.name, rest: ` ${monster.verb ?? 'hits'} you for ${amount}${suffix}.` };
}

/** @param {Monster} monster @param {number} shotKind */
export function monsterSkin(monster, shotKind) {
  return shotKind === MONSTER_SPAWN.shotKind ? MONSTER_SPAWN.art : monster.skin;
}

/** @param {Monster} monster @param {number} shotKind */
export function monsterSkinFallback(monster, shotKind) {
  return shotKind === MONSTER_SPAWN.shotKind ? undefined : monster.fallbackSkin;
}

/**
 * The art of a pulse: the attacker's own skin (with its fall-back), else the harvest pulse.
 * @param {Monster} [monster]
 */
export function pulseArt(monster) {
  if (monster?.attack !== 'pulse') return { art: 'harvest-pulse' };
  return monster.fallbackSkin ? { art: monster.skin, fallback: monster.fallbackSkin } : { art: monster.skin };
}

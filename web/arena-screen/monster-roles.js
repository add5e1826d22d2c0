import { MONSTERS, monsterLabel } from '../catalogue/index.js';

/**
 * Which players are the event's monsters: the session's monster list names them with their kind,
 * health and wind-up; a player whose look is a monster's body is one too while the list does
 * not name it yet. Nothing is allocated per frame once a shown player has its state.
 *
 * @typedef {import('../catalogue/monsters.js').Monster} Monster
 * @typedef {{ id: number, kind: number, hpPct: number, windingUp: boolean }} MonsterEntry
 * @typedef {import('./player-roles.js').LookArtState} LookArtState
 * @typedef {{ id: number, model?: number | null, art?: string | null, artLoaded?: boolean,
 *   monster?: { name: string, hpPct: number | null, windingUp: boolean } | null, monsterKind?: string | null,
 *   seeThrough?: boolean, floatingMonster?: boolean }} MonsterShown
 */

const BY_CODE = new Map(MONSTERS.map((monster) => [monster.code, monster]));
const BY_LOOK = new Map(MONSTERS.map((monster) => [monster.lookWire, monster]));

/** @param {readonly (MonsterEntry | null | undefined)[] | null | undefined} monsters @param {number} id */
function entryOf(monsters, id) {
  if (!monsters) return null;
  for (let i = 0; i < monsters.length; i++) if (monsters[i]?.id === id) return monsters[i];
  return null;
}

/** @param {MonsterEntry | null} entry @param {number | null | undefined} look */
const monsterOf = (entry, look) => (entry ? BY_CODE.get(entry.kind) : undefined) ?? BY_LOOK.get(Number(look)) ?? null;

/**
 * The monster a player is: its kind in the session's list, else its look's.
 * @param {readonly (MonsterEntry | null | undefined)[] | null | undefined} monsters
 * @param {number} id
 * @param {number | null | undefined} look the player's look on the wire
 * @returns {Monster | null}
 */
export function playerMonster(monsters, id, look) {
  return monsterOf(entryOf(monsters, id), look);
}

/**
 * A monster's plate text ("<name> <hp>% !" while alive and its state is known), null for players.
 * @param {readonly (MonsterEntry | null | undefined)[] | null | undefined} monsters
 * @param {number} id @param {number | null | undefined} look @param {boolean} dead
 */
export function monsterPlate(monsters, id, look, dead) {
  const entry = entryOf(monsters, id);
  const monster = monsterOf(entry, look);
  if (!monster) return null;
  const health = entry && Number.isFinite(entry.hpPct) ? { hpPct: entry.hpPct, winding: entry.windingUp } : undefined;
  return monsterLabel(monster, health, dead);
}

/**
 * Marks a shown player as the monster it is (or as none): its plate state, kind, see-through and
 * floating, and its body drawn with its own art or, once that is missing, its fall-back's.
 * @param {MonsterShown} shown
 * @param {number | null | undefined} look
 * @param {readonly (MonsterEntry | null | undefined)[] | null | undefined} monsters
 * @param {LookArtState | null | undefined} lookArt
 * @returns {Monster | null}
 */
export function applyMonster(shown, look, monsters, lookArt) {
  const entry = entryOf(monsters, shown.id);
  const monster = monsterOf(entry, look);
  if (!monster) {
    shown.monster = null;
    shown.monsterKind = null;
    shown.seeThrough = false;
    shown.floatingMonster = false;
    return null;
  }
  const state = shown.monster ?? { name: '', hpPct: null, windingUp: false };
  state.name = monster.name;
  state.hpPct = entry && Number.isFinite(entry.hpPct) ? entry.hpPct : null;
  state.windingUp = Boolean(entry?.windingUp);
  shown.monster = state;
  shown.monsterKind = monster.kind;
  shown.seeThrough = monster.seeThrough;
  shown.floatingMonster = monster.floats;
  shown.model = monster.model;
  const art = monster.fallbackArt && lookArt ? lookArt.drawn(monster.art, monster.fallbackArt) : monster.art;
  shown.art = art;
  shown.artLoaded = Boolean(lookArt?.loaded(art));
  return monster;
}

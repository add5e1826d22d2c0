// Which spells a spell skin covers, which of their images it replaces, and which frame of a
// skin part stands for an animation step.
import { MENDING_RANKS, SHOCK_BALLS, SpellType, field } from '../spells/index.js';

/**
 * @typedef {import('../spells/spell-lists.js').Spell} Spell
 * @typedef {{ spells: Map<number, Spell>, places: Map<number, unknown[]>, get: (id: number) => Spell | undefined }} SpellListsLike
 * @typedef {{ id: number, flight: number, impact: number, impactField?: 'death_imagenum' | 'effect_imagenum' }} SkinTarget
 */

const MENDING_SPELLS = new Set(MENDING_RANKS.flatMap((rank) => [rank.spell, rank.effect]));
const SHOCK_BALL_SPELLS = new Set(SHOCK_BALLS.map((ball) => ball.spell));
const FASTEST_SHOT = 100;
const LARGEST_SHARD = 16;

/** @param {Spell} spell */
function excluded(spell) {
  return MENDING_SPELLS.has(spell.id) || SHOCK_BALL_SPELLS.has(spell.id) || (spell.id >= 400 && spell.id <= 464);
}

/**
 * The spells a skin covers: listed spells with a flight image that are straight fast
 * projectiles (impact: their death image) or bolts (impact: their effect image).
 * @param {SpellListsLike} lists
 * @returns {SkinTarget[]}
 */
export function skinTargets(lists) {
  /** @type {SkinTarget[]} */
  const targets = [];
  for (const [id, spell] of lists.spells) {
    if (!lists.places.has(id) || excluded(spell)) continue;
    const flight = field(spell.rec, 'imagenum');
    if (flight <= 0) continue;
    if (spell.type === SpellType.projectile && field(spell.rec, 'gravity') === 0 && field(spell.rec, 'velocity') >= FASTEST_SHOT) {
      const impact = field(spell.rec, 'death_imagenum');
      targets.push(impact > 0 ? { id, flight, impact, impactField: 'death_imagenum' } : { id, flight, impact: 0 });
    } else if (spell.type === SpellType.bolt) {
      const impact = field(spell.rec, 'effect_imagenum');
      targets.push(impact > 0 ? { id, flight, impact, impactField: 'effect_imagenum' } : { id, flight, impact: 0 });
    }
  }
  return targets;
}

/**
 * "spell:field" to the skin part that draws it.
 * @param {SpellListsLike} lists
 * @returns {Map<string, 'flight' | 'impact'>}
 */
export function skinParts(lists) {
  /** @type {Map<string, 'flight' | 'impact'>} */
  const parts = new Map();
  for (const target of skinTargets(lists)) {
    parts.set(`${target.id}:imagenum`, 'flight');
    if (target.impactField) parts.set(`${target.id}:${target.impactField}`, 'impact');
  }
  return parts;
}

/**
 * The spell named by a field of a covered spell (its death effect, say) when it takes the
 * caster's skin too: a small falling shard with an image of its own. Else 0.
 * @param {SpellListsLike} spells
 * @param {number} id
 * @param {string} fieldName
 * @param {(image: number) => { wbits?: number, wpixels?: number, hbits?: number, hpixels?: number } | undefined} size
 */
export function chainedSkinSpell(spells, id, fieldName, size) {
  const parent = spells.get(id);
  if (!parent) return 0;
  const childId = field(parent.rec, fieldName);
  const child = childId > 0 ? spells.get(childId) : undefined;
  if (!child || childId === id || child.type !== SpellType.projectile || field(child.rec, 'gravity') === 0) return 0;
  const image = field(child.rec, 'imagenum');
  if (image <= 0 || image === field(parent.rec, 'imagenum')) return 0;
  const def = size(image);
  if (!def) return 0;
  const w = def.wbits || def.wpixels || 0;
  const h = def.hbits || def.hpixels || 0;
  return w <= LARGEST_SHARD && h <= LARGEST_SHARD ? childId : 0;
}

/**
 * The frame of a skin part for an animation step: flight and particles loop, the impact and
 * sparks spread their frames over the image's steps.
 * @param {string} part
 * @param {number} count
 * @param {number} step
 * @param {number} steps
 */
export function skinFrameIndex(part, count, step, steps) {
  if (count <= 0) return 0;
  const whole = Number.isFinite(step) ? Math.max(0, Math.floor(step)) : 0;
  if (part === 'flight' || part === 'particles') return whole % count;
  if (steps <= 1) return 0;
  return Math.min(count - 1, Math.round((Math.min(whole, steps - 1) * (count - 1)) / (steps - 1)));
}

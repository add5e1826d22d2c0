import { cloneSpellFile } from '../spell-file.js';
import { bardPatch } from './bard.js';
import { damageRetunePatch } from './damage-retune.js';
import { druidSecondSetPatch } from './druid-second-set.js';
import { druidPatch } from './druid.js';
import { earthwallPatch } from './earthwall.js';
import { lifegivingRanksPatch } from './lifegiving-ranks.js';
import { lightningPatch } from './lightning.js';
import { mendingBurstPatch } from './mending-burst.js';
import { movementsPatch } from './movements.js';
import { shockBallPatch } from './shock-ball.js';
import { signNamesPatch } from './sign-names.js';

/**
 * A patch checks that the file is exactly the one it was written for and only then changes
 * it; a file it does not fit (one that already carries it, for example) passes unchanged.
 * A patch whose own table does not fit the file fails with its message.
 * @typedef {import('../spell-file.js').SpellFile} SpellFile
 * @typedef {{ name: string, check: (file: SpellFile) => boolean, apply: (file: SpellFile) => void }} SpellPatch
 */

/** The patches that bring the game's spell file up to this game's spells, in order. */
export const spellPatches = Object.freeze([
  mendingBurstPatch,
  earthwallPatch,
  lifegivingRanksPatch,
  druidPatch,
  shockBallPatch,
  druidSecondSetPatch,
  bardPatch,
  movementsPatch,
  lightningPatch,
  damageRetunePatch,
  signNamesPatch,
]);

/**
 * Runs the chain on a copy of the file; the caller's file is left as it was.
 * @param {SpellFile} file
 * @returns {{ file: SpellFile, applied: string[] }}
 */
export function applySpellPatches(file) {
  const patched = cloneSpellFile(file);
  const applied = [];
  for (const patch of spellPatches) {
    if (!patch.check(patched)) continue;
    patch.apply(patched);
    applied.push(patch.name);
  }
  return { file: patched, applied };
}

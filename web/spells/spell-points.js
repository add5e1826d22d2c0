import { bardSpellPoints } from './bard-data.js';
import { mendingCostLevel } from './mending-rules.js';

/**
 * The spell points of a spell met at a list level, before the server's factor: a Bard spell's
 * points from the Bard table, a Mending Burst rank's those of its cost position, else the level.
 * @param {number} id @param {number} level
 */
export function listedSpellPoints(id, level) {
  return bardSpellPoints(id, mendingCostLevel(id, level));
}

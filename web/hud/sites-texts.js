import { teamName } from './teams.js';

/**
 * The shrine and orb summary's rows.
 * @typedef {{ team: number, bias: number, kind?: 'normal' | 'closed' | 'indestructible', mine?: boolean }} ShrineSite
 * @typedef {{ team: number, bias: number }} PoolSite
 * @typedef {{ team: number, words: string, captures: number }} OrbSite
 * @typedef {{ carrying: number, list: readonly OrbSite[] }} OrbSummary
 */

/** @param {ShrineSite} shrine */
function shrineWord(shrine) {
  const kind = shrine.kind ?? 'normal';
  if (kind === 'closed') return 'Closed';
  if (kind === 'indestructible') return 'Indestructible';
  if (shrine.bias > 0 && shrine.bias < 100) return `${shrine.bias}%`;
  if (shrine.bias >= 100) return 'Undamaged';
  return 'Destroyed';
}

/**
 * @param {readonly ShrineSite[]} shrines
 * @param {readonly PoolSite[]} pools
 * @param {OrbSummary | null} orbs
 */
export function sitesRows(shrines, pools, orbs) {
  const shrineRows = shrines.map((shrine) => {
    const kind = shrine.kind ?? 'normal';
    return {
      team: shrine.team,
      name: `${teamName(shrine.team)}${shrine.mine ? ' (yours)' : ''}`,
      fill: kind === 'normal' ? Math.min(100, Math.max(0, shrine.bias)) : kind === 'indestructible' ? 100 : 0,
      word: shrineWord(shrine),
      classes: kind === 'normal' ? (shrine.bias <= 0 ? 'fallen' : '') : 'muted',
    };
  });
  const held = [0, 0, 0, 0];
  for (const pool of pools) held[pool.bias > 0 ? pool.team : 0] += 1;
  const anyHeld = held[1] + held[2] + held[3] > 0;
  let poolLine = null;
  if (anyHeld) {
    const parts = [];
    for (let team = 1; team <= 3; team++) {
      const openShrine = shrines.some((shrine) => shrine.team === team && (shrine.kind ?? 'normal') !== 'closed');
      if (openShrine || held[team] > 0) parts.push(`${teamName(team)} ${held[team]}`);
    }
    parts.push(`Neutral ${held[0]}`);
    poolLine = parts.join('  ');
  }
  const orbRows = (orbs?.list ?? []).map((orb) => ({ team: orb.team, name: `● ${teamName(orb.team)}`, words: orb.words, caps: `${orb.captures} cap` }));
  const carry = orbs && orbs.carrying > 0 ? `You carry the ${teamName(orbs.carrying)} orb - take it to your shrine` : '';
  return { shrines: shrineRows, poolLine, orbs: orbRows, carry };
}

import { teamName } from './teams.js';

/**
 * The pool and shrine meter's words.
 * @typedef {{ kind: string, id: number, team: number, myTeam: number, bias: number, inside: boolean, biasing: boolean, inert: boolean, cannot?: string, power: number, pace?: string, paceTitle?: string }} PoolMeterView
 */

/**
 * @param {PoolMeterView} view
 * @returns {string}
 */
function note(view) {
  if (view.cannot) return view.cannot;
  const own = view.team === view.myTeam;
  const full = view.bias >= 100;
  if (view.kind !== 'shrine') {
    if (view.inert) return 'Decoration only - it can\'t be biased';
    const neutral = view.team === 0 || view.bias <= 0;
    if (view.inside) {
      if (own && full && !neutral) return 'Fully yours - spell points refill faster';
      if (view.biasing) return neutral || own ? `Biasing toward ${teamName(view.myTeam)}` : `Draining ${teamName(view.team)} - then it turns to you`;
      return 'Standing in the pool';
    }
    if (neutral) return 'Neutral - stand in it to bias it';
    return own ? 'Your team\'s pool - step in to refill faster' : 'Enemy pool - stand in it to drain it';
  }
  if (own) {
    if (full) return 'Your shrine - fully powered';
    if (!view.inside) return 'Your shrine - stand closer to restore it';
    return view.biasing ? 'Restoring your shrine' : 'Near your shrine';
  }
  if (!view.inside) return view.bias > 0 ? 'Enemy shrine - stand closer to bring it down' : '';
  if (view.bias <= 0) return 'Destroyed';
  return view.biasing ? `Bringing down the ${teamName(view.team)} shrine` : 'Near the enemy shrine';
}

/**
 * @param {PoolMeterView} view
 * @returns {{ classes: string, name: string, pct: string, fill: number, note: string, pace: string, title: string }}
 */
export function poolMeterTexts(view) {
  const shrine = view.kind === 'shrine';
  const owned = !shrine && view.team > 0 && view.bias > 0;
  const coloured = shrine || owned;
  const classes = ['pool-meter'];
  if (coloured) classes.push(`pm-t${view.team}`);
  if (view.biasing) classes.push('biasing');
  if (coloured && view.team !== view.myTeam) classes.push('enemy');
  if (shrine) classes.push('shrine');
  if (view.inert) classes.push('inert');
  let name;
  if (view.inert && !shrine) name = 'Not a mana pool';
  else if (shrine) name = `${teamName(view.team)} shrine`;
  else if (owned) name = `${teamName(view.team)} pool`;
  else name = 'Neutral pool';
  let pct = '';
  if (shrine) pct = view.bias > 0 ? `${view.bias}%` : 'Destroyed';
  else if (owned) pct = `${view.bias}%`;
  return {
    classes: classes.join(' '),
    name,
    pct,
    fill: Math.min(100, Math.max(0, view.bias)),
    note: note(view),
    pace: view.pace ?? '',
    title: `Power ${view.power}${view.paceTitle ? `\n${view.paceTitle}` : ''}`,
  };
}

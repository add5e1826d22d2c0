/**
 * The words of kills: multi-kill and spree names, the kill banner's name list, the death texts
 * and the spree news of the feed.
 */

const MULTI_KILLS = ['Double kill', 'Triple kill', 'Quad kill', 'Penta kill', 'Hexa kill', 'Septa kill', 'Octa kill', 'Nona kill', 'Deca kill'];
const SPREES = new Map([[5, 'Killing Spree'], [10, 'Rampage'], [15, 'Dominating'], [20, 'Unstoppable'], [25, 'Arch Magus']]);

/** @param {number} count kills in a row */
export function multiKillName(count) {
  if (count < 2) return '';
  return count > 10 ? `${count} kills in a row` : MULTI_KILLS[count - 2];
}

/** @param {number} spree the killer's spree count; named only at 5, 10, 15, 20 and 25 */
export function spreeName(spree) {
  return SPREES.get(spree) ?? '';
}

/**
 * "You slew A", "You slew A and B", "You slew A, B and C +2 more".
 * @param {readonly string[]} names
 */
export function slewText(names) {
  const shown = names.slice(0, 3);
  const rest = names.length - shown.length;
  const last = shown.pop();
  const list = shown.length === 0 ? last : `${shown.join(', ')} and ${last}`;
  return `You slew ${list}${rest > 0 ? ` +${rest} more` : ''}`;
}

/**
 * The kill banner's sub-line: "Triple kill / Rampage", one of them, or "".
 * @param {number} count
 * @param {number} spree
 */
export function killSubLine(count, spree) {
  return [multiKillName(count), spreeName(spree)].filter((part) => part !== '').join(' / ');
}

/**
 * What the death banner says of the killer.
 * @param {{ article: string | null, name: string, teammate: boolean }} killer
 */
export function slainText({ article, name, teammate }) {
  if (article) return `Slain by ${article}`;
  return teammate ? `Slain by your teammate ${name}` : `Slain by ${name}`;
}

/**
 * The toast shown in place of the death banner while kill banners are off.
 * @param {{ article: string | null, name: string, teammate: boolean } | null} killer none when the player died alone
 */
export function deathToastText(killer) {
  if (!killer) return 'You died';
  if (killer.article) return `Slain by ${killer.article}`;
  return `${killer.teammate ? 'Your teammate ' : ''}${killer.name} killed you`;
}

/**
 * The feed line when another player reaches a spree tier, or "" below a tier.
 * @param {string} name
 * @param {number} spree
 */
export function spreeNews(name, spree) {
  const tier = spreeName(spree);
  if (!tier) return '';
  return spree <= 10 ? `${name} is on a ${tier}!` : `${name} is ${tier}!`;
}

import { iniInt, numberedSections, parseIni } from '../gamefiles/index.js';

/**
 * World.dat, the arena's INI text: team start points, light levels, pools, shrines, monster
 * generators and the grid number. Section names match as written (lower case); numbered
 * sections are the word and digits, sorted by number. Integers default to -1 unless noted.
 *
 * @typedef {{ startX: number, startY: number, startA: number, raiseX: number, raiseY: number, raiseA: number }} TeamStart
 * @typedef {{ index: number, power: number, powerOriginal: number, textures: number[] }} Pool
 * @typedef {{ index: number, power: number, alignment: string, bias: number }} Shrine
 * @typedef {{ index: number, object: number, maxnum: number, chance: number, timer: number, x: number, y: number, single: number }} MonGen
 * @typedef {object} World
 * @property {Partial<Record<TeamName, TeamStart>>} teams
 * @property {{ ambient: number, outdoor: number, intensity: number }} light
 * @property {number} declaredPools
 * @property {Pool[]} pools
 * @property {number} declaredShrines
 * @property {Shrine[]} shrines
 * @property {MonGen[]} monGens
 * @property {number} gridId
 * @typedef {'noteam' | 'chaos' | 'order' | 'balance'} TeamName
 */

export const TEAM_NAMES = /** @type {const} */ (['noteam', 'chaos', 'order', 'balance']);

/**
 * @param {import('../gamefiles/ini.js').IniDocument} ini
 * @param {string} word
 */
function sortedSections(ini, word) {
  return numberedSections(ini, word).sort((a, b) => a.index - b.index);
}

/** @param {string} text @returns {World} */
export function readWorld(text) {
  const ini = parseIni(text);
  const section = (name) => ini.sections.get(name);
  /** @type {World['teams']} */
  const teams = {};
  for (const name of TEAM_NAMES) {
    const team = section(name);
    if (!team) continue;
    teams[name] = {
      startX: iniInt(team, 'startx', -1),
      startY: iniInt(team, 'starty', -1),
      startA: iniInt(team, 'starta', -1),
      raiseX: iniInt(team, 'raisex', -1),
      raiseY: iniInt(team, 'raisey', -1),
      raiseA: iniInt(team, 'raisea', -1),
    };
  }
  const light = section('light');
  return {
    teams,
    light: { ambient: iniInt(light, 'ambient', -1), outdoor: iniInt(light, 'outdoor', -1), intensity: iniInt(light, 'intensity', -1) },
    declaredPools: iniInt(section('earthblooddefs'), 'numearthblood', 0),
    pools: sortedSections(ini, 'earthblood').map(({ index, section: pool }) => ({
      index,
      power: iniInt(pool, 'power', 0),
      powerOriginal: iniInt(pool, 'power_original', -1),
      textures: ['neutraltexture', 'chaostexture', 'ordertexture', 'balancetexture'].map((key) => iniInt(pool, key, -1)),
    })),
    declaredShrines: iniInt(section('shrinedefs'), 'numshrines', 0),
    shrines: sortedSections(ini, 'shrine').map(({ index, section: shrine }) => ({
      index,
      power: iniInt(shrine, 'power', 0),
      alignment: (shrine.alignment ?? '').toLowerCase(),
      bias: iniInt(shrine, 'bias', 0),
    })),
    monGens: sortedSections(ini, 'mongen').map(({ index, section: gen }) => ({
      index,
      object: iniInt(gen, 'object', 0),
      maxnum: iniInt(gen, 'maxnum', 0),
      chance: iniInt(gen, 'chance', 0),
      timer: iniInt(gen, 'timer', 0),
      x: iniInt(gen, 'xmaze', 0),
      y: iniInt(gen, 'ymaze', 0),
      single: iniInt(gen, 'single', 0),
    })),
    gridId: iniInt(section('map'), 'grid_id', -1),
  };
}

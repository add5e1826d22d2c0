import { isLoadableDef } from './objects-dat.js';
import { TEAM_NAMES } from './world-dat.js';

/**
 * The placed objects to draw at a moment: their sprite, animation step and glow; shrine
 * objects take their shrine's team colours and pulse faster the stronger its bias.
 *
 * @typedef {{ team: number, bias: number }} ShrineState
 * @typedef {{ x: number, y: number, z: number, imagenum: number, facing: number, step: number, height: number,
 *   fallbackColor: number, noTarget: boolean, prop: boolean, glow?: number, colorTable?: number }} Prop
 */

const NEUTRAL_TABLE = 4;

/** @type {WeakMap<object, (Prop | undefined)[]>} the props of each arena, reused while unchanged */
const kept = new WeakMap();

/**
 * @param {import('./world-dat.js').World} world
 * @param {number} shrine
 * @returns {ShrineState | undefined}
 */
function worldShrineState(world, shrine) {
  const entry = world.shrines.find((s) => s.index === shrine);
  if (!entry) return undefined;
  const team = Math.max(0, TEAM_NAMES.indexOf(/** @type {any} */ (entry.alignment)));
  return { team, bias: entry.power > 0 ? Math.min(100, entry.bias || 100) : 0 };
}

/**
 * @param {Pick<import('./load-arena.js').ArenaRecord, 'grid' | 'olist' | 'objectZ' | 'shrineObjects' | 'world'>} arena
 * @param {number} t milliseconds
 * @param {Map<number, ShrineState>} [shrineState] by shrine number; the world's when absent
 * @returns {Prop[]}
 */
export function arenaProps(arena, t, shrineState) {
  let props = kept.get(arena);
  if (!props) {
    props = [];
    kept.set(arena, props);
  }
  /** @type {Prop[]} */
  const list = [];
  arena.grid.objects.forEach((object, index) => {
    const def = arena.olist.byType(object.type);
    const z = arena.objectZ[index];
    if (!isLoadableDef(def) || z === undefined) return;
    let step = def.frameMs > 0 ? Math.floor(t / def.frameMs) : 0;
    let glow = def.lightRadius > 0 ? def.lightRadius : undefined;
    let colorTable;
    const shrine = arena.shrineObjects.get(index);
    const state = shrine === undefined ? undefined : (shrineState?.get(shrine) ?? worldShrineState(arena.world, shrine));
    if (state) {
      const bias = Math.max(0, Math.min(100, state.bias));
      colorTable = state.team >= 1 && state.team <= 3 && bias > 0 ? state.team : NEUTRAL_TABLE;
      step = Math.floor(t / Math.max(100, Math.trunc(((100 - bias) * 1000) / 100)));
      glow = Math.trunc((bias * 20) / 100);
    }
    let prop = props[index];
    if (!prop || prop.x !== object.x || prop.y !== object.y || prop.z !== z || prop.imagenum !== def.imagenum || prop.step !== step || prop.glow !== glow || prop.colorTable !== colorTable) {
      prop = { x: object.x, y: object.y, z, imagenum: def.imagenum, facing: 0, step, height: 0, fallbackColor: 15, noTarget: true, prop: true };
      if (glow !== undefined) prop.glow = glow;
      if (colorTable !== undefined) prop.colorTable = colorTable;
      props[index] = prop;
    }
    list.push(prop);
  });
  return list;
}

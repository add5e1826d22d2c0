import { FIELDS } from './grid-constants.js';

/**
 * Cells textured with a placeholder ("rocka", by its name or first frame) take the texture
 * that spreads to them first, breadth-first over the 8 neighbours, from the cells around that
 * have a real one. When texture 0 is a placeholder too, void cells get the commonest real
 * wall and ceiling textures of the cells at the arena's edge.
 */

// Each texture field with the field it falls back to when 0.
const TEXTURE_FIELDS = [[0, -1], [1, -1], [2, -1], [11, 0], [12, 2], [13, 2]];
const NEIGHBOURS = [[-1, -1], [0, -1], [1, -1], [-1, 0], [1, 0], [-1, 1], [0, 1], [1, 1]];

/** @param {import('./misc-dat.js').MiscDat} misc */
function placeholderNumbers(misc) {
  const numbers = new Set();
  for (let n = 0; n < 256; n++) {
    const texture = misc.texture(n);
    if (texture && (texture.name.toLowerCase() === 'rocka' || texture.frames[0].toLowerCase() === 'rocka')) numbers.add(n);
  }
  return numbers;
}

/**
 * @param {import('./grid-map.js').GridMap} grid
 * @param {import('./misc-dat.js').MiscDat} misc
 */
export function repairPlaceholders(grid, misc) {
  const placeholders = placeholderNumbers(misc);
  if (placeholders.size === 0) return;
  const { width, height, cells, voids } = grid;
  const count = width * height;
  const value = new Int16Array(count);
  const spread = new Int16Array(count);
  const queue = new Int32Array(count);

  for (const [field, fallback] of TEXTURE_FIELDS) {
    spread.fill(-1);
    let tail = 0;
    for (let cell = 0; cell < count; cell++) {
      if (voids[cell]) continue;
      let texture = cells[cell * FIELDS + field] & 255;
      if (texture === 0 && fallback >= 0) texture = cells[cell * FIELDS + fallback] & 255;
      value[cell] = texture;
      if (!placeholders.has(texture)) {
        spread[cell] = texture;
        queue[tail++] = cell;
      }
    }
    for (let head = 0; head < tail; head++) {
      const cell = queue[head];
      const cx = cell % width;
      const cy = (cell - cx) / width;
      for (const [dx, dy] of NEIGHBOURS) {
        const nx = cx + dx;
        const ny = cy + dy;
        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
        const next = ny * width + nx;
        if (voids[next] || spread[next] >= 0) continue;
        spread[next] = spread[cell];
        queue[tail++] = next;
      }
    }
    for (let cell = 0; cell < count; cell++) {
      if (voids[cell] || !placeholders.has(value[cell]) || spread[cell] < 0) continue;
      const at = cell * FIELDS + field;
      if (fallback >= 0 && (cells[at] & 255) === 0) continue;
      cells[at] = (cells[at] & ~255) | spread[cell];
    }
  }

  if (placeholders.has(0)) fillVoidCells(grid, placeholders);
}

/**
 * @param {import('./grid-map.js').GridMap} grid
 * @param {Set<number>} placeholders
 */
function fillVoidCells(grid, placeholders) {
  const { width, height, cells, voids } = grid;
  const bordersVoid = (cx, cy) => NEIGHBOURS.some(([dx, dy]) => grid.isVoid(cx + dx, cy + dy));
  const commonest = (field, edgeOnly) => {
    const counts = new Map();
    for (let cy = 0; cy < height; cy++) {
      for (let cx = 0; cx < width; cx++) {
        const cell = cy * width + cx;
        if (voids[cell] || (edgeOnly && !bordersVoid(cx, cy))) continue;
        const texture = cells[cell * FIELDS + field] & 255;
        if (!placeholders.has(texture)) counts.set(texture, (counts.get(texture) ?? 0) + 1);
      }
    }
    let best = -1;
    for (const [texture, n] of counts) if (best < 0 || n > counts.get(best) || (n === counts.get(best) && texture < best)) best = texture;
    return best;
  };
  for (const field of [2, 0]) {
    const atEdge = commonest(field, true);
    const texture = atEdge >= 0 ? atEdge : commonest(field, false);
    if (texture < 0) continue;
    for (let cell = 0; cell < width * height; cell++) if (voids[cell]) cells[cell * FIELDS + field] = texture;
  }
}

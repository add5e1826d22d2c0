/**
 * Painting the minimap on a 2D canvas: the map picture around the player, pools and shrines,
 * then in screen space fallen shrines, orbs, teammates, the bounty, the goblin and the
 * player's own arrow.
 *
 * @typedef {{ bg: string, team: readonly string[], bounty: string, goblin: string, arrow: string, text: string, floor: string, edge: string }} MinimapPalette
 * @typedef {{ x: number, y: number, yaw: number, orb: number }} SceneSelf
 * @typedef {{ x: number, y: number, team: number, ghost: boolean, orb: number }} SceneMate
 * @typedef {{ cells: readonly (readonly [number, number])[], team: number, fallen?: boolean }} SceneSite
 * @typedef {{ x: number, y: number, team: number, home: boolean }} SceneOrb
 * @typedef {object} MinimapScene
 * @property {SceneSelf} me
 * @property {readonly SceneMate[]} mates
 * @property {readonly SceneSite[]} shrines
 * @property {readonly SceneSite[]} pools
 * @property {readonly SceneOrb[]} orbs
 * @property {boolean} valhalla
 * @property {{ x: number, y: number } | null} [bounty]
 * @property {{ x: number, y: number } | null} [goblin]
 * @typedef {{ width: number, height: number, zoom: number, rotate: boolean }} PaintView CSS pixels
 * @typedef {{ image: CanvasImageSource, offsetX: number, offsetY: number } | null} PaintPicture
 */

const CELL = 3;
/** World units to map pixels: a 64-unit cell is 3 pixels. */
export const MAP_PER_WORLD = CELL / 64;

/**
 * The screen transform: rotation, zoom and the player at the centre.
 * @param {PaintView} view
 * @param {SceneSelf} me
 */
function transform(view, me) {
  const angle = view.rotate ? -Math.PI / 2 - me.yaw : 0;
  return { cos: Math.cos(angle), sin: Math.sin(angle), angle, cx: view.width / 2, cy: view.height / 2, mx: me.x * MAP_PER_WORLD, my: me.y * MAP_PER_WORLD, zoom: view.zoom };
}

/**
 * @param {ReturnType<typeof transform>} t
 * @param {number} worldX
 * @param {number} worldY
 * @param {{ x: number, y: number }} out
 */
function toScreen(t, worldX, worldY, out) {
  const dx = (worldX * MAP_PER_WORLD - t.mx) * t.zoom;
  const dy = (worldY * MAP_PER_WORLD - t.my) * t.zoom;
  out.x = t.cx + dx * t.cos - dy * t.sin;
  out.y = t.cy + dx * t.sin + dy * t.cos;
  return out;
}

const point = { x: 0, y: 0 };

/**
 * The picture under everything else: background, map, pools, shrines and the marks, without the arrow.
 * @param {CanvasRenderingContext2D} context in CSS pixels
 * @param {PaintView} view
 * @param {MinimapScene} scene
 * @param {PaintPicture} picture
 * @param {MinimapPalette} palette
 */
export function paintBase(context, view, scene, picture, palette) {
  const t = transform(view, scene.me);
  context.fillStyle = palette.bg;
  context.fillRect(0, 0, view.width, view.height);
  context.save();
  context.translate(t.cx, t.cy);
  context.rotate(t.angle);
  context.scale(t.zoom, t.zoom);
  context.translate(-t.mx, -t.my);
  context.imageSmoothingEnabled = false;
  if (picture) context.drawImage(picture.image, picture.offsetX, picture.offsetY);
  paintCells(context, scene.pools, palette, 0.8);
  for (const shrine of scene.shrines) {
    context.globalAlpha = shrine.fallen ? 0.35 : 0.9;
    context.fillStyle = teamColour(palette, shrine.team);
    for (const [x, y] of shrine.cells) context.fillRect(x * CELL, y * CELL, CELL, CELL);
  }
  context.restore();
  context.globalAlpha = 1;

  for (const shrine of scene.shrines) {
    if (!shrine.fallen || shrine.cells.length === 0) continue;
    const [cx, cy] = cellsCentre(shrine.cells);
    toScreen(t, cx, cy, point);
    context.strokeStyle = teamColour(palette, shrine.team);
    context.lineWidth = 2;
    context.beginPath();
    context.moveTo(point.x - 4, point.y - 4);
    context.lineTo(point.x + 4, point.y + 4);
    context.moveTo(point.x + 4, point.y - 4);
    context.lineTo(point.x - 4, point.y + 4);
    context.stroke();
  }
  for (const orb of scene.orbs) {
    toScreen(t, orb.x, orb.y, point);
    circle(context, point.x, point.y, orb.home ? 3 : 4, teamColour(palette, orb.team), palette.text, 1.5);
  }
  for (const mate of scene.mates) {
    toScreen(t, mate.x, mate.y, point);
    context.beginPath();
    context.arc(point.x, point.y, 3.5, 0, 2 * Math.PI);
    context.lineWidth = 3;
    context.strokeStyle = palette.bg;
    context.stroke();
    if (mate.ghost) {
      context.lineWidth = 1.5;
      context.strokeStyle = teamColour(palette, mate.team);
      context.stroke();
    } else {
      context.fillStyle = teamColour(palette, mate.team);
      context.fill();
    }
    if (mate.orb) circle(context, point.x + 4, point.y - 4, 2.5, teamColour(palette, mate.orb), palette.bg, 1);
  }
  if (scene.bounty) {
    toScreen(t, scene.bounty.x, scene.bounty.y, point);
    star(context, point.x, point.y, palette);
  }
  if (scene.goblin) {
    toScreen(t, scene.goblin.x, scene.goblin.y, point);
    context.beginPath();
    context.moveTo(point.x, point.y - 6);
    context.lineTo(point.x + 6, point.y);
    context.lineTo(point.x, point.y + 6);
    context.lineTo(point.x - 6, point.y);
    context.closePath();
    context.fillStyle = palette.goblin;
    context.fill();
    context.lineWidth = 1.5;
    context.strokeStyle = palette.bg;
    context.stroke();
  }
}

/**
 * The player's arrow at the centre, pointing along the heading (straight up when the map turns).
 * @param {CanvasRenderingContext2D} context
 * @param {PaintView} view
 * @param {SceneSelf} me
 * @param {MinimapPalette} palette
 */
export function paintArrow(context, view, me, palette) {
  const length = 12;
  const angle = view.rotate ? -Math.PI / 2 : me.yaw;
  context.save();
  context.translate(view.width / 2, view.height / 2);
  context.rotate(angle);
  context.beginPath();
  context.moveTo(0.6 * length, 0);
  context.lineTo(-0.4 * length, 0.38 * length);
  context.lineTo(-0.2 * length, 0);
  context.lineTo(-0.4 * length, -0.38 * length);
  context.closePath();
  context.lineJoin = 'round';
  context.lineWidth = 3;
  context.strokeStyle = palette.bg;
  context.stroke();
  context.fillStyle = palette.arrow;
  context.fill();
  context.restore();
  if (me.orb) circle(context, view.width / 2 + 9, view.height / 2 - 7, 3, teamColour(palette, me.orb), palette.text, 1.5);
}

/** @param {MinimapPalette} palette @param {number} team */
const teamColour = (palette, team) => palette.team[team] ?? palette.team[0];

/**
 * @param {CanvasRenderingContext2D} context
 * @param {readonly SceneSite[]} sites
 * @param {MinimapPalette} palette
 * @param {number} alpha
 */
function paintCells(context, sites, palette, alpha) {
  context.globalAlpha = alpha;
  for (const site of sites) {
    context.fillStyle = teamColour(palette, site.team);
    for (const [x, y] of site.cells) context.fillRect(x * CELL, y * CELL, CELL, CELL);
  }
  context.globalAlpha = 1;
}

/**
 * The centre of cells, in world units.
 * @param {readonly (readonly [number, number])[]} cells
 * @returns {[number, number]}
 */
export function cellsCentre(cells) {
  let x = 0;
  let y = 0;
  for (const cell of cells) {
    x += cell[0];
    y += cell[1];
  }
  return [((x / cells.length) + 0.5) * 64, ((y / cells.length) + 0.5) * 64];
}

/**
 * @param {CanvasRenderingContext2D} context
 * @param {number} x @param {number} y @param {number} radius
 * @param {string} fill @param {string} ring @param {number} ringWidth
 */
function circle(context, x, y, radius, fill, ring, ringWidth) {
  context.beginPath();
  context.arc(x, y, radius, 0, 2 * Math.PI);
  context.fillStyle = fill;
  context.fill();
  context.lineWidth = ringWidth;
  context.strokeStyle = ring;
  context.stroke();
}

/**
 * A ten-pointed star of radii 6 and 2.5.
 * @param {CanvasRenderingContext2D} context
 * @param {number} x @param {number} y
 * @param {MinimapPalette} palette
 */
function star(context, x, y, palette) {
  context.beginPath();
  for (let i = 0; i < 20; i++) {
    const radius = i % 2 === 0 ? 6 : 2.5;
    const angle = -Math.PI / 2 + (i * Math.PI) / 10;
    const px = x + radius * Math.cos(angle);
    const py = y + radius * Math.sin(angle);
    if (i === 0) context.moveTo(px, py);
    else context.lineTo(px, py);
  }
  context.closePath();
  context.fillStyle = palette.bounty;
  context.fill();
  context.lineWidth = 1;
  context.strokeStyle = palette.bg;
  context.stroke();
}

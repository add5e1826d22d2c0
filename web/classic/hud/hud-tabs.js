import { foldClassicText } from '../fold-classic-text.js';
import { FONT, INK, TEXTURES } from '../kit/classic-kit.js';
import { mapPixel } from './hud-map.js';
import { PLAN_BACKGROUND } from './hud-map.js';
import { teamFill } from './hud-side.js';
import { overviewPages } from './spell-overview.js';

/**
 * The tabbed box right of the chat: the map, the spell lists and the readied spells.
 * @typedef {import('../kit/classic-kit.js').ClassicKit} ClassicKit
 * @typedef {import('../stage/classic-stage.js').ClassicStage} ClassicStage
 * @typedef {ReturnType<typeof import('./hud-layout.js').hudLayout>} HudLayout
 * @typedef {'map' | 'spells' | 'ready'} HudTab
 * @typedef {{ spellId: number, name: string, usable: boolean, tip?: string } | null} ReadySlot
 * @typedef {{ id: number, name: string, description?: string }} ListSpell
 * @typedef {{ name: string, level: number, spells: ListSpell[], gm?: boolean }} SpellList
 * @typedef {{ x: number, y: number, team: number, dead: boolean }} MapMate
 * @typedef {{ x: number, y: number, team: number }} MapPool
 */

export const TAB_KEY = 'classic.arenaTab';
export const TABS = /** @type {const} */ (['map', 'spells', 'ready']);
const LIST_ROWS = 11;
// The overview's rows end above this line.
const OVERVIEW_BOTTOM = 466;

/**
 * @param {CanvasRenderingContext2D} ctx @param {ClassicKit} kit @param {ClassicStage} stage @param {HudLayout} layout
 * @param {HudTab} tab @param {(tab: HudTab) => void} select
 */
export function drawTabs(ctx, kit, stage, layout, tab, select) {
  kit.cell(ctx, TEXTURES.playTabs, 0, TABS.indexOf(tab), 208, 22, layout.tabs.picture.x, layout.tabs.picture.y);
  for (const id of TABS) stage.region({ id: `tab-${id}`, rect: layout.tabs[id], label: id === 'map' ? 'Map' : id === 'spells' ? 'Spell lists' : 'Readied spells', onClick: () => select(id) });
}

/**
 * The map's picture, or the HD art's map of its grid in its place when the art has one of the
 * picture's size; true when the HD map was drawn.
 * @param {CanvasRenderingContext2D} ctx @param {ClassicKit} kit @param {import('./hud-map.js').ClassicMap & { canvas: HTMLCanvasElement }} map
 * @param {number} x @param {number} y @param {number} w @param {number} h
 */
function drawMapPicture(ctx, kit, map, x, y, w, h) {
  const { canvas } = map;
  if (map.grid !== null && kit.art?.drawMap(ctx, map.grid, canvas.width, canvas.height, [0, 0, canvas.width, canvas.height], [x, y, w, h])) return true;
  ctx.drawImage(canvas, x, y, w, h);
  return false;
}

/**
 * @param {CanvasRenderingContext2D} ctx @param {ClassicKit} kit @param {HudLayout} layout
 * @param {import('./hud-map.js').ClassicMap | null} map
 * @param {{ me: { x: number, y: number } | null, mates: MapMate[], pools: MapPool[], valhalla: boolean }} places
 * @returns {boolean} whether the HD art's map was drawn
 */
export function drawMap(ctx, kit, layout, map, places) {
  const frame = layout.mapFrame;
  const box = layout.map;
  ctx.fillStyle = '#5a3d18';
  ctx.fillRect(frame.x, frame.y, frame.w, frame.h);
  if (!map || map.kind === 'none' || !map.canvas) {
    ctx.fillStyle = '#000';
    ctx.fillRect(box.x, box.y, box.w, box.h);
    const text = map ? 'No map for this arena.' : 'Loading the map...';
    kit.textCentred(ctx, text, FONT.small, INK.grey, box.x + box.w / 2, box.y + box.h / 2 - 4);
    return false;
  }
  const picture = /** @type {import('./hud-map.js').ClassicMap & { canvas: HTMLCanvasElement }} */ (map);
  ctx.save();
  ctx.beginPath();
  ctx.rect(box.x, box.y, box.w, box.h);
  ctx.clip();
  if (map.kind === 'small') {
    ctx.fillStyle = '#000';
    ctx.fillRect(box.x, box.y, box.w, box.h);
    const scale = Math.min(box.w / map.canvas.width, box.h / map.canvas.height);
    const w = Math.round(map.canvas.width * scale);
    const h = Math.round(map.canvas.height * scale);
    const hd = drawMapPicture(ctx, kit, picture, box.x + Math.floor((box.w - w) / 2), box.y + Math.floor((box.h - h) / 2), w, h);
    ctx.restore();
    return hd;
  }
  ctx.fillStyle = map.kind === 'plan' ? PLAN_BACKGROUND : '#000';
  ctx.fillRect(box.x, box.y, box.w, box.h);
  const cx = box.x + Math.floor(box.w / 2);
  const cy = box.y + Math.floor(box.h / 2);
  const meX = places.me ? mapPixel(places.me.x, map.offsetX) : Math.floor(map.canvas.width / 2);
  const meY = places.me ? mapPixel(places.me.y, map.offsetY) : Math.floor(map.canvas.height / 2);
  const at = (/** @type {{ x: number, y: number }} */ p, /** @type {number} */ size) => [cx + mapPixel(p.x, map.offsetX) - meX - (size >> 1), cy + mapPixel(p.y, map.offsetY) - meY - (size >> 1)];
  const hd = drawMapPicture(ctx, kit, picture, cx - meX, cy - meY, map.canvas.width, map.canvas.height);
  for (const pool of places.pools) {
    const [x, y] = at(pool, 3);
    ctx.fillStyle = teamFill(pool.team);
    ctx.fillRect(x, y, 3, 3);
  }
  for (const mate of places.mates) {
    const [x, y] = at(mate, 7);
    ctx.fillStyle = '#000';
    ctx.fillRect(x, y, 7, 7);
    ctx.fillStyle = teamFill(mate.team);
    ctx.fillRect(x + 1, y + 1, 5, 5);
    if (mate.dead) {
      ctx.fillStyle = '#000';
      ctx.fillRect(x + 2, y + 2, 3, 3);
    }
  }
  if (places.me) {
    ctx.fillStyle = '#ff3030';
    ctx.fillRect(cx - 1, cy - 1, 3, 3);
  }
  ctx.restore();
  if (places.valhalla) {
    const text = 'In Valhalla';
    kit.outlined(ctx, text, box.x + Math.floor((box.w - kit.measure(text, FONT.outline)) / 2), box.y + 4, '#f4e6b8');
  }
  return hd;
}

/**
 * The readied spells, one row per slot; hidden rows counted above or below.
 * @param {CanvasRenderingContext2D} ctx @param {ClassicKit} kit @param {ClassicStage} stage @param {HudLayout} layout
 * @param {{ slots: ReadySlot[], selected: number, scroll: number, wild: boolean, flash: boolean, keyOf: (slot: number) => string, select: (slot: number) => void, now: number }} ready
 */
export function drawReady(ctx, kit, stage, layout, ready) {
  const { top, marker, text } = layout.ready;
  const step = Math.max(6, Math.min(layout.ready.step, Math.floor((478 - top) / Math.max(1, ready.slots.length))));
  const fits = Math.max(1, Math.floor((478 - top) / step));
  const first = Math.max(0, Math.min(ready.scroll, ready.slots.length - fits));
  const shown = ready.slots.slice(first, first + fits);
  const flashOn = ready.flash && Math.floor(ready.now / 200) % 2 === 0;
  shown.forEach((slot, i) => {
    const index = first + i;
    const y = top + i * step;
    const row = { x: marker, y, w: 178 + text - marker, h: step };
    if (index === ready.selected) {
      ctx.fillStyle = kit.colours.select;
      ctx.fillRect(row.x, row.y, row.w, row.h);
      kit.text(ctx, '>', FONT.tiny, INK.red, marker, y);
    }
    if (ready.wild && !flashOn) {
      ctx.strokeStyle = '#3caa50';
      ctx.lineWidth = 1;
      ctx.strokeRect(row.x + 0.5, row.y + 0.5, row.w - 1, row.h - 1);
    }
    const name = slot ? foldClassicText(slot.name) : '<empty>';
    const ink = ready.wild ? INK.green : slot && !slot.usable ? INK.grey : INK.normal;
    kit.text(ctx, kit.fit(`${ready.keyOf(index)} ${name}`, 178, FONT.tiny), FONT.tiny, ink, text, y);
    stage.region({ id: `ready-${index}`, rect: row, label: slot ? foldClassicText([slot.name, slot.tip].filter(Boolean).join('\n')) : undefined, onClick: () => ready.select(index) });
  });
  const right = layout.map.x + layout.map.w;
  if (first > 0) kit.textRight(ctx, `${first} more ^`, FONT.tiny, INK.grey, right, top);
  const below = ready.slots.length - first - shown.length;
  if (below > 0) kit.textRight(ctx, `${below} more v`, FONT.tiny, INK.grey, right, top + (shown.length - 1) * step);
}

/**
 * The overview of the spell lists: one column, or for a god the class lists and the GM lists
 * in two columns over a line of links.
 * @param {CanvasRenderingContext2D} ctx @param {ClassicKit} kit @param {ClassicStage} stage @param {HudLayout} layout
 * @param {{ lists: SpellList[], overview: number, openList: (index: number) => void, turnOverview: (page: number) => void, loadouts: (() => void) | null }} spells
 */
function drawOverview(ctx, kit, stage, layout, spells) {
  const { top, marker, name, level } = layout.lists;
  const right = layout.map.x + layout.map.w;
  const pages = overviewPages(spells.lists, OVERVIEW_BOTTOM - top);
  const page = pages[Math.min(Math.max(0, spells.overview), pages.length - 1)];
  const width = page.columns === 1 ? right - marker : Math.floor((right - marker) / page.columns);
  page.lists.forEach((index, i) => {
    const entry = spells.lists[index];
    const column = Math.floor(i / Math.max(1, page.rows));
    const x = marker + column * width;
    const y = top + (i % Math.max(1, page.rows)) * page.step;
    const row = { x, y, w: width, h: page.step };
    const ink = stage.over(row) ? INK.red : INK.normal;
    const levelText = String(entry.level);
    const nameX = x + name - marker;
    if (page.columns === 1) {
      kit.text(ctx, kit.fit(foldClassicText(entry.name), level - name - 4, FONT.tiny), FONT.tiny, ink, nameX, y);
      kit.text(ctx, levelText, FONT.tiny, ink, level, y);
    } else {
      const levelWidth = kit.measure(levelText, FONT.tiny);
      kit.text(ctx, kit.fit(foldClassicText(entry.name), x + width - nameX - levelWidth - 6, FONT.tiny), FONT.tiny, ink, nameX, y);
      kit.textRight(ctx, levelText, FONT.tiny, ink, x + width - 2, y);
    }
    stage.region({ id: `list-${index}`, rect: row, label: page.columns === 1 ? undefined : foldClassicText(entry.name), onClick: () => spells.openList(index) });
  });
  const y = top + page.rows * page.step;
  /** @param {string} id @param {string} text @param {number} x @param {() => void} run */
  const link = (id, text, x, run) => {
    const box = { x, y, w: kit.measure(text, FONT.tiny), h: page.step };
    kit.text(ctx, text, FONT.tiny, stage.over(box) ? INK.red : INK.blue, x, y);
    stage.region({ id, rect: box, onClick: run });
    return box;
  };
  if (spells.loadouts) link('loadouts', 'Loadouts >', name, spells.loadouts);
  let end = right;
  for (const [id, to] of /** @type {const} */ ([['lists-group', page.group], ['lists-more', page.more]])) {
    if (!to) continue;
    end = link(id, to.label, end - kit.measure(to.label, FONT.tiny), () => spells.turnOverview(to.page)).x - 8;
  }
}

/**
 * The spell lists, or the spells of one list (paged by 11).
 * @param {CanvasRenderingContext2D} ctx @param {ClassicKit} kit @param {ClassicStage} stage @param {HudLayout} layout
 * @param {{ lists: SpellList[], open: number, page: number, overview: number, readied: Set<number>, belowReal: boolean,
 *   openList: (index: number) => void, turn: (page: number) => void, turnOverview: (page: number) => void,
 *   ready: (spellId: number) => void, loadouts: (() => void) | null }} spells
 */
export function drawSpells(ctx, kit, stage, layout, spells) {
  const list = spells.lists[spells.open];
  const right = layout.map.x + layout.map.w;
  if (!list) {
    drawOverview(ctx, kit, stage, layout, spells);
    return;
  }
  const { title, top, step, text } = layout.spells;
  kit.text(ctx, kit.fit(foldClassicText(list.name), right - title.x, FONT.tiny), FONT.tiny, INK.normal, title.x, title.y);
  const pages = Math.max(1, Math.ceil(list.spells.length / LIST_ROWS));
  const page = Math.min(spells.page, pages - 1);
  list.spells.slice(page * LIST_ROWS, (page + 1) * LIST_ROWS).forEach((spell, i) => {
    const y = top + i * step;
    const row = { x: text, y, w: right - text, h: step };
    const ink = spells.readied.has(spell.id) ? INK.blue : stage.over(row) ? INK.red : INK.normal;
    kit.text(ctx, kit.fit(`${page * LIST_ROWS + i + 1} ${foldClassicText(spell.name)}`, right - text, FONT.tiny), FONT.tiny, ink, text, y);
    const label = foldClassicText([spell.name, spell.description, 'Click: ready it in the selected slot.'].filter(Boolean).join('\n'));
    stage.region({ id: `spell-${spell.id}`, rect: row, label, onClick: () => spells.ready(spell.id) });
  });
  if (pages > 1) {
    const word = page + 1 < pages ? 'more >' : 'top >';
    const box = { x: right - kit.measure(word, FONT.tiny), y: title.y, w: kit.measure(word, FONT.tiny), h: step };
    kit.text(ctx, word, FONT.tiny, stage.over(box) ? INK.red : INK.blue, box.x, box.y);
    stage.region({ id: 'spells-page', rect: box, onClick: () => spells.turn(page + 1 < pages ? page + 1 : 0) });
  }
  if (spells.belowReal) kit.text(ctx, 'More spells at your real level.', FONT.tiny, INK.grey, text, top + LIST_ROWS * step);
}

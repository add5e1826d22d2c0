import { FEED_LIFE_MS, FEED_FADE_MS, FEED_LINE_GAP_PX, FEED_SIZES } from './arena-feed-model.js';

/**
 * Where the arena feed goes: a column clear of the other panels on the side away from the chat
 * (Modern), or a band across the top of the Classic view with its rows broken into lines.
 * @typedef {{ left: number, top: number, right: number, bottom: number }} Rect
 * @typedef {import('./arena-feed-model.js').FeedSize} FeedSize
 * @typedef {import('./arena-feed-model.js').FeedRow} FeedRow
 * @typedef {{ left: number, top: number, width: number, lines: number }} FeedPlace
 *
 * @typedef {object} PlacementInput
 * @property {{ width: number, height: number }} view
 * @property {'left' | 'right'} side
 * @property {Rect | null} anchor
 * @property {readonly Rect[]} obstacles
 * @property {number} scale the HUD scale
 * @property {FeedSize} size
 */

/** The panels the Modern feed keeps clear of. */
export const FEED_OBSTACLES = Object.freeze([
  '#hud-top', '#hud-players', '#hud-help', '.arena-buttons', '.arena-buttons .voice-wrap', '.minimap', '.effects',
  '.game-chat', '.bottom-hud', '.match-hud', '.match-banner', '.event-banners', '.pool-meter', '.orb-carry',
  '.tc-cluster > .tc-btn', '.tc-top', '.valhalla-view', '.ghost-view', '.invuln-badge', '.kill-banner',
  '.feat-toasts', '.quest-toasts', '.hint-card',
]);

const EDGE = 12;
const GAP = 8;
const CROSSHAIR = 110;
const LEAST_WIDTH = 160;
const LEAST_LINES = 2;
const VIEW_SHARE = 0.32;

/**
 * @param {Rect} a
 * @param {Rect} b
 * @param {number} gap
 */
const overlaps = (a, b, gap) => a.left < b.right + gap && b.left < a.right + gap && a.top < b.bottom + gap && b.top < a.bottom + gap;

/**
 * @param {number} lines
 * @param {number} lineHeight
 * @param {number} scale
 */
const linesHeight = (lines, lineHeight, scale) => (lines * lineHeight + (lines - 1) * FEED_LINE_GAP_PX) * scale;

/**
 * The Modern feed's place, or null where there is no room.
 * @param {PlacementInput} input
 * @returns {FeedPlace | null}
 */
export function feedPlacement({ view, side, anchor, obstacles, scale, size }) {
  const shape = FEED_SIZES[size];
  const width = Math.floor(Math.min(shape.width * scale, view.width * VIEW_SHARE));
  if (width < LEAST_WIDTH * scale) return null;
  const gap = GAP * scale;
  const cx = view.width / 2;
  const cy = view.height / 2;
  const reach = CROSSHAIR * scale;
  const blocks = [...obstacles, { left: cx - reach, top: cy - reach, right: cx + reach, bottom: cy + reach }];
  const lefts = side === 'right'
    ? [view.width - EDGE * scale - width, anchor ? anchor.left - gap - width : null]
    : [EDGE * scale, anchor ? anchor.right + gap : null];
  const bottomLimit = view.height - EDGE * scale;
  const least = linesHeight(LEAST_LINES, shape.lineHeight, scale);
  for (const left of lefts) {
    if (left === null || left < 0 || left + width > view.width) continue;
    let top = EDGE * scale;
    for (let moved = true; moved && top + least <= bottomLimit;) {
      moved = false;
      for (const block of blocks) {
        if (overlaps({ left, top, right: left + width, bottom: top + least }, block, gap)) {
          top = block.bottom + gap;
          moved = true;
        }
      }
    }
    if (top + least > bottomLimit) continue;
    let bottom = bottomLimit;
    for (const block of blocks) {
      if (block.top >= top && block.left < left + width + gap && left < block.right + gap) bottom = Math.min(bottom, block.top - gap);
    }
    let lines = shape.lines;
    while (lines >= LEAST_LINES && linesHeight(lines, shape.lineHeight, scale) > bottom - top) lines -= 1;
    if (lines >= LEAST_LINES) return { left, top, width, lines };
  }
  return null;
}

/**
 * The Classic feed's band: the view's width less 4 px each side, from below the given top to
 * the view's middle less 24 px.
 * @param {{ width: number, height: number }} view
 * @param {number} top
 * @param {FeedSize} size
 */
export function classicFeedArea(view, top, size) {
  const shape = FEED_SIZES[size];
  const area = { left: 4, top: Math.max(32, top) + 4, width: view.width - 8, bottom: view.height / 2 - 24 };
  const step = shape.lineHeight + 1;
  const lines = Math.min(shape.lines, Math.floor((area.bottom - area.top) / step));
  if (lines < LEAST_LINES || area.width < 64) return null;
  return { ...area, lines, step };
}

/**
 * @typedef {{ text: string, team?: number }} FeedPiece a run of text, a team-coloured name when it has a team
 * @typedef {{ row: number, x: number, y: number, pieces: FeedPiece[], opacity: number }} ClassicLine
 */

const TAG = /^\[\S{1,12}\]/;
const CLASSIC_ROW_LINES = 3;
const LEAST_LINE_PX = 64;
const CONTINUATION_INSET = 12;
const ELLIPSIS = '...';

/**
 * The places a row may break: after a blank that is neither inside a team-coloured name nor
 * before a bracketed tag. Each is the index in the row's whole text where the next line starts.
 * @param {FeedPiece[]} pieces
 */
function breakPoints(pieces) {
  const text = pieces.map((piece) => piece.text).join('');
  const inName = new Uint8Array(text.length);
  let at = 0;
  for (const piece of pieces) {
    if (piece.team !== undefined) inName.fill(1, at, at + piece.text.length);
    at += piece.text.length;
  }
  const points = [];
  for (let i = 0; i < text.length; i++) {
    if (text[i] === ' ' && !inName[i] && !TAG.test(text.slice(i + 1))) points.push(i + 1);
  }
  return { text, points };
}

/**
 * The pieces of the text between two indexes.
 * @param {FeedPiece[]} pieces
 * @param {number} from
 * @param {number} to
 * @returns {FeedPiece[]}
 */
function slicePieces(pieces, from, to) {
  const out = [];
  let at = 0;
  for (const piece of pieces) {
    const start = Math.max(from, at);
    const end = Math.min(to, at + piece.text.length);
    if (start < end) out.push(piece.team === undefined ? { text: piece.text.slice(start - at, end - at) } : { text: piece.text.slice(start - at, end - at), team: piece.team });
    at += piece.text.length;
  }
  return out;
}

/**
 * Lays the rows out in the Classic band: each on up to 3 screen lines, each line starting
 * right of the obstacles it meets; the oldest rows are left out until all fit.
 * @param {{ left: number, top: number, width: number, lines: number, step: number }} area
 * @param {readonly { pieces: FeedPiece[], n: number, at: number }[]} rows the oldest first
 * @param {readonly Rect[]} obstacles
 * @param {(text: string) => number} measure the text's width in pixels
 * @param {number} now
 * @returns {ClassicLine[]}
 */
export function classicFeedLayout(area, rows, obstacles, measure, now) {
  for (let first = 0; first < rows.length; first++) {
    const laid = layRows(area, rows.slice(first), obstacles, measure, now, first);
    if (laid) return laid;
  }
  return [];
}

/**
 * @param {{ left: number, top: number, width: number, lines: number, step: number }} area
 * @param {readonly { pieces: FeedPiece[], n: number, at: number }[]} rows
 * @param {readonly Rect[]} obstacles
 * @param {(text: string) => number} measure
 * @param {number} now
 * @param {number} offset the index of the first row
 * @returns {ClassicLine[] | null} null when they do not all fit
 */
function layRows(area, rows, obstacles, measure, now, offset) {
  /** @type {ClassicLine[]} */
  const out = [];
  let line = 0;
  for (let index = 0; index < rows.length; index++) {
    const row = rows[index];
    const pieces = row.n > 1 ? [...row.pieces, { text: ` x${row.n}` }] : row.pieces;
    const { text, points } = breakPoints(pieces);
    const opacity = Math.min(1, (FEED_LIFE_MS - (now - row.at)) / FEED_FADE_MS);
    let from = 0;
    for (let part = 0; from < text.length; part++) {
      if (line >= area.lines) return null;
      const y = area.top + line * area.step;
      const span = lineSpan(area, y, obstacles, part > 0);
      line += 1;
      if (span.right - span.left < LEAST_LINE_PX) {
        part -= 1;
        continue;
      }
      const room = span.right - span.left;
      let to = text.length;
      if (measure(text.slice(from)) > room) {
        if (part === CLASSIC_ROW_LINES - 1) {
          to = from;
          while (to < text.length && measure(text.slice(from, to + 1) + ELLIPSIS) <= room) to += 1;
          out.push({ row: offset + index, x: span.left, y, pieces: [...slicePieces(pieces, from, to), { text: ELLIPSIS }], opacity });
          break;
        }
        const fitting = points.filter((point) => point > from && measure(text.slice(from, point).trimEnd()) <= room);
        to = fitting.length ? fitting[fitting.length - 1] : from + fitCount(text.slice(from), room, measure);
      }
      out.push({ row: offset + index, x: span.left, y, pieces: slicePieces(pieces, from, to), opacity });
      from = to;
    }
  }
  return out;
}

/**
 * How many characters fit, at least one.
 * @param {string} text
 * @param {number} room
 * @param {(text: string) => number} measure
 */
function fitCount(text, room, measure) {
  let count = 1;
  while (count < text.length && measure(text.slice(0, count + 1)) <= room) count += 1;
  return count;
}

/**
 * The free span of a screen line: right of every obstacle it meets, ending 12 px further left
 * on a continuation.
 * @param {{ left: number, width: number, step: number }} area
 * @param {number} y
 * @param {readonly Rect[]} obstacles
 * @param {boolean} continuation
 */
function lineSpan(area, y, obstacles, continuation) {
  let left = area.left;
  const right = area.left + area.width - (continuation ? CONTINUATION_INSET : 0);
  for (let moved = true; moved;) {
    moved = false;
    for (const block of obstacles) {
      if (block.top < y + area.step && y < block.bottom && block.left <= left + GAP && block.right + GAP > left) {
        left = block.right + GAP;
        moved = true;
      }
    }
  }
  return { left, right };
}

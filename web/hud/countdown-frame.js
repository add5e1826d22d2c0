/**
 * What the match countdown shows at a time: the waiting line, the count before the start,
 * "NOW!", or the last seconds before the end.
 *
 * @typedef {{ phase: number, countS: number, leftMs: number, at: number, goAt: number }} CountdownPhase
 * @typedef {'none' | 'waiting' | 'count' | 'now' | 'end'} CountdownKind
 * @typedef {{ kind: CountdownKind, line1: string, big: string, n: number, alpha: number, scale: number, alpha1: number, key: string }} CountdownFrame
 */

export const STARTING_TEXT = 'Match starting in';
export const WAITING_TEXT = 'Waiting for players';
export const NOW_TEXT = 'NOW!';
const NOW_MS = 1400;
const WAITING_LINES = [`${WAITING_TEXT}.`, `${WAITING_TEXT}..`, `${WAITING_TEXT}...`];

/** The live region's text for each kind. */
export const LIVE_TEXTS = Object.freeze({
  none: '',
  waiting: 'Waiting for players',
  count: 'Match starting in a few seconds',
  now: 'NOW! The match has begun',
  end: 'The match ends in a few seconds',
});

/** @param {number} x */
const clamp01 = (x) => Math.min(1, Math.max(0, x));
/** @param {number} x */
const ease = (x) => 1 - (1 - x) ** 3;

/** Texts made once per number, so that a frame builds no new ones. */
const numberTexts = new Map();
/** @param {'count' | 'end'} kind @param {number} n */
function textsOf(kind, n) {
  const cacheKey = kind === 'count' ? n : -n;
  let texts = numberTexts.get(cacheKey);
  if (!texts) numberTexts.set(cacheKey, (texts = { big: String(n), key: `${kind}:${n}` }));
  return texts;
}

/** @returns {CountdownFrame} */
export function blankCountdownFrame() {
  return { kind: 'none', line1: '', big: '', n: 0, alpha: 0, scale: 1, alpha1: 0, key: '' };
}

/**
 * @param {CountdownFrame} frame
 * @param {CountdownKind} kind
 */
function reset(frame, kind) {
  frame.kind = kind;
  frame.line1 = '';
  frame.big = '';
  frame.n = 0;
  frame.alpha = 0;
  frame.scale = 1;
  frame.alpha1 = 0;
  frame.key = '';
  return frame;
}

/**
 * A number's pop: in over 150 ms from 1.5 times its size, out over the last 250 ms.
 * @param {CountdownFrame} frame
 * @param {number} t seconds into the current second, 0 to 1
 * @param {boolean} reduced
 */
function pulse(frame, t, reduced) {
  frame.alpha = reduced ? 1 : clamp01(Math.min(t / 0.15, (1 - t) / 0.25));
  frame.scale = reduced ? 1 : 1.5 - 0.5 * ease(clamp01(t / 0.25));
}

/**
 * @param {CountdownFrame} frame
 * @param {number} sinceGo milliseconds since the start
 * @param {boolean} reduced
 */
function nowFrame(frame, sinceGo, reduced) {
  if (sinceGo < 0 || sinceGo >= NOW_MS) return reset(frame, 'none');
  reset(frame, 'now');
  const t = sinceGo / NOW_MS;
  frame.alpha = reduced ? 1 : clamp01((1 - t) / 0.45);
  frame.scale = reduced ? 1 : 1 + 0.2 * ease(t);
  frame.alpha1 = frame.alpha;
  frame.line1 = STARTING_TEXT;
  frame.big = NOW_TEXT;
  frame.key = 'now';
  return frame;
}

/**
 * @param {CountdownPhase | null | undefined} phase
 * @param {number} now
 * @param {boolean} reduced the page prefers reduced motion
 * @param {CountdownFrame} [into] a frame to fill in place of a new one
 * @returns {CountdownFrame}
 */
export function countdownFrame(phase, now, reduced, into = blankCountdownFrame()) {
  if (!phase) return reset(into, 'none');
  if (phase.phase === 1 || phase.phase === 2) {
    const left = phase.goAt - now;
    const span = phase.countS * 1000;
    if (left > span) {
      reset(into, 'waiting');
      const elapsed = Math.max(0, now - phase.at);
      const dots = reduced ? 3 : 1 + (Math.floor(elapsed / 400) % 3);
      into.line1 = WAITING_LINES[dots - 1];
      into.alpha = reduced ? 1 : (0.85 + 0.15 * Math.cos((elapsed / 1600) * 2 * Math.PI)) * clamp01(elapsed / 300);
      into.alpha1 = into.alpha;
      return into;
    }
    if (left > 0) {
      reset(into, 'count');
      const n = Math.max(1, Math.ceil(left / 1000));
      pulse(into, (n * 1000 - left) / 1000, reduced);
      const texts = textsOf('count', n);
      into.n = n;
      into.line1 = STARTING_TEXT;
      into.alpha1 = 1;
      into.big = texts.big;
      into.key = texts.key;
      return into;
    }
    return nowFrame(into, now - phase.goAt, reduced);
  }
  if (phase.phase === 3) return nowFrame(into, now - phase.goAt, reduced);
  if (phase.phase === 4) {
    const left = phase.at + phase.leftMs - now;
    if (left <= 0) return reset(into, 'none');
    reset(into, 'end');
    const n = Math.max(1, Math.ceil(left / 1000));
    pulse(into, (n * 1000 - left) / 1000, reduced);
    const texts = textsOf('end', n);
    into.n = n;
    into.big = texts.big;
    into.key = texts.key;
    return into;
  }
  return reset(into, 'none');
}

/**
 * The phase as the countdown reads it, from the session's match phase (which keeps the start
 * as `startsAt` and no start of the phase itself). A phase before the start began `leftMs`
 * before its start; an ending phase begins at `startsAt`.
 * @param {{ phase: number, countS?: number, leftMs?: number, at?: number, goAt?: number, startsAt?: number } | null | undefined} record
 * @returns {CountdownPhase | null}
 */
export function countdownPhase(record) {
  if (!record) return null;
  const goAt = record.goAt ?? record.startsAt ?? 0;
  const leftMs = record.leftMs ?? 0;
  const before = record.phase === 1 || record.phase === 2;
  const at = record.at ?? (before ? goAt - leftMs : goAt);
  return { phase: record.phase, countS: record.countS ?? 0, leftMs, at, goAt };
}

/**
 * Text sizes in pixels for a window.
 * @param {number} width
 * @param {number} height
 */
export function countdownSizes(width, height) {
  const t = Math.max(0.35, Math.min(1, height / 720, width / 900));
  return { big: Math.round(160 * t), line1: Math.round(48 * t), end: Math.round(128 * t) };
}

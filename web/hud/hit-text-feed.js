/**
 * The hit text under the crosshair as data: at most two lines of 1200 milliseconds, merged by
 * kind and target, and the words of each line.
 * @typedef {import('./hit-feedback.js').HitTextLine} HitTextLine
 */

export const HIT_TEXT_LINES = 2;
export const HIT_TEXT_MS = 1200;
export const HIT_TEXT_FADE_MS = 300;
const NAME_LIMIT = 16;

export class HitTextFeed {
  /** @type {HitTextLine[]} the oldest first */
  lines = [];

  /**
   * Drops the lines whose time is over.
   * @param {number} now
   */
  prune(now) {
    for (let i = this.lines.length - 1; i >= 0; i--) {
      if (now - this.lines[i].at >= HIT_TEXT_MS) this.lines.splice(i, 1);
    }
  }

  /**
   * @param {HitTextLine} line
   * @param {number} now
   * @returns {HitTextLine} the line that shows it
   */
  push(line, now) {
    this.prune(now);
    const same = this.lines.find((shown) => shown.kind === line.kind && shown.id === line.id);
    const amount = line.amount > 0 ? line.amount : -1;
    if (same) {
      same.count += 1;
      same.amount = same.amount > 0 && amount > 0 ? same.amount + amount : -1;
      same.at = now;
      same.name = line.name;
      same.team = line.team;
      same.ffa = line.ffa;
      same.article = line.article;
      same.resisted = line.resisted;
      this.lines.splice(this.lines.indexOf(same), 1);
      this.lines.push(same);
      return same;
    }
    const added = { ...line, count: 1, amount, at: now };
    this.lines.push(added);
    while (this.lines.length > HIT_TEXT_LINES) this.lines.shift();
    return added;
  }

  clear() {
    this.lines.length = 0;
  }
}

/**
 * @param {HitTextLine} line
 * @param {number} now
 */
export function hitTextOpacity(line, now) {
  const age = now - line.at;
  const fadeFrom = HIT_TEXT_MS - HIT_TEXT_FADE_MS;
  if (age <= fadeFrom) return 1;
  return Math.max(0, 1 - (age - fadeFrom) / HIT_TEXT_FADE_MS);
}

/** @param {string} name cut to 16 characters, "…" in place of the end */
export function cutName(name) {
  const letters = [...name];
  if (letters.length <= NAME_LIMIT) return name;
  return `${letters.slice(0, NAME_LIMIT - 1).join('').trimEnd()}…`;
}

/**
 * A line's words around the name: "You hit " Bob " ×2 for 30".
 * @param {HitTextLine} line
 * @returns {{ before: string, name: string, after: string }}
 */
export function hitTextParts(line) {
  let name = cutName(line.name);
  const suffix = `${line.count > 1 ? ` ×${line.count}` : ''}${line.amount > 0 ? ` for ${line.amount}` : ''}${line.resisted && line.kind !== 'heal' ? ' (resisted)' : ''}`;
  if (line.kind === 'hurt') {
    if (line.article) name = name.charAt(0).toUpperCase() + name.slice(1);
    return { before: '', name, after: ` hit you${suffix}` };
  }
  return { before: line.kind === 'heal' ? 'You healed ' : 'You hit ', name, after: suffix };
}

/** @param {HitTextLine} line */
export function hitTextWords(line) {
  const { before, name, after } = hitTextParts(line);
  return before + name + after;
}

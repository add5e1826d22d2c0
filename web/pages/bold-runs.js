/**
 * The guide's one mark-up: a run between "**" and "**" that holds no asterisk is bold. Every
 * other asterisk stays as it is.
 * @typedef {{ text: string, bold: boolean }} TextRun
 */

const BOLD = /\*\*([^*]+)\*\*/g;

/**
 * @param {string} text
 * @returns {TextRun[]} the text in order, empty runs left out
 */
export function boldRuns(text) {
  /** @type {TextRun[]} */
  const runs = [];
  let at = 0;
  for (const match of text.matchAll(BOLD)) {
    if (match.index > at) runs.push({ text: text.slice(at, match.index), bold: false });
    runs.push({ text: match[1], bold: true });
    at = match.index + match[0].length;
  }
  if (at < text.length) runs.push({ text: text.slice(at), bold: false });
  return runs;
}

/**
 * Cutting texts to a width, with any measure.
 * @typedef {(text: string) => number} Measure
 */

/** The longest prefix that fits. @param {string} text @param {number} width @param {Measure} measure */
export function fitText(text, width, measure) {
  let cut = text;
  while (cut.length > 0 && measure(cut) > width) cut = cut.slice(0, -1);
  return cut;
}

/**
 * The text when it fits; else the longest prefix (trailing blanks removed) with "..." that
 * fits, only "..." when no prefix does, or "" when not even that fits.
 * @param {string} text @param {number} width @param {Measure} measure
 */
export function ellipsizeText(text, width, measure) {
  if (measure(text) <= width) return text;
  for (let length = text.length - 1; length > 0; length--) {
    const candidate = `${text.slice(0, length).trimEnd()}...`;
    if (measure(candidate) <= width) return candidate;
  }
  return measure('...') <= width ? '...' : '';
}

/**
 * Lines of at most the width, split at white space; a word too long for a line is cut.
 * @param {string} text @param {number} width @param {Measure} measure
 */
export function wrapText(text, width, measure) {
  /** @type {string[]} */
  const lines = [];
  for (const paragraph of text.split('\n')) {
    let line = '';
    for (const word of paragraph.split(/\s+/).filter(Boolean)) {
      const joined = line ? `${line} ${word}` : word;
      if (measure(joined) <= width) {
        line = joined;
        continue;
      }
      if (line) lines.push(line);
      let rest = word;
      while (measure(rest) > width) {
        const piece = fitText(rest, width, measure) || rest[0];
        lines.push(piece);
        rest = rest.slice(piece.length);
      }
      line = rest;
    }
    lines.push(line);
  }
  return lines;
}

const FOLDS = new Map([
  ['\u2013', '-'], ['\u2014', '-'], ['\u00b7', '-'],
  ['\u2018', "'"], ['\u2019', "'"],
  ['\u201c', '"'], ['\u201d', '"'],
  ['\u2026', '...'], ['\u00d7', 'x'],
]);

/**
 * A folding rule: the given characters replaced, every other character outside space to "~"
 * left out.
 * @param {Map<string, string>} folds
 * @returns {(text: unknown) => string}
 */
export function foldingWith(folds) {
  return (text) => {
    let out = '';
    for (const character of String(text ?? '')) {
      const folded = folds.get(character);
      if (folded !== undefined) out += folded;
      else if (character >= ' ' && character <= '~') out += character;
    }
    return out;
  };
}

/**
 * A text as the Classic fonts can draw it: dashes, quotes and the ellipsis in plain ASCII,
 * every other character outside space to "~" left out.
 */
export const foldClassicText = foldingWith(FOLDS);

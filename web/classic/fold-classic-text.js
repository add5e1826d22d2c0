const FOLDS = new Map([
  ['\u2013', '-'], ['\u2014', '-'], ['\u00b7', '-'],
  ['\u2018', "'"], ['\u2019', "'"],
  ['\u201c', '"'], ['\u201d', '"'],
  ['\u2026', '...'],
]);

/**
 * A text as the Classic fonts can draw it: dashes, quotes and the ellipsis in plain ASCII,
 * every other character outside space to "~" left out.
 * @param {unknown} text
 */
export function foldClassicText(text) {
  let out = '';
  for (const character of String(text ?? '')) {
    const folded = FOLDS.get(character);
    if (folded !== undefined) out += folded;
    else if (character >= ' ' && character <= '~') out += character;
  }
  return out;
}

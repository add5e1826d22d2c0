// The project's own pixel alphabet: "!" to "~" and DEL (a tick) on a 5 by 7 grid, rows from
// the top as 5-bit numbers with bit 4 leftmost; letters with descenders have two rows more.

const ROWS = {
  '!': '04 04 04 04 04 00 04', '"': '0a 0a 0a 00 00 00 00', '#': '0a 0a 1f 0a 1f 0a 0a',
  $: '04 0f 14 0e 05 1e 04', '%': '18 19 02 04 08 13 03', '&': '0c 12 14 08 15 12 0d',
  "'": '0c 04 08 00 00 00 00', '(': '02 04 08 08 08 04 02', ')': '08 04 02 02 02 04 08',
  '*': '00 04 15 0e 15 04 00', '+': '00 04 04 1f 04 04 00', ',': '00 00 00 00 0c 04 08',
  '-': '00 00 00 1f 00 00 00', '.': '00 00 00 00 00 0c 0c', '/': '00 01 02 04 08 10 00',
  0: '0e 11 13 15 19 11 0e', 1: '04 0c 04 04 04 04 0e', 2: '0e 11 01 02 04 08 1f',
  3: '1f 02 04 02 01 11 0e', 4: '02 06 0a 12 1f 02 02', 5: '1f 10 1e 01 01 11 0e',
  6: '06 08 10 1e 11 11 0e', 7: '1f 01 02 04 08 08 08', 8: '0e 11 11 0e 11 11 0e',
  9: '0e 11 11 0f 01 02 0c', ':': '00 0c 0c 00 0c 0c 00', ';': '00 0c 0c 00 0c 04 08',
  '<': '02 04 08 10 08 04 02', '=': '00 00 1f 00 1f 00 00', '>': '08 04 02 01 02 04 08',
  '?': '0e 11 01 02 04 00 04', '@': '0e 11 01 0d 15 15 0e', A: '0e 11 11 11 1f 11 11',
  B: '1e 11 11 1e 11 11 1e', C: '0e 11 10 10 10 11 0e', D: '1c 12 11 11 11 12 1c',
  E: '1f 10 10 1e 10 10 1f', F: '1f 10 10 1e 10 10 10', G: '0e 11 10 17 11 11 0f',
  H: '11 11 11 1f 11 11 11', I: '0e 04 04 04 04 04 0e', J: '07 02 02 02 02 12 0c',
  K: '11 12 14 18 14 12 11', L: '10 10 10 10 10 10 1f', M: '11 1b 15 15 11 11 11',
  N: '11 11 19 15 13 11 11', O: '0e 11 11 11 11 11 0e', P: '1e 11 11 1e 10 10 10',
  Q: '0e 11 11 11 15 12 0d', R: '1e 11 11 1e 14 12 11', S: '0f 10 10 0e 01 01 1e',
  T: '1f 04 04 04 04 04 04', U: '11 11 11 11 11 11 0e', V: '11 11 11 11 11 0a 04',
  W: '11 11 11 15 15 15 0a', X: '11 11 0a 04 0a 11 11', Y: '11 11 11 0a 04 04 04',
  Z: '1f 01 02 04 08 10 1f', '[': '0e 08 08 08 08 08 0e', '\\': '00 10 08 04 02 01 00',
  ']': '0e 02 02 02 02 02 0e', '^': '04 0a 11 00 00 00 00', _: '00 00 00 00 00 00 1f',
  '`': '08 04 02 00 00 00 00', a: '00 00 0e 01 0f 11 0f', b: '10 10 16 19 11 11 1e',
  c: '00 00 0e 10 10 11 0e', d: '01 01 0d 13 11 11 0f', e: '00 00 0e 11 1f 10 0e',
  f: '06 09 08 1c 08 08 08', g: '00 00 0f 11 11 0f 01 01 0e', h: '10 10 16 19 11 11 11',
  i: '04 00 0c 04 04 04 0e', j: '02 00 06 02 02 02 02 12 0c', k: '10 10 12 14 18 14 12',
  l: '0c 04 04 04 04 04 0e', m: '00 00 1a 15 15 11 11', n: '00 00 16 19 11 11 11',
  o: '00 00 0e 11 11 11 0e', p: '00 00 1e 11 11 1e 10 10 10', q: '00 00 0f 11 11 0f 01 01 01',
  r: '00 00 16 19 10 10 10', s: '00 00 0e 10 0e 01 1e', t: '08 08 1c 08 08 09 06',
  u: '00 00 11 11 11 13 0d', v: '00 00 11 11 11 0a 04', w: '00 00 11 11 15 15 0a',
  x: '00 00 11 0a 04 0a 11', y: '00 00 11 11 11 0f 01 01 0e', z: '00 00 1f 02 04 08 1f',
  '{': '02 04 04 08 04 04 02', '|': '04 04 04 04 04 04 04', '}': '08 04 04 02 04 04 08',
  '~': '00 00 08 15 02 00 00', '\x7f': '00 01 01 02 12 0c 04',
};

export const GLYPH_ROWS = 9;

/**
 * A character's pixels, trimmed to its inked columns, with the gaps inside it bridged by
 * faint pixels so that the columns of every glyph touch (a PCX font finds glyphs by runs of
 * inked columns).
 * @param {string} character
 * @param {{ bold?: boolean }} [options]
 * @returns {{ width: number, ink: Uint8Array } | null} ink per pixel over GLYPH_ROWS rows: 0, 1 ink, 2 faint
 */
export function glyph(character, { bold = false } = {}) {
  const rows = ROWS[character];
  if (!rows) return null;
  const values = rows.split(' ').map((hex) => parseInt(hex, 16));
  const full = 6;
  const cells = new Uint8Array(full * GLYPH_ROWS);
  values.forEach((value, y) => {
    for (let x = 0; x < 5; x++) {
      if (!(value & (0x10 >> x))) continue;
      cells[y * full + x] = 1;
      if (bold) cells[y * full + x + 1] = 1;
    }
  });
  const used = [...Array(full).keys()].filter((x) => [...Array(GLYPH_ROWS).keys()].some((y) => cells[y * full + x]));
  const from = used[0];
  const width = used.at(-1) - from + 1;
  const ink = new Uint8Array(width * GLYPH_ROWS);
  for (let y = 0; y < GLYPH_ROWS; y++) for (let x = 0; x < width; x++) ink[y * width + x] = cells[y * full + from + x];
  for (let x = 0; x < width; x++) {
    if ([...Array(GLYPH_ROWS).keys()].some((y) => ink[y * width + x])) continue;
    ink[x] = 2;
  }
  return { width, ink };
}

/** Every character a PCX font holds, in its order. @param {boolean} numeric */
export function fontCharacters(numeric) {
  if (numeric) return [...'0123456789'];
  return Array.from({ length: 95 }, (_, i) => String.fromCharCode(33 + i));
}

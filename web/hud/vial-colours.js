/**
 * The old-school vial colours: reddish health pixels turned green, grey ley pixels magenta.
 * Works on RGBA bytes in place.
 */

/** @returns {[number, number, number]} hue in degrees, saturation and value 0 to 1 */
function toHsv(r, g, b) {
  const max = Math.max(r, g, b);
  const min = Math.min(r, g, b);
  const delta = max - min;
  let hue = 0;
  if (delta > 0) {
    if (max === r) hue = 60 * (((g - b) / delta) % 6);
    else if (max === g) hue = 60 * ((b - r) / delta + 2);
    else hue = 60 * ((r - g) / delta + 4);
  }
  if (hue < 0) hue += 360;
  return [hue, max === 0 ? 0 : delta / max, max / 255];
}

/** @returns {[number, number, number]} */
function fromHsv(hue, saturation, value) {
  const c = value * saturation;
  const h = (((hue % 360) + 360) % 360) / 60;
  const x = c * (1 - Math.abs((h % 2) - 1));
  const m = value - c;
  const [r, g, b] = h < 1 ? [c, x, 0] : h < 2 ? [x, c, 0] : h < 3 ? [0, c, x] : h < 4 ? [0, x, c] : h < 5 ? [x, 0, c] : [c, 0, x];
  return [Math.round((r + m) * 255), Math.round((g + m) * 255), Math.round((b + m) * 255)];
}

/** @param {Uint8ClampedArray | Uint8Array} rgba */
export function greenHealth(rgba) {
  for (let at = 0; at < rgba.length; at += 4) {
    const [hue, saturation, value] = toHsv(rgba[at], rgba[at + 1], rgba[at + 2]);
    if ((hue <= 20 || hue >= 335) && saturation >= 0.04 && value >= 0.12) {
      const [r, g, b] = fromHsv(hue + 105, saturation, value);
      rgba[at] = r;
      rgba[at + 1] = g;
      rgba[at + 2] = b;
    }
  }
  return rgba;
}

/** @param {Uint8ClampedArray | Uint8Array} rgba */
export function magentaLey(rgba) {
  for (let at = 0; at < rgba.length; at += 4) {
    const r = rgba[at];
    const g = rgba[at + 1];
    const b = rgba[at + 2];
    const max = Math.max(r, g, b);
    if (max - Math.min(r, g, b) > 10 || max < 24) continue;
    const value = max / 255;
    const saturation = value > 0.8 ? 0.62 * Math.max(0.15, (1 - value) / 0.2) : 0.62;
    [rgba[at], rgba[at + 1], rgba[at + 2]] = fromHsv(295, saturation, value);
  }
  return rgba;
}

/**
 * The menu's hot areas of a click picture: every 4-connected area of pixels whose index is not
 * 255, in the order a scan from the top left first meets them. The fill keeps its own stack,
 * so a picture that is one large area needs no deep recursion.
 *
 * @typedef {{ x: number, y: number, w: number, h: number, contains: (x: number, y: number) => boolean }} ClickRegion
 */

const EMPTY = 255;

/**
 * @param {{ width: number, height: number, pixels?: ArrayLike<number> | null, indices?: ArrayLike<number> | null }} picture
 * @returns {ClickRegion[]}
 */
export function clickRegions(picture) {
  const { width, height } = picture;
  const pixels = picture.pixels ?? picture.indices;
  if (!pixels || !(width > 0) || !(height > 0) || pixels.length < width * height) return [];
  const label = new Int32Array(width * height).fill(-1);
  /** @type {ClickRegion[]} */
  const regions = [];
  const stack = new Int32Array(width * height);
  for (let start = 0; start < width * height; start++) {
    if (pixels[start] === EMPTY || label[start] !== -1) continue;
    const id = regions.length;
    let left = width;
    let top = height;
    let right = -1;
    let bottom = -1;
    let depth = 0;
    stack[depth++] = start;
    label[start] = id;
    while (depth > 0) {
      const at = stack[--depth];
      const x = at % width;
      const y = (at - x) / width;
      if (x < left) left = x;
      if (x > right) right = x;
      if (y < top) top = y;
      if (y > bottom) bottom = y;
      const push = (next) => {
        if (pixels[next] !== EMPTY && label[next] === -1) {
          label[next] = id;
          stack[depth++] = next;
        }
      };
      if (x > 0) push(at - 1);
      if (x < width - 1) push(at + 1);
      if (y > 0) push(at - width);
      if (y < height - 1) push(at + width);
    }
    regions.push({
      x: left,
      y: top,
      w: right - left + 1,
      h: bottom - top + 1,
      contains: (px, py) => {
        const cx = Math.floor(px);
        const cy = Math.floor(py);
        return cx >= 0 && cy >= 0 && cx < width && cy < height && label[cy * width + cx] === id;
      },
    });
  }
  return regions;
}

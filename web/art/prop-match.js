// Whether a prop pack's image was made from the game's own sprite of that name: the same
// frames, sheet and cell, and the CRC-32 of all its frames (each made at the definition's
// width, indices row by row, concatenated in frame order).
import { crc32 } from '../gamefiles/index.js';
import { joinBytes } from '../wire/join-bytes.js';
import { cimFrame } from './cim.js';

/**
 * @param {import('./prop-pack.js').PropImage} image
 * @param {import('./image-defs.js').ImageDef} def
 * @param {import('./cim.js').Cim} cim
 * @returns {string | undefined} why the game's sprite stays, or nothing when the image fits
 */
export function propMismatch(image, def, cim) {
  if (image.frames !== cim.numFrames || image.sheetCols !== cim.sheetCols || image.sheetRows !== cim.sheetRows) return 'frames or sheet differ';
  if (image.cellW !== def.wpixels || image.cellH !== cim.hpixels) return 'cell size differs';
  const frames = [];
  try {
    for (let f = 0; f < cim.numFrames; f++) frames.push(cimFrame(cim, f, def.wpixels).indices);
  } catch {
    return 'native art differs (another image of that name)';
  }
  return crc32(joinBytes(frames)) === image.nativeCrc ? undefined : 'native art differs (another image of that name)';
}

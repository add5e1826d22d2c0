// High-definition frames for the texture slots of an arena: a slot takes the pack's frames
// only when every one of its native frames has an entry made from exactly that texture.
import { crc32 } from '../gamefiles/index.js';

/**
 * @typedef {import('./texture-frame.js').TextureFrame} TextureFrame
 * @typedef {{ frames: TextureFrame[], native: TextureFrame[], bases: string[] }} Slot
 * @typedef {{ slots: number, textures: number, bytes: number, skipped: string[] }} HdStats
 */

/**
 * The HD frame of a native frame from level `drop` of its entry, with the following levels
 * as its smaller copies (none for a translucent texture or a single level).
 * @param {import('./texture-pack.js').TexturePack} pack
 * @param {import('./texture-pack.js').HdTexture} entry
 * @param {TextureFrame} native
 * @param {number} drop
 */
function hdFrame(pack, entry, native, drop) {
  const make = (/** @type {number} */ n) => {
    const level = /** @type {{ w: number, h: number, indices: Uint8Array }} */ (pack.level(entry, n));
    return { width: level.w, height: level.h, columns: level.indices, colorTable: native.colorTable, heightShift: Math.log2(level.h), name: native.name, translucent: native.translucent, lod: /** @type {TextureFrame[]} */ ([]) };
  };
  const frame = make(drop);
  if (!native.translucent) for (let n = drop + 1; n < entry.levels.length; n++) frame.lod.push(make(n));
  return frame;
}

/** @param {TextureFrame} frame */
const bytesOf = (frame) => frame.columns.length + frame.lod.reduce((sum, level) => sum + level.columns.length, 0);

/**
 * Puts every slot back to its native frames, then gives the HD frames to the slots the pack
 * fits.
 * @param {(Slot | undefined)[]} slots
 * @param {import('./texture-pack.js').TexturePack | null | undefined} pack
 * @param {number} dropLevels levels of the pack left out at the top
 * @returns {HdStats}
 */
export function applyHdTextures(slots, pack, dropLevels) {
  /** @type {HdStats} */
  const stats = { slots: 0, textures: 0, bytes: 0, skipped: [] };
  for (const slot of slots) if (slot) slot.frames = slot.native;
  if (!pack) return stats;
  for (const slot of slots) {
    if (!slot) continue;
    /** @type {TextureFrame[]} */
    const made = [];
    let fault = '';
    for (let i = 0; i < slot.native.length; i++) {
      const native = slot.native[i];
      const file = slot.bases[i].toLowerCase();
      const entry = pack.entry(file, native.colorTable);
      if (!entry) break;
      if (entry.nativeW !== native.width || entry.nativeH !== native.height) fault = 'native size differs';
      else if (entry.colorTable !== native.colorTable) fault = 'colour table differs';
      else if (entry.nativeCrc !== crc32(native.columns)) fault = 'native texels differ (another file of that name)';
      else if (entry.levels.length <= dropLevels) fault = 'too few levels';
      if (fault) {
        stats.skipped.push(`${file}: ${fault}`);
        break;
      }
      made.push(hdFrame(pack, entry, native, dropLevels));
    }
    if (fault || made.length === 0) continue;
    if (made.length < slot.native.length) {
      stats.skipped.push(`${slot.bases.map((base) => base.toLowerCase()).join('+')}: not every frame of the slot is in the pack`);
      continue;
    }
    slot.frames = made;
    stats.slots += 1;
    stats.textures += made.length;
    stats.bytes += made.reduce((sum, frame) => sum + bytesOf(frame), 0);
  }
  return stats;
}

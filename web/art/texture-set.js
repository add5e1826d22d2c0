import { decodePcx, pcxToPalette } from '../gamefiles/index.js';
import { colPalette, readCol } from './color-tables.js';
import { applyHdTextures } from './hd-textures.js';
import { MISSING_TEXTURE, textureFrame } from './texture-frame.js';

/**
 * The arena's textures: every texture of MISC.DAT in use with its PCX frames (missing frames
 * noted and left out), their colour tables, and their animation (in turn, or at random).
 *
 * @typedef {import('./texture-frame.js').TextureFrame} TextureFrame
 * @typedef {import('./color-tables.js').ColTable} ColTable
 * @typedef {{ texture: (name: string) => Promise<Uint8Array | undefined>,
 *   col: (path: string, id: number) => Promise<Uint8Array | undefined> }} TextureFiles
 * @typedef {{ frames: TextureFrame[], native: TextureFrame[], bases: string[], animMs: number,
 *   randomChance: number, random: boolean, frame: number, elapsed: number, colorTable: number }} TextureSlot
 */

const LOCAL_PALETTES = 10000;

export class TextureSet {
  /**
   * @param {import('./color-tables.js').ColorTables} colours
   * @param {TextureFiles} files
   * @param {import('./color-tables.js').Vision} vision
   */
  constructor(colours, files, vision) {
    this.colours = colours;
    this.files = files;
    this.vision = vision;
    /** @type {(TextureSlot | undefined)[]} by MISC.DAT slot */
    this.slots = [];
    /** @type {Map<number, ColTable>} */
    this.tables = new Map();
    /** @type {Map<number, Promise<void>>} */
    this.tableLoads = new Map();
    /** @type {ColTable | undefined} */
    this.defaultTable = undefined;
    /** @type {string[]} frame files that were missing or did not decode */
    this.missing = [];
    /** @type {number | null} */
    this.lastTime = null;
    /** @type {() => number} */
    this.random = Math.random;
  }

  /**
   * @param {import('../arena/misc-dat.js').MiscDat} misc
   * @param {import('./color-tables.js').ColorTables} colours
   * @param {TextureFiles} files
   * @param {import('./color-tables.js').Vision} [vision]
   */
  static async build(misc, colours, files, vision = 'marine') {
    const set = new TextureSet(colours, files, vision);
    const read = await Promise.all(misc.textures.filter((texture) => texture.inUse()).map(async (texture) => {
      const pictures = await Promise.all(texture.usedFrames().map(async (base) => {
        try {
          const bytes = await files.texture(base);
          if (bytes) return { base, image: decodePcx(bytes) };
        } catch {
          // Noted as missing below, like an absent file.
        }
        set.missing.push(`${base}.pcx`);
        return null;
      }));
      return { texture, pictures: pictures.filter((picture) => picture !== null) };
    }));
    const kept = read.filter((entry) => entry.pictures.length > 0);
    await Promise.all([0, ...new Set(kept.map((entry) => entry.texture.colorTable))].map((id) => set.loadTable(id)));
    set.defaultTable = set.tables.get(0) ?? set.tables.values().next().value;
    for (const { texture, pictures } of kept) {
      const table = set.tables.get(texture.colorTable) ?? set.defaultTable;
      const frames = pictures.map(({ base, image }) => {
        const indices = image.rgb && table ? pcxToPalette(image, colPalette(table)) : /** @type {Uint8Array} */ (image.indices ?? new Uint8Array(image.width * image.height));
        return textureFrame(image, indices, { colorTable: texture.colorTable, name: texture.name || base, translucent: texture.translucent });
      });
      const randomChance = Math.max(0, Math.min(100, texture.randomChance));
      set.slots[texture.slot] = {
        frames,
        native: frames,
        bases: pictures.map((picture) => picture.base),
        animMs: texture.animMs,
        randomChance,
        random: randomChance > 0 && frames.length > 1 && texture.animMs > 0,
        frame: 0,
        elapsed: 0,
        colorTable: texture.colorTable,
      };
    }
    return set;
  }

  /**
   * Loads a colour table once at a time; a failed read or parse leaves it absent (and it may be
   * tried again).
   * @param {number} id
   */
  loadTable(id) {
    if (this.tables.has(id)) return Promise.resolve();
    const running = this.tableLoads.get(id);
    if (running) return running;
    const where = this.colours.resolve(id, this.vision);
    if (!where) return Promise.resolve();
    const load = (async () => {
      try {
        const bytes = await this.files.col(where.path, id);
        if (bytes) this.tables.set(id, readCol(bytes));
      } catch {
        // Absent; a later look-up tries again.
      } finally {
        this.tableLoads.delete(id);
      }
    })();
    this.tableLoads.set(id, load);
    return load;
  }

  /**
   * The frame to draw for a texture number at a time (0: none).
   * @param {number} number
   * @param {number} [time]
   */
  get(number, time = 0) {
    if (time > 0) this.updateAnimations(time);
    const slot = this.slots[number <= 0 ? 0 : number - 1];
    if (!slot) return MISSING_TEXTURE;
    if (slot.frames.length === 1 || slot.animMs <= 0 || time === 0) return slot.frames[0];
    if (slot.random) return slot.frames[slot.frame] ?? slot.frames[0];
    return slot.frames[Math.floor(time / slot.animMs) % slot.frames.length];
  }

  /**
   * Advances the textures that change frames at random.
   * @param {number} time
   * @param {() => number} [random] 0 to 1
   */
  updateAnimations(time, random = this.random) {
    if (!Number.isFinite(time) || time === this.lastTime) return;
    const last = this.lastTime;
    this.lastTime = time;
    for (const slot of this.slots) {
      if (!slot?.random) continue;
      if (last === null) continue;
      if (time < last) {
        slot.frame = 0;
        slot.elapsed = 0;
        continue;
      }
      slot.elapsed += time - last;
      if (slot.elapsed < slot.animMs) continue;
      slot.elapsed %= slot.animMs;
      const chance = slot.frame === 0 ? slot.randomChance : 100 - slot.randomChance;
      if (Math.floor(random() * 100) < chance) slot.frame = slot.frame === 0 ? 1 : 0;
    }
  }

  /** A texture's colour table, or the default. @param {number} number */
  colFor(number) {
    const slot = this.slots[number <= 0 ? 0 : number - 1];
    return (slot && this.tables.get(slot.colorTable)) ?? this.defaultTable;
  }

  /** A table by number, or the default while it loads. @param {number} id */
  colById(id) {
    const table = this.tables.get(id);
    if (table) return table;
    this.loadTable(id);
    return this.defaultTable;
  }

  /**
   * Gives the slots an HD texture pack fits its frames (level `dropLevels` as the full
   * texture); every slot first goes back to its native frames, and without a pack stays so.
   * @param {import('./texture-pack.js').TexturePack | null | undefined} pack
   * @param {{ dropLevels?: number }} [options]
   */
  setHd(pack, { dropLevels = 0 } = {}) {
    return applyHdTextures(this.slots, pack, dropLevels);
  }

  /** @param {number} id @param {ColTable} table */
  registerLocalPalette(id, table) {
    if (id < LOCAL_PALETTES) throw new Error('Local palette overlaps native tables');
    this.tables.set(id, table);
  }
}

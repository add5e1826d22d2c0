import { iniInt, iniInts, numberedSections, parseIni } from '../gamefiles/index.js';

/**
 * Image.dat: the sprites' definitions ([imagedefs] numimages, then one section "image" and
 * digits per image, in any case), and the choice of view and frame for a viewing angle
 * (4096 units a turn) and an animation step.
 *
 * @typedef {object} ImageDef
 * @property {number} index
 * @property {string} name
 * @property {string} base the name without its extension
 * @property {number} wbits world width
 * @property {number} hbits world height
 * @property {number} wpixels
 * @property {number} hpixels
 * @property {number} numviews
 * @property {number} system
 * @property {number} colorTable
 * @property {number[]} imageseq
 * @property {number} numinseq
 * @property {number[]} deathseq
 * @property {number} mirror
 * @property {number} mirrorAnimations
 * @property {number} strideLength
 * @property {number[]} viewimage 12 views, one per direction sector
 */

const TURN = 4096;

/** @param {string} name */
function baseOf(name) {
  const dot = name.lastIndexOf('.');
  return dot < 0 ? name : name.slice(0, dot);
}

/**
 * A definition with every field, from a partial record (Image.dat's or derived data's).
 * @param {Partial<ImageDef> & { index: number }} def
 * @returns {ImageDef}
 */
export function imageDef(def) {
  const name = String(def.name ?? '');
  const numbers = (list) => (Array.isArray(list) ? list.map(Number).filter(Number.isFinite) : []);
  const viewimage = numbers(def.viewimage).slice(0, 12);
  while (viewimage.length < 12) viewimage.push(0);
  const number = (value, fallback) => (Number.isFinite(Number(value)) && value !== null && value !== '' ? Number(value) : fallback);
  return {
    index: def.index,
    name,
    base: baseOf(name),
    wbits: number(def.wbits, 0),
    hbits: number(def.hbits, 0),
    wpixels: number(def.wpixels, 0),
    hpixels: number(def.hpixels, 0),
    numviews: number(def.numviews, 1),
    system: number(def.system, 0),
    colorTable: number(def.colorTable, 0),
    imageseq: numbers(def.imageseq),
    numinseq: number(def.numinseq, 0),
    deathseq: numbers(def.deathseq),
    mirror: number(def.mirror, 0),
    mirrorAnimations: number(def.mirrorAnimations, 1),
    strideLength: number(def.strideLength, 0),
    viewimage,
  };
}

export class ImageDefs {
  /** @param {number} declared @param {ImageDef[]} defs */
  constructor(declared, defs) {
    this.declared = declared;
    /** @type {Map<number, ImageDef>} */
    this.numbers = new Map(defs.map((def) => [def.index, def]));
    /** @type {Map<string, ImageDef>} */
    this.names = new Map();
    for (const def of defs) if (!this.names.has(def.base.toLowerCase())) this.names.set(def.base.toLowerCase(), def);
  }

  /** @param {string} text */
  static parse(text) {
    const ini = parseIni(text);
    const defs = numberedSections(ini, 'image', true).map(({ index, section }) => imageDef({
      index,
      name: section.name ?? '',
      wbits: iniInt(section, 'wbits', 0),
      hbits: iniInt(section, 'hbits', 0),
      wpixels: iniInt(section, 'wpixels', 0),
      hpixels: iniInt(section, 'hpixels', 0),
      numviews: iniInt(section, 'numviews', 1),
      system: iniInt(section, 'system', 0),
      colorTable: iniInt(section, 'color_table', 0),
      imageseq: iniInts(section, 'imageseq'),
      numinseq: iniInt(section, 'numinseq', 0),
      deathseq: iniInts(section, 'deathseq'),
      mirror: iniInt(section, 'mirror', 0),
      mirrorAnimations: iniInt(section, 'mirror_animations', 1),
      strideLength: iniInt(section, 'stride_length', 0),
      viewimage: iniInts(section, 'viewimage'),
    }));
    return new ImageDefs(iniInt(ini.sections.get('imagedefs'), 'numimages', 0), defs);
  }

  /**
   * The same from derived data: definitions with their `index`.
   * @param {number} declared
   * @param {(Partial<ImageDef> & { index: number })[]} defs
   */
  static fromDefs(declared, defs) {
    return new ImageDefs(declared, defs.filter((def) => Number.isInteger(def?.index)).map(imageDef));
  }

  /** @param {number} number */
  byNumber(number) {
    return this.numbers.get(number);
  }

  /** @param {string} name with or without its extension, any case */
  byName(name) {
    return this.names.get(baseOf(name).toLowerCase());
  }

  all() {
    return [...this.numbers.values()];
  }
}

/** @param {number} angle */
function positive(angle) {
  return ((Math.trunc(angle) % TURN) + TURN) % TURN;
}

/** The twelfth of a turn an angle lies in. @param {number} angle */
export function sectorFor(angle) {
  return Math.floor(((positive(angle) + 171) * 12) / TURN) % 12;
}

/**
 * @param {ImageDef} def
 * @param {number} sector
 * @returns {{ view: number, mirrored: boolean }}
 */
export function viewForSector12(def, sector) {
  const v = def.viewimage[((sector % 12) + 12) % 12] ?? 0;
  const n = Math.max(1, def.numviews);
  if (v < n) return { view: v, mirrored: false };
  if (!def.mirror) return { view: n - 1, mirrored: false };
  return { view: Math.max(0, 2 * (n - 1) - v), mirrored: true };
}

/**
 * @param {ImageDef} def
 * @param {number} angle
 * @returns {{ view: number, mirrored: boolean }}
 */
export function viewAt(def, angle) {
  const sector = Math.floor(positive(angle + 256) / 512) & 7;
  if (def.numviews === 8) return { view: Math.min(7, def.viewimage[sector]), mirrored: false };
  if (def.numviews === 5) {
    if (sector <= 4) return { view: Math.min(4, def.viewimage[sector]), mirrored: false };
    return { view: Math.min(4, def.viewimage[8 - sector]), mirrored: true };
  }
  return viewForSector12(def, sectorFor(angle));
}

/**
 * The frame of the CIM to show for an angle and a step.
 * @param {ImageDef} def
 * @param {number} angle
 * @param {number} step
 * @param {boolean} dying
 * @param {{ cols: number, rows: number }} sheet
 */
export function frameAt(def, angle, step, dying, sheet) {
  const { view, mirrored } = def.numviews > 1 ? viewAt(def, angle) : { view: 0, mirrored: false };
  const sequence = dying && def.deathseq.length ? def.deathseq : def.imageseq.length ? def.imageseq : [0];
  const n = !dying && def.numinseq > 0 ? Math.min(def.numinseq, sequence.length) : sequence.length;
  let position = dying ? Math.max(0, Math.min(n - 1, Math.trunc(step))) : ((Math.trunc(step) % n) + n) % n;
  if (!dying && mirrored && def.mirrorAnimations) position = n - 1 - position;
  const f = Math.max(0, sequence[position]);
  if (def.numviews <= 1 || dying) return { frame: f, view, mirrored };
  const cols = Math.max(1, sheet.cols);
  const rows = Math.max(1, sheet.rows);
  return { frame: Math.min(view, rows - 1) * cols + Math.min(f, cols - 1), view, mirrored };
}

/** @param {ImageDef} def */
export function cimPath(def) {
  return `IMAGES/${def.base.toUpperCase()}.CIM`;
}

import { crc32, decodePcx, derivedGameData, isPassingFailure, pcxToRgba } from '../../gamefiles/index.js';
import { memoDraw } from '../recorder/recorder-registry.js';
import { classicCuts } from '../stage/classic-cuts.js';
import { BoundedCache } from './bounded-cache.js';
import { rgbaCanvas, stableCanvas } from './canvas-tools.js';
import { announceFontsReady, classicFontStyle, onClassicFontStyle } from './font-style.js';
import { ReadableFaces } from './readable-faces.js';
import { MissingFont, loadRetailFont } from './retail-fonts.js';
import { SmoothFonts } from './smooth-fonts.js';
import { ellipsizeText, fitText, wrapText } from './text-fit.js';
import { readThemeColours } from './theme-colours.js';

/**
 * What every Classic painter draws with, one per game-file store: the retail textures and
 * fonts, the screen description, and text in the three font styles. With the HD art on,
 * texture draws try the HD picture first.
 *
 * @typedef {import('./retail-fonts.js').Ink} Ink
 * @typedef {import('./retail-fonts.js').PcxFont | import('./retail-fonts.js').BitmapFont | MissingFont} RetailFont
 * @typedef {{ picture: import('../../gamefiles/pcx.js').PcxImage, canvas: HTMLCanvasElement, crc: number, width: number, height: number }} Texture
 * @typedef {{ text: string, ink?: Ink, plate?: string }} TextRun
 */

export const TEXTURES = {
  logo: 'Textures/Arcanum.pcx', study: 'Textures/Study.pcx', click: 'Textures/Click.pcx', play: 'Textures/Playback.pcx',
  chat: 'Textures/Chatback.pcx', charman: 'Textures/Charman.pcx', blank: 'Textures/Blank.pcx', dialog: 'Textures/Dialog.pcx',
  chatBtns: 'Textures/Chatbtns.pcx', chatTabs: 'Textures/Chattabs.pcx', chatTeams: 'Textures/Chattms.pcx', arrows: 'Textures/Arrwbtns.pcx',
  charBtns: 'Textures/Charbtns.pcx', charBtns2: 'Textures/Charbtn2.pcx', charTabs: 'Textures/Chartabs.pcx', classes: 'Textures/Profbtns.pcx',
  portraits: 'Textures/Charport.pcx', playTabs: 'Textures/Playtabs.pcx', playBtns: 'Textures/Playbtns.pcx', jewels: 'Textures/Jewels.pcx',
  teamSymbols: 'Textures/Teamsymb.pcx', shrineBars: 'Textures/Shrine.pcx', hbar: 'Textures/Hbar.pcx', fbar: 'Textures/Fbar.pcx',
  pbar: 'Textures/Pbar.pcx', lbar: 'Textures/Lbar.pcx', quit0: 'Textures/Qmage0.pcx', quit1: 'Textures/Qmage1.pcx',
  delete0: 'Textures/Delete0.pcx', delete1: 'Textures/Delete1.pcx', statueL: 'Statues/Large.pcx', statueM: 'Statues/Medium.pcx', statueS: 'Statues/Small.pcx',
};

export const FONT = { list: 0, small: 3, tiny: 5, title: 6, body: 7, outline: 8, chat: 9 };
export const INK = { normal: 0, red: 1, blue: 2, green: 3, grey: 4, white: 5 };
const RECOLOURS = 32;
const OUTLINE = [[-1, 0], [1, 0], [0, -1], [0, 1], [-1, -1], [1, -1], [-1, 1], [1, 1]];

/** @type {WeakMap<object, Promise<ClassicKit>>} */
const kits = new WeakMap();

export class ClassicKit {
  /**
   * The store's kit: reads the screen description, loads every listed font and prepares the
   * current style.
   * @param {import('../../gamefiles/index.js').GameFileStore} store
   * @param {{ art?: import('../art/classic-art.js').ClassicArt | null, smooth?: SmoothFonts }} [options]
   * @returns {Promise<ClassicKit>}
   */
  static load(store, options = {}) {
    let kit = kits.get(store);
    if (!kit) {
      kit = (async () => {
        const made = new ClassicKit(store, options);
        await made.loadFonts();
        await made.prepareStyle();
        return made;
      })();
      kits.set(store, kit);
      kit.catch(() => kits.delete(store));
    }
    return kit;
  }

  /**
   * @param {import('../../gamefiles/index.js').GameFileStore} store
   * @param {{ art?: import('../art/classic-art.js').ClassicArt | null, smooth?: SmoothFonts }} [options]
   */
  constructor(store, { art = null, smooth = new SmoothFonts() } = {}) {
    this.store = store;
    this.art = art;
    this.smooth = smooth;
    this.readable = new ReadableFaces();
    /** @type {Map<string, Promise<Texture | null>>} */
    this.loads = new Map();
    /** @type {Map<string, Texture>} */
    this.textures = new Map();
    /** @type {Map<number, RetailFont>} */
    this.fonts = new Map();
    /** @type {{ left: number, top: number, right: number, bottom: number } | null} */
    this.viewport = null;
    this.style = classicFontStyle();
    /** @type {BoundedCache<HTMLCanvasElement>} */
    this.recoloured = new BoundedCache(RECOLOURS);
    this.colours = readThemeColours(art?.enabled() ?? false);
    /** @type {Set<() => void>} */
    this.listeners = new Set();
    this.stopStyle = onClassicFontStyle((style) => {
      this.style = style;
      this.prepareStyle();
      this.#changed();
    });
  }

  /** Told when a texture arrived or the fonts changed. @param {() => void} listener */
  onChange(listener) {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  #changed() {
    for (const listener of [...this.listeners]) listener();
  }

  async loadFonts() {
    const description = await derivedGameData('classic', this.store);
    const viewport = description?.viewport;
    if (viewport && viewport.right > viewport.left && viewport.bottom > viewport.top) this.viewport = viewport;
    const definitions = (description?.fonts ?? []).filter((font) => Number.isInteger(font?.index) && typeof font.file === 'string');
    const read = (path) => this.store.read(path);
    const loaded = await Promise.all(definitions.map((definition) => loadRetailFont(definition, read)));
    for (const font of loaded) this.fonts.set(font.definition.index, font);
  }

  /** Loads what the current style needs, the first time it is needed. */
  async prepareStyle() {
    const style = this.style;
    if (style === 'smooth' && !this.smooth.ready) {
      await this.smooth.load();
      this.recorderFontsChanged();
    } else if (style === 'readable' && !this.readable.ready) {
      await this.readable.load();
      this.recorderFontsChanged();
    }
  }

  recorderFontsChanged() {
    announceFontsReady();
    this.#changed();
  }

  /** The theme's colours again, as after the HD art or the theme changed. */
  refreshColours() {
    this.colours = readThemeColours(this.art?.enabled() ?? false);
  }

  /** @param {number} index */
  font(index) {
    return this.fonts.get(index) ?? this.#missing(index);
  }

  /** @param {number} index */
  #missing(index) {
    const font = new MissingFont({ index, pcxFont: false });
    this.fonts.set(index, font);
    return font;
  }

  // --- textures ---------------------------------------------------------------------------

  /**
   * Fetches and decodes a texture once; a failure for the connection or the sign-in is
   * forgotten so that a later request tries again.
   * @param {string} path
   * @returns {Promise<Texture | null>}
   */
  texture(path) {
    const key = path.toLowerCase();
    let load = this.loads.get(key);
    if (!load) {
      load = this.#decode(path).then((texture) => {
        if (texture) {
          this.textures.set(key, texture);
          this.#changed();
        }
        return texture;
      }, (error) => {
        if (isPassingFailure(error)) this.loads.delete(key);
        throw error;
      });
      load.catch(() => {});
      this.loads.set(key, load);
    }
    return load;
  }

  /** @param {string} path @returns {Promise<Texture | null>} */
  async #decode(path) {
    const bytes = await this.store.read(path);
    if (!bytes) return null;
    try {
      const picture = decodePcx(bytes);
      const canvas = rgbaCanvas(pcxToRgba(picture), picture.width, picture.height);
      return { picture, canvas, crc: picture.indices ? crc32(picture.indices) : 0, width: picture.width, height: picture.height };
    } catch {
      return null;
    }
  }

  /** @param {string[]} paths */
  async preload(paths) {
    await Promise.all(paths.map((path) => this.texture(path).catch(() => null)));
    await this.art?.prepare(paths);
  }

  /** @param {string[]} paths */
  async require(paths) {
    const loaded = await Promise.all(paths.map((path) => this.texture(path)));
    const missing = paths.filter((_, i) => !loaded[i]);
    if (missing.length) throw new Error(`missing game file: ${missing[0]}`);
    await this.art?.prepare(paths);
  }

  /** The texture when it is loaded; starts the load otherwise. @param {string} path */
  loaded(path) {
    const texture = this.textures.get(path.toLowerCase());
    if (!texture) this.texture(path).catch(() => {});
    return texture ?? null;
  }

  /**
   * A piece of a texture at a size: the HD picture when it fits, else the retail pixels.
   * @param {CanvasRenderingContext2D} ctx @param {string} path
   * @param {number} sx @param {number} sy @param {number} sw @param {number} sh
   * @param {number} dx @param {number} dy @param {number} dw @param {number} dh
   * @param {boolean} [mirrorX] @param {boolean} [mirrorY]
   */
  #piece(ctx, path, sx, sy, sw, sh, dx, dy, dw, dh, mirrorX = false, mirrorY = false) {
    const texture = this.loaded(path);
    if (!texture || sw <= 0 || sh <= 0) return;
    if (mirrorY) {
      ctx.save();
      ctx.translate(0, dy + dh);
      ctx.scale(1, -1);
      this.#piece(ctx, path, sx, sy, sw, sh, dx, 0, dw, dh, mirrorX);
      ctx.restore();
      return;
    }
    if (this.art?.drawTexture(ctx, path, texture.width, texture.height, [sx, sy, sw, sh], [dx, dy, dw, dh], texture.crc, mirrorX)) return;
    if (mirrorX) {
      ctx.save();
      ctx.translate(dx + dw, dy);
      ctx.scale(-1, 1);
      ctx.drawImage(texture.canvas, sx, sy, sw, sh, 0, 0, dw, dh);
      ctx.restore();
    } else {
      ctx.drawImage(texture.canvas, sx, sy, sw, sh, dx, dy, dw, dh);
    }
  }

  /** A whole texture. @param {CanvasRenderingContext2D} ctx @param {string} path @param {number} x @param {number} y */
  draw(ctx, path, x, y) {
    const texture = this.loaded(path);
    if (texture) this.#piece(ctx, path, 0, 0, texture.width, texture.height, x, y, texture.width, texture.height);
  }

  /** A piece of a texture, unscaled. */
  blit(ctx, path, sx, sy, sw, sh, x, y) {
    this.#piece(ctx, path, sx, sy, sw, sh, x, y, sw, sh);
  }

  /** One cell of a sheet. */
  cell(ctx, path, column, row, cellW, cellH, x, y) {
    this.#piece(ctx, path, column * cellW, row * cellH, cellW, cellH, x, y, cellW, cellH);
  }

  /**
   * A piece drawn through a per-pixel recolouring, cached per texture, key and HD level: the
   * HD picture's pixels when the art replaces the texture and is decoded, else the retail ones.
   * @param {CanvasRenderingContext2D} ctx @param {string} path
   * @param {number} sx @param {number} sy @param {number} sw @param {number} sh @param {number} x @param {number} y
   * @param {(rgba: Uint8ClampedArray) => void} recolour changes the piece's pixels in place
   * @param {string} key names the recolouring
   */
  blitRecoloured(ctx, path, sx, sy, sw, sh, x, y, recolour, key) {
    const texture = this.loaded(path);
    if (!texture || sw <= 0 || sh <= 0) return;
    const art = this.art;
    const level = art?.enabled() ? art.levelFor(ctx) : 0;
    const hd = level ? art?.textureArt(path, [sx, sy, sw, sh], level, texture) : null;
    const [source, from, scale] = hd ? [hd, [0, 0], level] : [texture.canvas, [sx, sy], 1];
    const copy = this.recoloured.get(`${path.toLowerCase()}|${key}|${sx},${sy},${sw},${sh}|${hd ? level : 'retail'}`, () => {
      const canvas = stableCanvas(sw * scale, sh * scale);
      const c = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d', { willReadFrequently: true }));
      c.drawImage(source, from[0], from[1], sw * scale, sh * scale, 0, 0, sw * scale, sh * scale);
      const image = c.getImageData(0, 0, sw * scale, sh * scale);
      recolour(image.data);
      c.putImageData(image, 0, 0);
      return canvas;
    });
    if (!hd) {
      ctx.drawImage(copy, x, y);
      return;
    }
    ctx.save();
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'low';
    ctx.drawImage(copy, 0, 0, sw * scale, sh * scale, x, y, sw, sh);
    ctx.restore();
  }

  /**
   * A background widened (and optionally heightened) by repeating bands of it.
   * @param {CanvasRenderingContext2D} ctx @param {string} path
   * @param {{ sx?: number, sy?: number, sw?: number, sh?: number, x?: number, y?: number, w: number, h?: number,
   *   band: [number, number], bandY?: [number, number] }} cut source rectangle, target and bands (source coordinates)
   */
  drawCuts(ctx, path, { sx = 0, sy = 0, sw, sh, x = 0, y = 0, w, h, band, bandY }) {
    const texture = this.loaded(path);
    if (!texture) return;
    const width = sw ?? texture.width - sx;
    const height = sh ?? texture.height - sy;
    const targetH = h ?? height;
    const across = classicCuts(sx, band[0], band[1], sx + width, w);
    const down = bandY ? classicCuts(sy, bandY[0], bandY[1], sy + height, targetH) : [{ src: sy, len: height, dst: 0, mirror: false }];
    this.#piece(ctx, path, sx, sy, width, height, x, y, w, targetH);
    for (const row of down) {
      for (const column of across) {
        this.#piece(ctx, path, column.src, row.src, column.len, row.len, x + column.dst, y + row.dst, column.len, row.len, column.mirror, row.mirror);
      }
    }
  }

  // --- text -------------------------------------------------------------------------------

  /** @param {string} text @param {number} font */
  measure(text, font) {
    return this.font(font).measure(text);
  }

  /** @param {number} font */
  lineHeight(font) {
    return this.font(font).rowHeight;
  }

  /** @param {number} font */
  chatStep(font) {
    const rows = this.font(font).inkRows;
    return Math.max(1, Math.ceil(rows.bottom - rows.top)) + 1;
  }

  /** @param {string} text @param {number} width @param {number} font */
  fit(text, width, font) {
    return fitText(text, width, (t) => this.measure(t, font));
  }

  /** @param {string} text @param {number} width @param {number} font */
  ellipsize(text, width, font) {
    return ellipsizeText(text, width, (t) => this.measure(t, font));
  }

  /** @param {string} text @param {number} width @param {number} font */
  wrap(text, width, font) {
    return wrapText(text, width, (t) => this.measure(t, font));
  }

  /**
   * A text with its line's top at y, in the current font style.
   * @param {CanvasRenderingContext2D} ctx @param {string} text @param {number} font @param {Ink} ink
   * @param {number} x @param {number} y @param {number} [align] for the readable face: 0, 0.5 or 1
   */
  text(ctx, text, font, ink, x, y, align = 0) {
    if (!text) return;
    const retail = this.font(font);
    const style = this.style;
    memoDraw(ctx, `t|${style}|${font}|${ink}|${x}|${y}|${align}|${text}`, () => {
      if (style === 'readable' && this.readable.ready && retail.kind !== 'missing') {
        this.readable.draw(ctx, /** @type {any} */ (retail), text, retail.inkColour(ink), x, y, align);
        return;
      }
      const face = style === 'smooth' && this.smooth.ready && retail.kind === 'pcx' ? this.smooth.faceFor(/** @type {any} */ (retail)) : null;
      if (face) this.smooth.draw(ctx, face, /** @type {any} */ (retail), text, retail.inkColour(ink), x, y);
      else retail.draw(ctx, text, ink, x, y);
    });
  }

  /** Centred on x. */
  textCentred(ctx, text, font, ink, x, y) {
    this.text(ctx, text, font, ink, x - Math.floor(this.measure(text, font) / 2), y, 0.5);
  }

  /** Ending at x. */
  textRight(ctx, text, font, ink, x, y) {
    this.text(ctx, text, font, ink, x - this.measure(text, font), y, 1);
  }

  /**
   * Runs on one line, each with its ink and an optional plate behind it; plates first.
   * @param {CanvasRenderingContext2D} ctx @param {TextRun[]} runs @param {number} font @param {number} x @param {number} y
   */
  textRuns(ctx, runs, font, x, y) {
    const placed = [];
    let pen = x;
    for (const run of runs) {
      const pad = run.plate ? 2 : 0;
      const w = this.measure(run.text, font);
      placed.push({ run, at: pen + pad, w });
      pen += pad + w + pad;
    }
    for (const { run, at, w } of placed) if (run.plate) this.plate(ctx, at - 1, y, w + 2, font, run.plate);
    for (const { run, at } of placed) this.text(ctx, run.text, font, run.ink ?? INK.normal, at, y);
    return pen - x;
  }

  /**
   * A filled box behind a text: its width, the font's ink rows high.
   * @param {CanvasRenderingContext2D} ctx @param {number} x @param {number} y @param {number} w @param {number} font @param {string} colour
   */
  plate(ctx, x, y, w, font, colour) {
    const rows = this.font(font).inkRows;
    ctx.save();
    ctx.fillStyle = colour;
    ctx.fillRect(x, y + rows.top - 1, w, rows.bottom - rows.top + 2);
    ctx.restore();
  }

  /**
   * A text in the outline font: black at the eight neighbouring places, then its colour.
   * @param {CanvasRenderingContext2D} ctx @param {string} text @param {number} x @param {number} y @param {Ink} colour
   */
  outlined(ctx, text, x, y, colour) {
    memoDraw(ctx, `o|${this.style}|${x}|${y}|${colour}|${text}`, () => {
      for (const [dx, dy] of OUTLINE) this.text(ctx, text, FONT.outline, '#000000', x + dx, y + dy);
      this.text(ctx, text, FONT.outline, colour, x, y);
    });
  }

  dispose() {
    this.stopStyle();
    this.listeners.clear();
  }
}

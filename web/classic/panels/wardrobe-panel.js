import { SkinSwatches, skinArtKey, swatchWidth } from '../../art/skin-swatch.js';
import { lookOf, mayWear, wardrobeFailure, wardrobeStatus, wardrobeTag } from '../../menus/rules/index.js';
import { drawOwnControl } from '../art/own-control-drawing.js';
import { FONT, INK, TEXTURES } from '../kit/classic-kit.js';
import { rgbaCanvas } from '../kit/canvas-tools.js';
import { ClassicPaint } from '../screens/classic-paint.js';
import { padNavigation } from '../../shell/controller-mode-watch.js';
import { LookPreviews, lookArtKey } from './look-previews.js';
import { PanelPad } from './panel-pad.js';
import { GRID, detailLine, gridCaption, gridTop, movedSelection, wardrobeRows } from './wardrobe-grid.js';

/**
 * The looks ("Appearance of" the character) and spell skins of one character as full-screen
 * panels on the blank picture: a grid, the selected one large, and wearing (or equipping)
 * through the server, one request at a time.
 *
 * @typedef {import('../../menus/rules/wardrobe.js').WardrobeKind} WardrobeKind
 * @typedef {{ client: any, slot: number, character: any, store?: { read: (path: string) => Promise<Uint8Array | undefined> },
 *   bodyArt?: import('../rich-body-frames.js').BodyArtSource | null, skinArt?: import('../../art/skin-art.js').SkinArt | null,
 *   now?: () => number }} WardrobeParts
 *   `store` the game's files, for the looks' walking bodies; `bodyArt` the looks' own art for them; `skinArt` the
 *   spell skins' art for their swatches; `now` the clock of the animations
 */

const AREA = { x: 36, y: 56, w: 392, h: 360 };
/** How often an open panel repaints (the looks walk) and reads the gamepad. */
const REPAINT_MS = { look: 120, skin: 60 };
const LARGE_LOOK = { x: 444, y: 56, w: 160, h: 200 };
const LARGE_SWATCH = { x: 436, y: 72, w: 168, h: 80 };
const TEXTS = {
  look: { title: 'Appearance of ', region: 'look-', modal: 'looks-modal', action: 'Wear (Enter)', footer: 'Keys: arrows choose, Enter wear, Esc close', key: 'a' },
  skin: { title: 'Spell skin of ', region: 'skin-', modal: 'skins-modal', action: 'Equip (Enter)', footer: 'Keys: arrows choose, Enter equip, Esc close', key: 'k' },
};
/** The swatches' sizes: in a cell, and of the selected skin. */
const SWATCH = { cell: 48, large: 80 };
const OWN_ART = "(the spells' own art)";
const SKIN_LINES = ['Replaces your darts, arrows,', 'balls and bolts - and their', 'impacts - for everyone.', 'See-through spells keep', 'their colour.'];

class ClassicWardrobePanel {
  /**
   * @param {WardrobeKind} kind @param {import('../kit/classic-kit.js').ClassicKit} kit
   * @param {import('../stage/classic-stage.js').ClassicStage} stage @param {WardrobeParts} parts
   */
  constructor(kind, kit, stage, { client, slot, character, store, bodyArt = null, skinArt = null, now = () => performance.now() }) {
    this.kind = kind;
    this.now = now;
    /** @type {SkinSwatches | null} */
    this.swatches = kind === 'skin' ? new SkinSwatches(skinArt, { canvasOf: rgbaCanvas }) : null;
    /** @type {LookPreviews | null} */
    this.previews = kind === 'look' && store ? new LookPreviews(store, { onArt: () => stage.invalidate(), art: bodyArt }) : null;
    /** @type {ReturnType<typeof setTimeout> | null} */
    this.timer = null;
    this.kit = kit;
    this.stage = stage;
    this.client = client;
    this.slot = slot;
    this.character = character;
    this.open = false;
    /** @type {any} */
    this.answer = null;
    this.selectedId = '';
    this.top = 0;
    this.pending = false;
    this.status = '';
    this.isError = false;
    this.pad = new PanelPad();
    /** gives the page's controller navigation back the controller @type {(() => void) | null} */
    this.givePadBack = null;
  }

  show() {
    this.open = true;
    this.status = 'Loading...';
    this.isError = false;
    this.#ask(undefined);
    this.givePadBack ??= padNavigation.arenaPanels(() => null);
    this.#repaintLater();
    this.stage.invalidate();
  }

  close() {
    this.open = false;
    this.#stopTimer();
    this.stage.invalidate();
  }

  dispose() {
    this.open = false;
    this.#stopTimer();
    this.previews?.dispose();
  }

  /** The panel's one timer while it is open: the gamepad's keys, then a repaint. */
  #repaintLater() {
    if (this.timer !== null) return;
    this.timer = setTimeout(() => {
      this.timer = null;
      if (!this.open) return;
      for (const key of this.pad.keys(true)) {
        if (this.open) this.key(/** @type {KeyboardEvent} */ (/** @type {unknown} */ ({ key })));
      }
      if (!this.open) return;
      this.stage.invalidate();
      this.#repaintLater();
    }, REPAINT_MS[this.kind]);
  }

  /** Stops the timer and gives the controller back to the page. */
  #stopTimer() {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    this.pad.keys(false);
    this.givePadBack?.();
    this.givePadBack = null;
  }

  rows() {
    return wardrobeRows(this.answer, this.kind);
  }

  selectedIndex() {
    const rows = this.rows();
    const at = rows.findIndex((row) => row.id === this.selectedId);
    if (at >= 0) return at;
    const worn = rows.findIndex((row) => (row.flags & 2) !== 0);
    return Math.max(0, worn);
  }

  /** @param {string | undefined} id */
  async #ask(id) {
    this.pending = true;
    try {
      const sent = id === 'none' ? '' : id;
      const answer = await (this.kind === 'look' ? this.client.appearances(this.slot, sent) : this.client.spellSkins(this.slot, sent));
      this.answer = answer;
      if (!this.rows().some((row) => row.id === this.selectedId)) this.selectedId = this.rows()[this.selectedIndex()]?.id ?? '';
      this.status = id === undefined ? wardrobeStatus(answer, this.kind, this.character.name) : (answer?.note || 'Saved.');
      this.isError = false;
    } catch (error) {
      this.status = wardrobeFailure(error, this.kind);
      this.isError = true;
    } finally {
      this.pending = false;
      this.stage.invalidate();
    }
  }

  mayWearSelected() {
    const row = this.rows()[this.selectedIndex()];
    return Boolean(row && this.answer && mayWear(row) && (this.answer.flags & 2) === 0 && !this.pending);
  }

  wear() {
    if (!this.mayWearSelected()) return;
    const row = this.rows()[this.selectedIndex()];
    this.status = 'Saving...';
    this.isError = false;
    this.#ask(row.id);
  }

  /** @param {KeyboardEvent} event @returns {boolean} */
  key(event) {
    if (!this.open) return false;
    const { columns } = GRID[this.kind];
    if (event.key === 'Escape' || event.key.toLowerCase() === TEXTS[this.kind].key) this.close();
    else if (event.key === 'Enter') this.wear();
    else {
      const moved = movedSelection(this.selectedIndex(), event.key, columns, this.rows().length);
      if (moved !== null) this.selectedId = this.rows()[moved]?.id ?? this.selectedId;
    }
    this.stage.invalidate();
    return true;
  }

  /** @param {number} dy */
  wheel(dy) {
    if (!this.open) return false;
    const { columns } = GRID[this.kind];
    const moved = movedSelection(this.selectedIndex(), dy > 0 ? 'ArrowDown' : 'ArrowUp', columns, this.rows().length);
    if (moved !== null) this.selectedId = this.rows()[moved]?.id ?? this.selectedId;
    this.stage.invalidate();
    return true;
  }

  /** @param {CanvasRenderingContext2D} ctx */
  draw(ctx) {
    if (!this.open) return;
    const { kit, stage, kind } = this;
    const texts = TEXTS[kind];
    const paint = new ClassicPaint(kit, stage, ctx);
    paint.modal(texts.modal);
    kit.draw(ctx, TEXTURES.blank, 0, 0);
    paint.centred(`${texts.title}${this.character.name}`, FONT.title, INK.normal, 320, 20);
    const rows = this.rows();
    const grid = GRID[kind];
    const selected = this.selectedIndex();
    this.top = gridTop(this.top, selected, grid.columns, grid.rows);
    const first = this.top * grid.columns;
    rows.slice(first, first + grid.columns * grid.rows).forEach((row, i) => {
      const index = first + i;
      const x = AREA.x + (i % grid.columns) * grid.cell.w;
      const y = AREA.y + Math.floor(i / grid.columns) * grid.cell.h;
      this.#cell(paint, row, x, y, index === selected);
    });
    const hiddenAbove = this.top > 0;
    const hiddenBelow = first + grid.columns * grid.rows < rows.length;
    const more = hiddenAbove && hiddenBelow ? '(more above and below)' : hiddenAbove ? '(more above)' : hiddenBelow ? '(more below)' : '';
    if (more) paint.right(more, FONT.small, INK.grey, 428, 44);
    const row = rows[selected];
    if (row) this.#large(paint, row);
    if (this.status) paint.centred(this.status, FONT.list, this.isError ? INK.red : INK.green, 320, 416);
    paint.centred(texts.footer, FONT.small, INK.grey, 320, 436);
    drawOwnControl(ctx, stage, kit, 'window-close', { onClick: () => this.close() });
  }

  /**
   * @param {ClassicPaint} paint @param {import('../../menus/rules/wardrobe.js').WardrobeRow} row
   * @param {number} x @param {number} y @param {boolean} selected
   */
  #cell(paint, row, x, y, selected) {
    const { kit, stage, kind } = this;
    const grid = GRID[kind];
    const cell = { x, y, w: grid.cell.w - 4, h: grid.cell.h - 4 };
    if (selected) {
      paint.fill(cell, 'rgba(255,230,160,0.25)');
      paint.frame(cell, kit.colours.tipBorder);
    }
    const worn = (row.flags & 2) !== 0;
    const wearable = (row.flags & 1) !== 0;
    paint.ctx.save();
    if (!wearable && !worn) paint.ctx.globalAlpha = 0.45;
    this.#picture(paint, row, x + 4, y + 2, kind === 'look' ? 84 : grid.cell.w - 12, kind === 'look' ? 56 : SWATCH.cell, !wearable && !worn);
    paint.ctx.restore();
    const nameY = y + (kind === 'look' ? 60 : 52);
    const font = paint.measure(row.name, FONT.list) > grid.cell.w - 8 ? FONT.small : FONT.list;
    paint.centred(kit.fit(row.name, grid.cell.w - 8, font), font, worn ? INK.red : wearable ? INK.normal : INK.grey, x + cell.w / 2, nameY);
    const tag = wardrobeTag(row, kind);
    const caption = gridCaption(tag, kind);
    paint.centred(caption, FONT.small, tag === 'admin' ? INK.blue : worn ? INK.red : INK.grey, x + cell.w / 2, y + (kind === 'look' ? 74 : 65));
    stage.region({
      id: `${TEXTS[kind].region}${row.id}`, rect: cell, label: tag ? `${row.name}: ${tag}` : row.name,
      onClick: () => {
        if (this.rows()[this.selectedIndex()]?.id === row.id) this.wear();
        else this.selectedId = row.id;
        stage.invalidate();
      },
    });
  }

  /**
   * A look's body or portrait, or a skin's swatch on its plate, fitted into a box.
   * @param {ClassicPaint} paint @param {import('../../menus/rules/wardrobe.js').WardrobeRow} row
   * @param {number} x @param {number} y @param {number} w @param {number} h
   * @param {boolean} [grey] a skin that cannot be equipped @param {boolean} [large] the selected one's large picture
   */
  #picture(paint, row, x, y, w, h, grey = false, large = false) {
    if (this.kind === 'look') {
      const box = { x, y, w, h };
      const lookArt = lookArtKey(row.id);
      if (this.previews?.draw(paint.ctx, {
        model: row.model ?? 0, characterClass: this.character.class, scale: large ? 2 : 1, box, turning: large && this.stage.over(LARGE_LOOK), lookArt,
      })) return;
      const look = lookOf(row.model ?? 0, this.character.class).id;
      const size = Math.min(w, h);
      paint.ctx.save();
      paint.ctx.imageSmoothingEnabled = false;
      const texture = this.kit.loaded(TEXTURES.portraits);
      if (texture) paint.ctx.drawImage(texture.canvas, (look % 4) * 90, (Math.floor(look / 4) % 2) * 90, 90, 90, x + (w - size) / 2, y + h - size, size, size);
      paint.ctx.restore();
      return;
    }
    paint.fill({ x: x - 2, y: y - 2, w: w + 4, h: h + 4 }, '#1a120a');
    const size = large ? SWATCH.large : SWATCH.cell;
    const where = { x: x + (w - swatchWidth(size)) / 2, y: y + (h - size) / 2, size, now: this.now(), grey };
    const drawn = row.id === 'none' ? 'missing' : this.swatches?.draw(paint.ctx, skinArtKey(row), where);
    if (drawn === 'missing') paint.centred(OWN_ART, FONT.small, INK.grey, x + w / 2, y + (large ? h / 2 - 6 : 20));
  }

  /** @param {ClassicPaint} paint @param {import('../../menus/rules/wardrobe.js').WardrobeRow} row */
  #large(paint, row) {
    const { kind } = this;
    const wearable = mayWear(row);
    const x = kind === 'look' ? 524 : 520;
    if (kind === 'look') {
      paint.frame(LARGE_LOOK, this.kit.colours.tipBorder);
      this.#picture(paint, row, LARGE_LOOK.x + 4, LARGE_LOOK.y + 4, LARGE_LOOK.w - 8, LARGE_LOOK.h - 8, false, true);
    } else {
      paint.centred('flight      impact', FONT.small, INK.grey, x, 56);
      this.#picture(paint, row, LARGE_SWATCH.x + 2, LARGE_SWATCH.y + 2, LARGE_SWATCH.w - 4, LARGE_SWATCH.h - 4, false, true);
    }
    const nameY = kind === 'look' ? 262 : 160;
    paint.centred(row.name, FONT.title, INK.blue, x, nameY);
    const admin = (row.flags & 16) !== 0 && !wearable && (row.flags & 2) === 0;
    const line = admin ? 'admin: not unlocked' : detailLine(row, kind);
    paint.centred(line, FONT.small, admin ? INK.blue : (row.flags & 1) === 0 ? INK.red : INK.grey, x, nameY + 18);
    if (this.mayWearSelected()) {
      const text = kind === 'skin' && row.id === 'none' ? 'Take off (Enter)' : TEXTS[kind].action;
      paint.link({ id: `${kind}-wear`, text, x, y: nameY + 38, align: 'centre', ink: INK.green, onClick: () => this.wear() });
    }
    if (kind === 'skin') SKIN_LINES.forEach((text, i) => paint.text(text, FONT.small, INK.grey, 460, 232 + i * 14));
  }
}

export class ClassicLooksPanel extends ClassicWardrobePanel {
  /** @param {import('../kit/classic-kit.js').ClassicKit} kit @param {import('../stage/classic-stage.js').ClassicStage} stage @param {WardrobeParts} parts */
  constructor(kit, stage, parts) {
    super('look', kit, stage, parts);
  }
}

export class ClassicSkinsPanel extends ClassicWardrobePanel {
  /** @param {import('../kit/classic-kit.js').ClassicKit} kit @param {import('../stage/classic-stage.js').ClassicStage} stage @param {WardrobeParts} parts */
  constructor(kit, stage, parts) {
    super('skin', kit, stage, parts);
  }
}

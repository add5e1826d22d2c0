import { ResistMarks, hudSettings, resistedShare } from '../hud/index.js';
import { IMAGES } from '../hud/resist-looks.js';

/**
 * The resist and armour marks in the 3D view: each frame, beside every drawn player's sprite,
 * the marks of the protection and the Target Resist the server reports on that player, and the
 * flash of the player's own hit that it resisted. Both renderers draw them from the billboard
 * list; the mark images and their colour tables are loaded once at the start.
 * @typedef {import('./arena-screen.js').ArenaScreen} ArenaScreen
 */

const RESISTED = 2;
const OWN_HIT = 0;

export class ResistBoards {
  /** @param {ArenaScreen} screen */
  constructor(screen) {
    this.screen = screen;
    const { record, session } = screen;
    this.marks = new ResistMarks({ spellOf: (id) => screen.spellBook?.get?.(id)?.rec ?? null, settings: hudSettings });
    this.marks.blending = Boolean(record.translucency);
    this.#loadImages(record).then((ready) => {
      this.marks.ready = ready;
    });
    const build = screen.buildBoards;
    screen.buildBoards = () => {
      const list = build();
      this.frame(list, screen.frameTime);
      return list;
    };
    this.session = session;
    this.unlisten = session.listen?.('combat', (/** @type {any} */ event) => {
      if (event?.type === 'log') this.log(event, performance.now());
    });
  }

  /**
   * Adds the marks of the players drawn in this frame's list.
   * @param {any[]} list @param {number} now
   */
  frame(list, now) {
    const { marks } = this;
    marks.begin(now);
    const resists = this.session.resists;
    if (resists && resists.size > 0) {
      const viewer = this.screen.camera;
      const shown = this.screen.scene.shown;
      const drawn = list.length;
      for (let i = 0; i < drawn; i++) {
        const board = list[i];
        if (!board || !(board.id > 0) || board.labelOnly || board.decal || !board.nameplate || !shown.has(board.id)) continue;
        const worn = resists.get(board.id);
        if (worn) marks.body(list, board.id, board, viewer, worn.resist ?? 0, worn.target ?? 0, now);
      }
    }
    marks.end();
  }

  /**
   * The player's own hit on someone else that a protection resisted flashes on its target.
   * @param {any} event a combat log event
   * @param {number} now
   */
  log(event, now) {
    const target = Number(event.otherId);
    if (event.kind !== OWN_HIT || !((Number(event.flags) & RESISTED) !== 0) || !(target > 0) || target === this.session.arenaPlayerId) return;
    const spell = Number(event.resistSpell) || this.session.resists?.get(target)?.resist || 0;
    if (!spell) return;
    const amount = Number(event.amount) || 0;
    const power = Number(event.power) || 0;
    const share = resistedShare(Number(event.resisted) || 0, amount, power, amount <= 0 && power <= 0);
    this.marks.resisted(target, spell, share, now);
    const look = this.marks.lookOf(spell);
    if (look) void this.#loadImage(this.screen.record, look.flashImage);
  }

  /**
   * Loads the mark images and their colour tables; true when the arena has any of them (a missing one is not drawn).
   * @param {any} record the loaded arena
   */
  async #loadImages(record) {
    const { sprites, images, textures } = record;
    if (!sprites?.preload || !images?.byNumber) return false;
    const numbers = Object.values(IMAGES).filter((number) => images.byNumber(number));
    try {
      await Promise.all(numbers.map((number) => sprites.preload(number)));
      const tables = new Set(numbers.map((number) => images.byNumber(number)?.colorTable ?? 0));
      if (textures?.loadTable) await Promise.all([...tables].map((id) => textures.loadTable(id)));
    } catch {
      return false;
    }
    return numbers.length > 0;
  }

  /** A flash image of the spell's own (a Prayer's or Bless's overlay) and its colour table, loaded once. @param {any} record @param {number} image */
  async #loadImage(record, image) {
    const def = record.images?.byNumber?.(image);
    if (!def || !record.sprites?.preload) return;
    try {
      await record.sprites.preload(image);
      await record.textures?.loadTable?.(def.colorTable ?? 0);
    } catch {
      // A missing image is not drawn.
    }
  }

  dispose() {
    this.unlisten?.();
    this.marks.dispose();
  }
}

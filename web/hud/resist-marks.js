import { FLASH_MS, IMAGES, TABLES, flashStrength, resistLook } from './resist-looks.js';

/**
 * Marks of protective spells as extra translucent sprites beside each player's own: a tint of
 * the element's colour, armour glints, the Target Resist ring and the flash of a resisted hit.
 * Sprite records come from a pool, so a frame allocates nothing once the pool has grown.
 *
 * @typedef {import('./resist-looks.js').ResistLook} ResistLook
 * @typedef {import('./resist-looks.js').SpellRecord} SpellRecord
 * @typedef {{ x: number, y: number, z: number, imagenum: number, step: number, height: number, facing: number, art: string | null,
 *   translucencyTable: number, seeFade: number, noTarget: true }} MarkSprite the renderer's billboard
 * @typedef {{ x: number, y: number, z: number, imagenum: number, step: number, height?: number, facing: number, art?: string | null }} PlayerSprite
 * @typedef {{ target: number, look: ResistLook, share: number, at: number }} Flash
 */

const MOST_FLASHES = 24;
const SETTING = 'hud.resistFx';

export class ResistMarks {
  /** @type {Flash[]} */
  #flashes = [];
  /** @type {Map<number, ResistLook | null>} */
  #looks = new Map();
  /** @type {MarkSprite[]} */
  #pool = [];
  #used = 0;
  #on = true;

  /**
   * @param {{ spellOf: (id: number) => SpellRecord | null | undefined, settings: import('./hud-settings.js').HudSettings }} options
   */
  constructor({ spellOf, settings }) {
    this.spellOf = spellOf;
    this.settings = settings;
    /** Whether the renderer blends translucent sprites. */
    this.blending = false;
    /** Whether the mark images are loaded. */
    this.ready = false;
    this.#on = settings.on(SETTING);
    this.unsubscribe = settings.subscribe((key) => {
      if (key !== SETTING) return;
      this.#on = settings.on(SETTING);
      if (!this.#on) this.clear();
    });
  }

  /**
   * @param {number} spellId
   * @returns {ResistLook | null}
   */
  lookOf(spellId) {
    if (!spellId) return null;
    let look = this.#looks.get(spellId);
    if (look === undefined) this.#looks.set(spellId, (look = resistLook(spellId, this.spellOf)));
    return look;
  }

  /**
   * A hit on the target was resisted by the spell.
   * @param {number} target
   * @param {number} spellId
   * @param {number} share 0 to 1
   * @param {number} now
   */
  resisted(target, spellId, share, now) {
    if (!this.#on || !(share > 0)) return;
    const look = this.lookOf(spellId);
    if (!look) return;
    const same = this.#flashes.find((flash) => flash.target === target);
    if (same) {
      same.share = Math.max(share, flashStrength(same.share, now - same.at));
      same.at = now;
      same.look = look;
      return;
    }
    this.#flashes.push({ target, look, share, at: now });
    if (this.#flashes.length > MOST_FLASHES) this.#flashes.shift();
  }

  /** @param {number} now */
  begin(now) {
    this.#used = 0;
    for (let i = this.#flashes.length - 1; i >= 0; i--) {
      if (now - this.#flashes[i].at >= FLASH_MS) this.#flashes.splice(i, 1);
    }
  }

  /**
   * Adds the marks of one player.
   * @param {MarkSprite[] | PlayerSprite[]} sprites the renderer's list of this frame
   * @param {number} id
   * @param {PlayerSprite} sprite the player's own sprite
   * @param {{ x: number, y: number }} viewer
   * @param {number} protection the protection spell the player wears, 0 for none
   * @param {number} targetResist the Target Resist spell on the player, 0 for none
   * @param {number} now
   */
  body(sprites, id, sprite, viewer, protection, targetResist, now) {
    if (!this.#on || !this.blending || !this.ready) return;
    const list = /** @type {MarkSprite[]} */ (sprites);
    const h = sprite.height || 64;
    const phase = id * 1.7;
    let dx = viewer.x - sprite.x;
    let dy = viewer.y - sprite.y;
    // Not Math.hypot: its call boxes its numbers, an allocation per body and frame.
    const distance = Math.sqrt(dx * dx + dy * dy);
    // Both on one point (a shared spawn point) or a broken position: a fixed direction.
    if (distance > 0 && Number.isFinite(distance)) {
      dx /= distance;
      dy /= distance;
    } else {
      dx = 1;
      dy = 0;
    }
    const px = -dy;
    const py = dx;

    const look = this.lookOf(protection);
    if (look?.onBody) {
      const base = look.kind === 'armour' ? 0.2 + 0.1 * look.strength : 0.14 + 0.1 * look.strength;
      const fade = Math.min(0.3, Math.max(0.05, base * (0.85 + 0.15 * (0.5 + 0.5 * Math.sin(now / 700 + phase)))));
      const tint = this.#mark(list, sprite.x + dx * 1.5, sprite.y + dy * 1.5, sprite.z, sprite.imagenum, sprite.step, h, look.body, fade);
      tint.facing = sprite.facing;
      tint.art = sprite.art ?? null;
    }
    if (look?.kind === 'armour') {
      for (let k = 0; k < 3; k++) {
        const cycle = (((now + phase * 331 + k * 300) % 900) + 900) % 900 / 900;
        const r = Math.max(0, Math.sin(2 * Math.PI * cycle));
        if (r <= 0.05) continue;
        const side = (k % 2 === 0 ? 1 : -1) * (7 * h) / 64;
        const heightShare = k === 0 ? 0.78 : k === 1 ? 0.5 : 0.28;
        this.#mark(list, sprite.x + px * side + dx * 2.5, sprite.y + py * side + dy * 2.5, sprite.z + heightShare * h - 8,
          IMAGES.glint, Math.floor(now / 90) + k, 16, TABLES.white, Math.min(0.95, (0.6 + 0.3 * look.strength) * (0.4 + 0.6 * r)));
      }
    }
    const ring = this.lookOf(targetResist);
    if (ring?.kind === 'target') {
      const wave = Math.sin(now / 520 + phase);
      this.#mark(list, sprite.x, sprite.y, sprite.z + h - 2 + 1.5 * wave, IMAGES.ring, Math.floor(now / 120),
        Math.round(18 + 8 * ring.strength), ring.body, Math.min(0.95, (0.55 + 0.4 * ring.strength) * (0.9 + 0.1 * wave)));
    }
    for (const flash of this.#flashes) {
      if (flash.target !== id) continue;
      const age = now - flash.at;
      const strength = flashStrength(flash.share, age);
      if (strength <= 0) continue;
      const target = flash.look.kind === 'target';
      this.#mark(list, sprite.x + dx * 3.5, sprite.y + dy * 3.5, target ? sprite.z + h / 2 - 16 : sprite.z, flash.look.flashImage,
        Math.floor(age / 40), target ? 0 : h, flash.look.colour, strength);
      if (flash.look.kind === 'armour') {
        this.#mark(list, sprite.x + dx * 4.5, sprite.y + dy * 4.5, sprite.z + h / 2 - 8, IMAGES.bigGlint, Math.floor(age / 40), 0, flash.look.colour, strength);
      }
    }
  }

  /** Ends the frame; gives the number of marks it drew. */
  end() {
    return this.#used;
  }

  clear() {
    this.#flashes.length = 0;
  }

  dispose() {
    this.unsubscribe();
    this.clear();
  }

  /**
   * A pooled sprite record, filled and added to the list. Height 0 draws an image at its own size.
   * @param {MarkSprite[]} list
   * @param {number} x @param {number} y @param {number} z
   * @param {number} image @param {number} step @param {number} height
   * @param {number} table @param {number} fade
   */
  #mark(list, x, y, z, image, step, height, table, fade) {
    let record = this.#pool[this.#used];
    if (!record) this.#pool.push((record = { x: 0, y: 0, z: 0, imagenum: 0, step: 0, height: 0, facing: 0, art: null, translucencyTable: 0, seeFade: 0, noTarget: true }));
    this.#used += 1;
    record.x = x;
    record.y = y;
    record.z = z;
    record.imagenum = image;
    record.step = step;
    record.height = height;
    record.facing = 0;
    record.art = null;
    record.translucencyTable = table;
    record.seeFade = fade;
    list.push(record);
    return record;
  }
}

import { PULSE_KIND, maskedAt } from './event-marks.js';

/**
 * The billboards of this frame's event marks: a floor decal with the mark's mask where its
 * art is ready, else a ring of sprites on the masked floor.
 *
 * @typedef {import('./billboard-pool.js').Billboard} Billboard
 * @typedef {import('./event-marks.js').DrawnMark} DrawnMark
 * @typedef {object} MarkArt
 * @property {(key: string) => boolean} ready
 * @property {(key: string) => void} want asks for the art to be loaded
 * @property {(key: string, part: string) => boolean} hasPart
 * @property {(monsterId: number) => string | null} [pulseArt] the pulse art of the attacking monster
 * @property {number} ringImage the meteor spell's image number
 */

export const WARNING_ART = 'meteor-warning';
export const PULSE_ART = 'harvest-pulse';
export const RING_FX = Object.freeze({ spell: 2, field: 'meteor_circle' });
const WARNING_MS = 1500;
const IMPACT_MS = 200;
const TAU = 2 * Math.PI;

/** @param {number} value */
const share = (value) => Math.max(0, Math.min(1, value));

export class MarkBoards {
  /** @param {MarkArt} art */
  constructor(art) {
    this.art = art;
    this.warningAsked = false;
    /** @type {NonNullable<Billboard['decal']>[]} */
    this.decals = [];
    this.decalsUsed = 0;
  }

  /**
   * Adds the billboards of this frame's marks to `out`.
   * @param {Billboard[]} out
   * @param {import('./billboard-pool.js').BillboardPool} pool
   * @param {readonly DrawnMark[]} marks
   * @param {number} now
   */
  build(out, pool, marks, now) {
    const art = this.art;
    this.decalsUsed = 0;
    let warningWanted = false;
    for (const drawn of marks) {
      const { mark, radius } = drawn;
      if (mark.kind === PULSE_KIND) {
        const key = art.pulseArt?.(mark.targetId ?? 0) || PULSE_ART;
        if (art.ready(key)) this.#decal(out, pool, drawn, key, 2 * radius, 'flight', Math.floor(now / 100));
        else this.#ring(out, pool, drawn, 16, Math.max(24, radius * (0.85 + 0.15 * Math.sin(now / 120))), -now / 700, now);
        continue;
      }
      const left = mark.endsAt - now;
      const p = share(left / WARNING_MS);
      if (art.ready(WARNING_ART)) {
        const impact = left < IMPACT_MS && art.hasPart(WARNING_ART, 'impact');
        this.#decal(out, pool, drawn, WARNING_ART, 2 * radius * (0.8 + 0.2 * p), impact ? 'impact' : 'flight',
          impact ? Math.max(0, Math.floor((IMPACT_MS - left) / 50)) : Math.floor(now / 100));
      } else {
        warningWanted = true;
        this.#ring(out, pool, drawn, 14, Math.max(24, radius * (0.55 + 0.45 * p)), now / 900, now);
      }
    }
    if (warningWanted && !this.warningAsked) {
      this.warningAsked = true;
      art.want(WARNING_ART);
    }
  }

  /**
   * @param {Billboard[]} out @param {import('./billboard-pool.js').BillboardPool} pool @param {DrawnMark} drawn
   * @param {number} count @param {number} ring @param {number} turn the ring's angle @param {number} now
   */
  #ring(out, pool, drawn, count, ring, turn, now) {
    const { mark } = drawn;
    for (let i = 0; i < count; i++) {
      const angle = (i / count) * TAU + turn;
      const x = mark.x + Math.cos(angle) * ring;
      const y = mark.y + Math.sin(angle) * ring;
      if (!maskedAt(drawn, x, y)) continue;
      const sprite = pool.take();
      sprite.x = x;
      sprite.y = y;
      sprite.z = mark.z;
      sprite.imagenum = this.art.ringImage;
      sprite.step = Math.floor(now / 90) + i;
      sprite.glow = 31;
      sprite.noTarget = true;
      sprite.fx = RING_FX;
      out.push(sprite);
    }
  }

  /**
   * @param {Billboard[]} out @param {import('./billboard-pool.js').BillboardPool} pool @param {DrawnMark} drawn
   * @param {string} art @param {number} size @param {string} part @param {number} frame
   */
  #decal(out, pool, drawn, art, size, part, frame) {
    let decal = this.decals[this.decalsUsed];
    if (!decal) {
      decal = { size: 0, art: '', part: '', frame: 0, mask: null };
      this.decals.push(decal);
    }
    this.decalsUsed += 1;
    decal.size = size;
    decal.art = art;
    decal.part = part;
    decal.frame = frame;
    decal.mask = drawn.mask;
    const board = pool.take();
    board.x = drawn.mark.x;
    board.y = drawn.mark.y;
    board.z = drawn.mark.z + 0.5;
    board.noTarget = true;
    board.decal = decal;
    out.push(board);
  }
}

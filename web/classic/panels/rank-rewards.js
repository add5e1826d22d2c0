import { SkinSwatches, swatchWidth } from '../../art/skin-swatch.js';
import { lookCatalogue } from '../../catalogue/look-catalogue.js';
import { rewardLookName, rewardSkinName } from '../../catalogue/reward-names.js';
import { skinCatalogue } from '../../catalogue/skin-catalogue.js';
import { OneTimer, pageClock } from '../../hud/one-timer.js';
import { rgbaCanvas } from '../kit/canvas-tools.js';
import { FONT, INK } from '../kit/classic-kit.js';
import { LookPreviews } from './look-previews.js';

/**
 * The pictures of the season's rank rewards under the ranks: the first looks as walking
 * bodies, then the first spell skins as swatches, each captioned with its rank and name, grey
 * and half see-through while its rank is not reached. Its own timer repaints the swatches
 * every 80 ms, and after 250 ms a body that was not ready.
 *
 * @typedef {{ rank: number, reached: boolean, wire: number, name: string }} Reward
 * @typedef {{ rank: number, reached: boolean, looks: { wire: number, name: string }[], skins: { wire: number, name: string }[] }} LadderRank
 * @typedef {{ store?: { read: (path: string) => Promise<Uint8Array | undefined> } | null,
 *   bodyArt?: import('../rich-body-frames.js').BodyArtSource | null, skinArt?: import('../../art/skin-art.js').SkinArt | null,
 *   clock?: import('../../hud/one-timer.js').TimerClock, now?: () => number }} RewardArt
 */

const LOOKS = { most: 4, apart: 72, box: { w: 60, h: 40 }, room: 80, caption: 70 };
const SKINS = { most: 3, apart: 96, size: 28, room: 60, caption: 92 };
const SWATCH_MS = 80;
const BODY_RETRY_MS = 250;
const PLATE = '#1a120a';

const looks = lookCatalogue();
const skins = skinCatalogue();

/** A look's name by its number on the wire. @param {number} wire */
export const lookName = (wire) => rewardLookName(wire) ?? `look ${wire}`;

/** A spell skin's name by its number on the wire. @param {number} wire */
export const skinName = (wire) => rewardSkinName(wire) ?? `skin ${wire}`;

/**
 * The rewards pictured: the first four looks and the first three skins of the ladder, in rank
 * order.
 * @param {LadderRank[]} ladder
 * @returns {{ looks: Reward[], skins: Reward[] }}
 */
export function rewardsPictured(ladder) {
  /** @param {'looks' | 'skins'} kind @param {number} most */
  const first = (kind, most) => ladder.flatMap((rank) => rank[kind].map((reward) => ({ rank: rank.rank, reached: rank.reached, ...reward }))).slice(0, most);
  return { looks: first('looks', LOOKS.most), skins: first('skins', SKINS.most) };
}

export class RankRewards {
  /**
   * @param {import('../kit/classic-kit.js').ClassicKit} kit @param {import('../stage/classic-stage.js').ClassicStage} stage
   * @param {RewardArt} [art]
   */
  constructor(kit, stage, { store = null, bodyArt = null, skinArt = null, clock = pageClock, now = () => performance.now() } = {}) {
    this.kit = kit;
    this.stage = stage;
    this.now = now;
    this.previews = store ? new LookPreviews(store, { now, onArt: () => stage.invalidate(), art: bodyArt }) : null;
    this.swatches = new SkinSwatches(skinArt, { canvasOf: rgbaCanvas });
    this.timer = new OneTimer(clock);
  }

  /**
   * Draws the pictures from y down while they have room above `bottom`.
   * @param {CanvasRenderingContext2D} ctx @param {LadderRank[]} ladder @param {number} x @param {number} y @param {number} bottom
   */
  draw(ctx, ladder, x, y, bottom) {
    const { kit } = this;
    const pictured = rewardsPictured(ladder);
    let top = y;
    let repaintMs = Infinity;
    if (pictured.looks.length > 0 && bottom - top >= LOOKS.room) {
      kit.text(ctx, 'Look rewards', FONT.list, INK.blue, x, top);
      pictured.looks.forEach((reward, i) => {
        const left = x + i * LOOKS.apart;
        ctx.save();
        if (!reward.reached) ctx.globalAlpha = 0.5;
        const drawn = this.previews?.draw(ctx, {
          model: looks.lookModel(reward.wire) ?? 0, characterClass: 0, scale: 1, box: { x: left, y: top + 14, ...LOOKS.box }, lookArt: looks.lookArt(reward.wire) ?? '',
        });
        ctx.restore();
        if (this.previews && !drawn) repaintMs = Math.min(repaintMs, BODY_RETRY_MS);
        this.#caption(ctx, reward, left, top + 14 + LOOKS.box.h + 2, LOOKS.caption);
      });
      top += LOOKS.room;
    }
    if (pictured.skins.length > 0 && bottom - top >= SKINS.room) {
      kit.text(ctx, 'Spell skin rewards', FONT.list, INK.blue, x, top);
      const width = swatchWidth(SKINS.size);
      pictured.skins.forEach((reward, i) => {
        const left = x + i * SKINS.apart;
        ctx.save();
        ctx.fillStyle = PLATE;
        ctx.fillRect(left - 2, top + 12, width + 4, SKINS.size + 4);
        if (!reward.reached) ctx.globalAlpha = 0.5;
        this.swatches.draw(ctx, skins.skinArtOf(reward.wire) ?? '', { x: left, y: top + 14, size: SKINS.size, now: this.now(), grey: !reward.reached });
        ctx.restore();
        this.#caption(ctx, reward, left, top + 16 + SKINS.size + 2, SKINS.caption);
      });
      repaintMs = SWATCH_MS;
    }
    if (repaintMs < Infinity) this.timer.start(repaintMs, () => this.stage.invalidate());
  }

  /** @param {CanvasRenderingContext2D} ctx @param {Reward} reward @param {number} x @param {number} y @param {number} width */
  #caption(ctx, reward, x, y, width) {
    const text = this.kit.fit(`R${reward.rank} ${reward.name}`, width, FONT.small);
    this.kit.text(ctx, text, FONT.small, reward.reached ? INK.normal : INK.grey, x, y);
  }

  /** Stops the repaints (the page is no longer shown). */
  stop() {
    this.timer.cancel();
  }

  dispose() {
    this.stop();
    this.previews?.dispose();
  }
}

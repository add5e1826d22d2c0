import { featIconsFor } from '../feat-icons.js';
import { ClassicChronicle } from '../panels/classic-chronicle.js';
import { ClassicFeatsPanel } from '../panels/classic-feats-panel.js';
import { ClassicQuestsPanel } from '../panels/classic-quests-panel.js';

/**
 * The feats, quests and Chronicle panels over a Classic screen: the open one takes the keys
 * and the wheel and is drawn last.
 */
export class StagePanels {
  /**
   * @param {import('../kit/classic-kit.js').ClassicKit} kit @param {import('../stage/classic-stage.js').ClassicStage} stage
   * @param {any} client @param {import('../../gamefiles/index.js').GameFileStore} store
   * @param {{ bodyArt?: import('../rich-body-frames.js').BodyArtSource | null, skinArt?: import('../../art/skin-art.js').SkinArt | null }} [art]
   *   the richer art of the quests' rank rewards
   */
  constructor(kit, stage, client, store, { bodyArt = null, skinArt = null } = {}) {
    this.stage = stage;
    this.feats = new ClassicFeatsPanel(kit, stage, featIconsFor(store), client);
    this.quests = new ClassicQuestsPanel(kit, stage, client, undefined, { store, bodyArt, skinArt });
    this.chronicle = new ClassicChronicle(kit, stage, client);
  }

  all() {
    return [this.feats, this.quests, this.chronicle];
  }

  isOpen() {
    return this.all().some((panel) => panel.open);
  }

  /** @param {KeyboardEvent} event */
  key(event) {
    const open = this.all().find((panel) => panel.open);
    if (!open) return false;
    open.key(event);
    return true;
  }

  /** @param {number} dy */
  wheel(dy) {
    const open = this.all().find((panel) => panel.open);
    if (!open) return false;
    open.wheel(dy);
    return true;
  }

  /** @param {CanvasRenderingContext2D} ctx */
  draw(ctx) {
    for (const panel of this.all()) if (panel.open) panel.draw(ctx, this.stage);
  }

  dispose() {
    for (const panel of this.all()) panel.dispose();
  }
}

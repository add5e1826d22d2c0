import { chronicleItems, scoreboardView } from './rules/chronicle.js';
import { LatestRequest } from './latest-request.js';

/**
 * What a Chronicle shows, shared by the Modern dialog and the Classic panel: the view and its
 * entries, the match open and its scoreboard, and the request numbering that drops answers
 * after a close, a back step or a newer request. `changed` is called after every change.
 *
 * @typedef {{ chronicle: (slot: number) => Promise<any>, chronicleMatch: (slot: number, entry: number) => Promise<any> }} ChronicleClient
 * @typedef {import('./rules/chronicle.js').ChronicleItem} ChronicleItem
 * @typedef {{ item: ChronicleItem, board: ReturnType<typeof scoreboardView> | null, error: string }} ChronicleDetail
 * @typedef {{ loading: string, failed: (error: unknown) => string, boardFailed: (error: unknown) => string }} ChronicleTexts
 */

export class ChronicleState {
  open = false;
  slot = 0;
  /** @type {any} */
  view = null;
  /** @type {ChronicleItem[]} */
  items = [];
  status = '';
  bad = false;
  /** @type {ChronicleDetail | null} */
  detail = null;
  /** @type {(() => void) | null} */
  onClose = null;
  #request = new LatestRequest();

  /**
   * @param {ChronicleClient} client
   * @param {ChronicleTexts} texts
   * @param {() => void} changed
   */
  constructor(client, texts, changed) {
    this.client = client;
    this.texts = texts;
    this.changed = changed;
  }

  /** @param {number} slot @param {(() => void) | null} [onClose] */
  show(slot, onClose = null) {
    this.open = true;
    this.slot = slot;
    this.onClose = onClose;
    this.view = null;
    this.items = [];
    this.detail = null;
    this.status = this.texts.loading;
    this.bad = false;
    this.#request.run(() => this.client.chronicle(slot), (view) => {
      this.view = view;
      this.items = chronicleItems(view);
      this.status = '';
      this.changed();
    }, (error) => {
      this.status = this.texts.failed(error);
      this.bad = true;
      this.changed();
    });
    this.changed();
  }

  /** @param {ChronicleItem} item */
  openMatch(item) {
    if (!this.open) return;
    const detail = { item, board: null, error: '' };
    this.detail = detail;
    this.#request.run(() => this.client.chronicleMatch(this.slot, item.id), (board) => {
      if (this.detail !== detail) return;
      detail.board = scoreboardView(board, item);
      this.changed();
    }, (error) => {
      if (this.detail !== detail) return;
      detail.error = this.texts.boardFailed(error);
      this.changed();
    });
    this.changed();
  }

  /** Back from a scoreboard to the list; the match that was open, or null. */
  back() {
    const was = this.detail?.item ?? null;
    this.detail = null;
    this.#request.next();
    this.changed();
    return was;
  }

  close() {
    if (!this.open) return;
    this.open = false;
    this.detail = null;
    this.#request.next();
    const onClose = this.onClose;
    this.onClose = null;
    this.changed();
    onClose?.();
  }

  /** Closes without the callback. */
  dispose() {
    this.onClose = null;
    this.close();
  }
}

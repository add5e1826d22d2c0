import { makeElement } from '../shell/dom.js';
import { setHidden } from './dom-writes.js';
import { PlayerListClearance } from './player-list-clearance.js';

/**
 * The active effects panel: one row per effect with its icon and the seconds left, and the
 * experience boost rows that open a detail line. It keeps clear of the player list.
 * @typedef {CanvasImageSource & { width: number, height: number }} IconImage
 * @typedef {{ name: string, remainingMs?: number, image?: number, step?: number, own?: number, hp?: number, xp?: boolean, title?: string }} EffectRow
 * @typedef {{ ownIcon: (spellId: number) => IconImage | null | undefined, frame: (image: number, step: number) => IconImage | null | undefined }} EffectIcons
 */

const ICON_PX = 32;
const OWN_ICON_PX = 64;

/** @param {number | undefined} ms */
export function effectSeconds(ms) {
  return ms !== undefined && ms > 0 ? `${Math.ceil(ms / 1000)}s` : '';
}

/** @param {number | undefined} ms time left of an experience boost */
export function boostTime(ms) {
  if (ms === undefined || !(ms > 0)) return '';
  const seconds = Math.ceil(ms / 1000);
  if (seconds < 60) return `${seconds}s`;
  const hours = Math.floor(seconds / 3600);
  const minutes = Math.floor((seconds % 3600) / 60);
  if (hours > 0 && minutes > 0) return `${hours}h ${minutes}m`;
  return hours > 0 ? `${hours}h` : `${minutes}m`;
}

/** @param {number} pct */
const healthColour = (pct) => (pct > 50 ? '#5fd35f' : pct > 25 ? '#e0b040' : '#e05050');

export class EffectsPanelView {
  xpOpen = false;
  /** @type {PlayerListClearance} */
  #clearance;
  /** @type {readonly EffectRow[]} */
  #rows = [];

  /**
   * @param {() => void} onToggle the experience row was opened or closed
   */
  constructor(onToggle) {
    this.onToggle = onToggle;
    this.element = makeElement('div.effects.panel', { hidden: true });
    this.#clearance = new PlayerListClearance(this.element);
  }

  /**
   * @param {readonly EffectRow[]} rows
   * @param {EffectIcons} icons
   */
  rebuild(rows, icons) {
    this.#rows = rows;
    const children = [];
    for (const row of rows) {
      if (row.xp) {
        const button = makeElement('div.eff.eff-xp-row', { role: 'button', tabindex: '0', title: row.title ?? '', onclick: () => this.#toggle() },
          makeElement('span.eff-xp', 'XP'), makeElement('span.eff-name', row.name), makeElement('span.eff-left', boostTime(row.remainingMs)));
        children.push(button);
        if (this.xpOpen) children.push(makeElement('div.eff-xp-detail', row.title ?? ''));
        continue;
      }
      const canvas = /** @type {HTMLCanvasElement} */ (makeElement('canvas.eff-icon', { width: ICON_PX, height: ICON_PX, 'aria-hidden': 'true' }));
      children.push(makeElement('div.eff', canvas, makeElement('span.eff-name', row.name), makeElement('span.eff-left', effectSeconds(row.remainingMs))));
      this.#drawIcon(canvas, row, icons);
    }
    this.element.replaceChildren(...children);
    setHidden(this.element, rows.length === 0);
  }

  /**
   * Keeps the panel 8 px left of the player list where the two overlap; at most every 500 ms,
   * or at once when asked.
   * @param {number} now
   * @param {boolean} atOnce
   */
  keepClear(now, atOnce) {
    this.#clearance.keep(now, atOnce);
  }

  #toggle() {
    this.xpOpen = !this.xpOpen;
    this.onToggle();
  }

  /**
   * @param {HTMLCanvasElement} canvas
   * @param {EffectRow} row
   * @param {EffectIcons} icons
   */
  #drawIcon(canvas, row, icons) {
    const own = row.own ? icons.ownIcon(row.own) : null;
    if (own) {
      canvas.width = OWN_ICON_PX;
      canvas.height = OWN_ICON_PX;
    }
    const context = canvas.getContext('2d');
    if (!context) return;
    if (own) {
      context.drawImage(own, 0, 0, OWN_ICON_PX, OWN_ICON_PX);
      if (row.hp !== undefined) {
        const height = Math.max(3, Math.round(OWN_ICON_PX / 8));
        const pct = Math.min(100, Math.max(0, row.hp));
        context.fillStyle = 'rgba(0, 0, 0, 0.78)';
        context.fillRect(0, OWN_ICON_PX - height, OWN_ICON_PX, height);
        context.fillStyle = healthColour(pct);
        context.fillRect(0, OWN_ICON_PX - height, Math.round((OWN_ICON_PX * pct) / 100), height);
      }
      return;
    }
    if (row.image === undefined) return;
    const frame = icons.frame(row.image, row.step ?? 0);
    if (frame) context.drawImage(frame, 0, 0, ICON_PX, ICON_PX);
  }
}

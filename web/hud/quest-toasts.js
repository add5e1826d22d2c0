import { clearChildren, makeElement } from '../shell/dom.js';
import { OneTimer, pageClock } from './one-timer.js';

/**
 * Cards for a finished quest or a new season rank, three at a time, in a box 6 px below a
 * given element of the arena layout.
 * @typedef {import('./one-timer.js').TimerClock} TimerClock
 *
 * @typedef {object} QuestDone the session's quest record
 * @property {number} flags 1 weekly, 2 rank-up, 8 season ranks off
 * @property {number} rank
 * @property {string} label
 * @property {number} points
 * @property {number} total
 * @property {string} [title]
 * @property {string[]} [rewards]
 *
 * @typedef {object} QuestToast
 * @property {number} key
 * @property {string} title
 * @property {string} name
 * @property {string} detail
 * @property {boolean} rankUp
 * @property {string} reward
 * @property {number} life
 * @property {number} [shown]
 * @property {number} [until]
 */

const QUEST_FLAG = { weekly: 1, rankUp: 2, ranksOff: 8 };
const RANK_UP_MS = 7000;
const QUEST_MS = 5000;
const MOST_SHOWN = 3;
const BELOW_PX = 6;

/**
 * @param {QuestDone} record
 * @param {number} key
 * @returns {QuestToast}
 */
export function questCard(record, key) {
  const rankUp = (record.flags & QUEST_FLAG.rankUp) !== 0;
  let title = 'Quest complete';
  if (rankUp) title = `Rank ${record.rank} reached!`;
  else if (record.flags & QUEST_FLAG.weekly) title = 'Weekly quest complete';
  let detail;
  if (record.points > 0) detail = `+${record.points} points - ${record.total} this season`;
  else detail = record.flags & QUEST_FLAG.ranksOff ? 'Done (season ranks off)' : 'Done (no season running)';
  if (rankUp && record.title) detail += ` - title unlocked: ${record.title}`;
  const rewards = record.rewards ?? [];
  return {
    key,
    title,
    name: record.label,
    detail,
    rankUp,
    reward: rankUp && rewards.length ? `Unlocked: ${rewards.join(', ')}` : '',
    life: rankUp ? RANK_UP_MS : QUEST_MS,
  };
}

export class QuestToasts {
  /** @type {QuestToast[]} */
  waiting = [];
  /** @type {QuestToast[]} */
  shown = [];
  #key = 1;

  /** @param {{ below?: () => Element | null, clock?: TimerClock }} [options] */
  constructor({ below = () => null, clock = pageClock } = {}) {
    this.below = below;
    this.clock = clock;
    this.timer = new OneTimer(clock);
    this.element = makeElement('div.quest-toasts', { 'aria-live': 'polite' });
  }

  /** @param {QuestDone} record */
  done(record) {
    this.waiting.push(questCard(record, this.#key++));
    this.#tick();
  }

  dispose() {
    this.timer.cancel();
    this.element.remove();
  }

  #tick() {
    const now = this.clock.now();
    this.shown = this.shown.filter((card) => (card.until ?? 0) > now);
    while (this.shown.length < MOST_SHOWN && this.waiting.length) {
      const card = /** @type {QuestToast} */ (this.waiting.shift());
      card.shown = now;
      card.until = now + card.life;
      this.shown.push(card);
    }
    this.#draw();
    if (this.shown.length) this.timer.start(Math.min(...this.shown.map((card) => card.until ?? now)) - now, () => this.#tick());
    else this.timer.cancel();
  }

  #draw() {
    const anchor = this.below()?.getBoundingClientRect();
    if (anchor) this.element.style.top = `${anchor.bottom + BELOW_PX}px`;
    clearChildren(this.element);
    for (const card of this.shown) {
      const element = makeElement(card.rankUp ? 'div.feat-toast.quest-toast.level.rank' : 'div.feat-toast.quest-toast',
        makeElement('div.ft-icon', card.rankUp ? '★' : '✓'),
        makeElement('div.ft-title', card.title), makeElement('div.ft-name', card.name),
        makeElement('div.ft-detail', card.detail), card.reward && makeElement('div.ft-reward', card.reward));
      element.style.setProperty('--ft-life', `${card.life}ms`);
      this.element.appendChild(element);
    }
  }
}

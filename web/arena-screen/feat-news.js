import { featTiming } from '../hud/feat-queue.js';
import { pageClock } from '../hud/one-timer.js';
import { questCard } from '../hud/quest-toasts.js';
import { prefStore } from '../shell/pref-store.js';

/**
 * Feats, level-ups, Ascension and finished quests of the arena: the Classic display's prints
 * in the view while it shows, otherwise the Modern cards. A feat that came with the level-up
 * being printed stands under it in gold.
 *
 * @typedef {import('../hud/feat-queue.js').EarnedFeat} EarnedFeat
 * @typedef {import('../hud/feat-queue.js').ServerFeatTiming} ServerFeatTiming
 * @typedef {import('../hud/quest-toasts.js').QuestDone} QuestDone
 *
 * @typedef {object} ClassicPrinter the Classic display's prints
 * @property {(feat: EarnedFeat, ms: number, stack: number) => void} featPrint
 * @property {(level: number, feats: string[], ms: number) => void} levelPrint
 * @property {(name: string, ms: number) => void} levelFeatPrint
 * @property {(ascension: number, ms: number) => void} ascensionPrint
 * @property {(text: string, rankUp: boolean) => void} questPrint
 *
 * @typedef {object} FeatNewsParts
 * @property {() => ClassicPrinter | null} classic the Classic display, while it shows
 * @property {{ feat(feat: EarnedFeat): void, level(level: number): void, ascension(ascension: number): void }} cards
 * @property {{ done(record: QuestDone): void }} questCards
 * @property {() => ServerFeatTiming} serverTiming
 * @property {Pick<typeof prefStore, 'get'>} [prefs]
 * @property {import('../hud/one-timer.js').TimerClock} [clock]
 */

const WITH_LEVEL = 1;

export class FeatNews {
  /** When the level-up printed last stops showing. */
  #levelUntil = 0;

  /** @param {FeatNewsParts} parts */
  constructor({ classic, cards, questCards, serverTiming, prefs = prefStore, clock = pageClock }) {
    this.classic = classic;
    this.cards = cards;
    this.questCards = questCards;
    this.serverTiming = serverTiming;
    this.prefs = prefs;
    this.clock = clock;
  }

  #timing() {
    return featTiming(this.serverTiming(), this.prefs.get('featPopups'));
  }

  /** @param {EarnedFeat} feat */
  feat(feat) {
    const hud = this.classic();
    if (!hud) {
      this.cards.feat(feat);
      return;
    }
    const now = this.clock.now();
    if ((feat.flags & WITH_LEVEL) && now < this.#levelUntil) hud.levelFeatPrint(feat.name, this.#levelUntil - now);
    else {
      const timing = this.#timing();
      hud.featPrint(feat, timing.featMs, timing.stack);
    }
  }

  /** @param {number} level */
  level(level) {
    const hud = this.classic();
    if (!hud) {
      this.cards.level(level);
      return;
    }
    const { levelMs } = this.#timing();
    hud.levelPrint(level, [], levelMs);
    this.#levelUntil = this.clock.now() + levelMs;
  }

  /** @param {number} ascension */
  ascension(ascension) {
    const hud = this.classic();
    if (hud) hud.ascensionPrint(ascension, this.#timing().levelMs);
    else this.cards.ascension(ascension);
  }

  /** @param {QuestDone} record */
  done(record) {
    const hud = this.classic();
    if (!hud) {
      this.questCards.done(record);
      return;
    }
    const card = questCard(record, 0);
    hud.questPrint(card.rankUp ? [card.title, card.reward].filter(Boolean).join(' ') : `${card.title}: ${card.name}`, card.rankUp);
  }
}

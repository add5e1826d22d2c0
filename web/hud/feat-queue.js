/**
 * Feat and level cards as a queue: how long each shows, how many at once, and feats earned by
 * a level-up joining its card.
 * @typedef {{ toastSec: number, levelUpSec: number, maxStacked: number }} ServerFeatTiming
 * @typedef {{ featMs: number, levelMs: number, stack: number }} FeatTiming
 *
 * @typedef {object} EarnedFeat the session's feat record
 * @property {string} name
 * @property {string} [goal]
 * @property {string} [description]
 * @property {string} icon
 * @property {number} tier
 * @property {number} flags 1 earned with a level-up
 *
 * @typedef {object} FeatToast
 * @property {number} key
 * @property {'feat' | 'level'} kind
 * @property {string} title
 * @property {string} name
 * @property {string} detail
 * @property {string} icon
 * @property {number} tier
 * @property {string[]} joined names of feats that joined a level card
 * @property {number} [shown]
 * @property {number} [until]
 */

/** "cv.featPopups": its choices with their labels and factors; anything else is the default. */
export const FEAT_POPUP_CHOICES = Object.freeze([
  { value: 'shorter', label: 'Shorter', factor: 0.5 },
  { value: 'default', label: 'Default', factor: 1 },
  { value: 'longer', label: 'Longer', factor: 2 },
  { value: 'longest', label: 'Much longer', factor: 3 },
]);
const LEAST_MS = 1500;
const WITH_LEVEL = 1;

/**
 * @param {ServerFeatTiming} server
 * @param {string} setting
 * @returns {FeatTiming}
 */
export function featTiming(server, setting) {
  const factor = FEAT_POPUP_CHOICES.find((choice) => choice.value === setting)?.factor ?? 1;
  const ms = (/** @type {number} */ seconds) => Math.max(LEAST_MS, Math.round(seconds * factor * 1000));
  return { featMs: ms(server.toastSec), levelMs: ms(server.levelUpSec), stack: Math.max(1, Math.round(server.maxStacked)) };
}

/** @param {string[]} names */
const joinedDetail = (names) => (names.length === 1 ? `Feat earned: "${names[0]}"` : `Feats earned: ${names.map((name) => `"${name}"`).join(', ')}`);

export class FeatQueue {
  /** @type {FeatToast[]} */
  waiting = [];
  /** @type {FeatToast[]} */
  shown = [];
  /** Set when what shows changed; the view clears it when it redraws. */
  dirty = false;
  #key = 1;

  /**
   * @param {EarnedFeat} feat
   * @param {number} now
   */
  feat(feat, now) {
    if (feat.flags & WITH_LEVEL) {
      const level = [...this.shown.filter((card) => (card.until ?? 0) > now), ...this.waiting].find((card) => card.kind === 'level');
      if (level) {
        level.joined.push(feat.name);
        level.detail = joinedDetail(level.joined);
        if (this.shown.includes(level)) this.dirty = true;
        return;
      }
    }
    this.#queue('feat', 'Feat earned', feat.name, feat.goal || feat.description || '', feat.icon, feat.tier);
  }

  /** @param {number} level */
  level(level) {
    this.#queue('level', 'Level up!', `Level ${level}`, '', 'star', 3);
  }

  /** @param {number} ascension */
  ascension(ascension) {
    this.#queue('level', 'Ascension!', `Ascension ${ascension}`, 'Experience past the level cap: prestige only', 'star', 3);
  }

  /**
   * Drops the cards whose time passed and shows the oldest waiting ones while there is room.
   * @param {number} now
   * @param {FeatTiming} timing
   */
  tick(now, timing) {
    const kept = this.shown.filter((card) => (card.until ?? 0) > now);
    if (kept.length !== this.shown.length) this.dirty = true;
    this.shown = kept;
    while (this.shown.length < timing.stack && this.waiting.length) {
      const card = /** @type {FeatToast} */ (this.waiting.shift());
      card.shown = now;
      card.until = now + (card.kind === 'level' ? timing.levelMs : timing.featMs);
      this.shown.push(card);
      this.dirty = true;
    }
  }

  /**
   * @param {'feat' | 'level'} kind
   * @param {string} title
   * @param {string} name
   * @param {string} detail
   * @param {string} icon
   * @param {number} tier
   */
  #queue(kind, title, name, detail, icon, tier) {
    this.waiting.push({ key: this.#key++, kind, title, name, detail, icon, tier, joined: [] });
  }
}

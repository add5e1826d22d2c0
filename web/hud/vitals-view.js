import { makeElement } from '../shell/dom.js';
import { setClass, setHidden, setStyle, setText, setTitle } from './dom-writes.js';
import { matchExpTexts, progressTexts, vitalsBars } from './vitals-texts.js';

/**
 * The four vitals bars and the experience bar. A click on the vitals shows or hides the numbers.
 * @typedef {import('./vitals-texts.js').VitalsView} VitalsView
 */

const BARS = /** @type {const} */ ([['hp', 'Health'], ['sp', 'Spell points'], ['fat', 'Fatigue'], ['ley', 'Ley']]);

export class VitalsBarsView {
  constructor() {
    this.bars = BARS.map(([id, label]) => {
      const parts = { label: makeElement('span.lbl', label), fill: makeElement('div.fill'), num: makeElement('span.num') };
      return { id, ...parts, element: makeElement(`div.bar.${id}`, parts.label, parts.fill, parts.num) };
    });
    this.level = makeElement('span.lvl');
    this.expFill = makeElement('div.fill');
    this.thisMatch = makeElement('span.xm', { hidden: true });
    this.expNum = makeElement('span.num');
    this.exp = makeElement('div.expbar', { title: 'Experience' }, this.level, this.expFill, this.thisMatch, this.expNum);
    this.element = makeElement('div.vitals', { title: 'Tap to show numbers' }, ...this.bars.map((bar) => bar.element), this.exp);
    this.element.addEventListener('click', () => this.element.classList.toggle('numbers'));
    this.progressTitle = 'Experience';
    this.matchTitle = '';
  }

  /** @param {VitalsView} view */
  vitals(view) {
    const texts = vitalsBars(view);
    for (let i = 0; i < texts.length; i++) {
      const text = texts[i];
      const bar = this.bars[i];
      setStyle(bar.fill, 'width', `${text.pct}%`);
      setText(bar.num, text.num);
      setText(bar.label, text.label);
      setTitle(bar.element, text.title);
      setClass(bar.element, 'low', text.low);
      setClass(bar.element, 'pool', text.pool);
      setClass(bar.element, 'song-rate', text.song);
    }
  }

  /** @param {Parameters<typeof progressTexts>[0]} progress */
  progress(progress) {
    const texts = progressTexts(progress);
    setStyle(this.expFill, 'width', `${texts.width}%`);
    setText(this.level, texts.level);
    setText(this.expNum, texts.num);
    setClass(this.exp, 'asc', texts.asc);
    this.progressTitle = texts.title;
    this.#expTitle();
  }

  /** @param {import('./vitals-texts.js').MatchExp | null} match */
  matchExp(match) {
    if (!match) {
      setHidden(this.thisMatch, true);
      this.matchTitle = '';
    } else {
      const texts = matchExpTexts(match);
      setText(this.thisMatch, texts.text);
      setTitle(this.thisMatch, texts.title);
      setHidden(this.thisMatch, false);
      this.matchTitle = texts.title;
    }
    this.#expTitle();
  }

  /** @param {boolean} always */
  expNumbers(always) {
    setClass(this.element, 'exp-always', always);
  }

  #expTitle() {
    setTitle(this.exp, this.matchTitle ? `${this.progressTitle}\n${this.matchTitle}` : this.progressTitle);
  }
}

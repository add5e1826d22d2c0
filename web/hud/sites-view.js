import { makeElement } from '../shell/dom.js';
import { setClassName, setHidden, setStyle, setText, setTitle } from './dom-writes.js';
import { poolMeterTexts } from './pool-meter-texts.js';
import { sitesRows } from './sites-texts.js';

/**
 * The pool or shrine meter under the player, and the summary of shrines, pools and orbs with
 * the line of the orb the player carries.
 * @typedef {import('./pool-meter-texts.js').PoolMeterView} PoolMeterView
 */

export class PoolMeterPanel {
  constructor() {
    this.name = makeElement('span.pm-name');
    this.pct = makeElement('span.pm-pct');
    this.fill = makeElement('div.pm-fill');
    this.note = makeElement('div.pm-note');
    this.pace = makeElement('div.pm-pace');
    this.element = makeElement('div.pool-meter', { hidden: true },
      makeElement('div.pm-head', this.name, this.pct), makeElement('div.pm-bar', this.fill), this.note, this.pace);
  }

  /** @param {PoolMeterView | null} view */
  update(view) {
    if (!view) {
      setHidden(this.element, true);
      return;
    }
    const texts = poolMeterTexts(view);
    setClassName(this.element, texts.classes);
    setText(this.name, texts.name);
    setText(this.pct, texts.pct);
    setStyle(this.fill, 'width', `${texts.fill}%`);
    setText(this.note, texts.note);
    setHidden(this.note, texts.note === '');
    setText(this.pace, texts.pace);
    setHidden(this.pace, texts.pace === '');
    setTitle(this.element, texts.title);
    setHidden(this.element, false);
  }
}

export class SitesSummary {
  constructor() {
    this.element = makeElement('div.sites');
    this.carry = makeElement('div.orb-carry', { hidden: true });
  }

  /**
   * @param {Parameters<typeof sitesRows>} args
   * @param {boolean} rebuild the shrines, pools or orbs changed
   */
  update(args, rebuild) {
    const rows = sitesRows(...args);
    setText(this.carry, rows.carry);
    setHidden(this.carry, rows.carry === '');
    if (!rebuild) return;
    const children = [];
    if (rows.shrines.length > 0) children.push(makeElement('div.sites-head', 'Shrines'));
    for (const shrine of rows.shrines) {
      children.push(makeElement(`div.site-row.t${shrine.team}${shrine.classes ? `.${shrine.classes}` : ''}`,
        makeElement('span.site-name', shrine.name),
        makeElement('span.site-bar', makeElement('span.site-fill', { style: `width: ${shrine.fill}%` })),
        makeElement('span.site-word', shrine.word)));
    }
    if (rows.poolLine) children.push(makeElement('div.sites-pools', { title: 'Earthblood pools each side holds' }, `Pools  ${rows.poolLine}`));
    if (rows.orbs.length > 0) {
      children.push(makeElement('div.sites-head', { title: 'Capture the flag: take an enemy orb from near their shrine and bring it to yours while your own orb is home' }, 'Orbs'));
      for (const orb of rows.orbs) {
        children.push(makeElement(`div.site-row.orb.t${orb.team}`, makeElement('span.site-name', orb.name), makeElement('span.site-word', orb.words), makeElement('span.site-caps', orb.caps)));
      }
    }
    this.element.replaceChildren(...children);
  }
}

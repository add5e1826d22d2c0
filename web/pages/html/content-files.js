import { presetDefaults } from '../../input/actions.js';
import { defaultPadBindings, padHelpRows } from '../../input/pad-actions.js';
import { changeLogProblems } from '../change-log.js';
import { guideSections } from '../guide-content.js';
import { guideStartPage } from './guide-start-page.js';
import { howToPlayPage } from './how-to-play-page.js';
import { whatsNewPage } from './whats-new-page.js';

/**
 * Every file the build writes for the content pages, by name, from the change log's text and
 * the style sheets. A log that is not JSON or breaks the format stops the build.
 * @typedef {{ theme: string, whatsNew: string, guide: string, guideStart: string }} Styles
 */

export class ChangeLogError extends Error {}

/** @param {string} logText */
export function readChangeLog(logText) {
  let log;
  try {
    log = JSON.parse(logText);
  } catch (error) {
    throw new ChangeLogError(`whats-new.json is not JSON: ${error.message}`);
  }
  const problems = changeLogProblems(log);
  if (problems.length > 0) throw new ChangeLogError(`whats-new.json breaks the format:\n${problems.map((line) => `- ${line}`).join('\n')}`);
  return /** @type {import('../change-log.js').ChangeLog} */ (log);
}

/** The page's guide names the default keys and buttons. */
export const pageGuideSections = () => guideSections({
  bindings: presetDefaults('standard'), preset: null, gamepadRows: padHelpRows(defaultPadBindings(), 'neutral'), arenaTypes: [],
});

/**
 * @param {string} logText
 * @param {Styles} styles
 * @returns {Map<string, string>}
 */
export function contentPageFiles(logText, styles) {
  const log = readChangeLog(logText);
  return new Map([
    ['whats-new.json', logText],
    ['whats-new.html', whatsNewPage(log)],
    ['how-to-play.html', howToPlayPage(pageGuideSections())],
    ['guide-start.html', guideStartPage()],
    ['whats-new.css', `${styles.theme}\n${styles.whatsNew}`],
    ['how-to-play.css', `${styles.theme}\n${styles.guide}`],
    ['guides.css', `${styles.theme}\n${styles.guide}\n${styles.guideStart}`],
  ]);
}

import { postReport, REPORT_ENDPOINT } from './error-reporter.js';
import { cutTo, scrubSecrets } from './report-text.js';

/**
 * A one-line account of a lost connection, sent when its reconnection ends.
 *
 * @typedef {object} LossFacts taken when the connection was lost
 * @property {number} code close code
 * @property {string} reason close reason text
 * @property {boolean} clean
 * @property {number} sinceDataMs from the last data received to the close, -1 when none came
 * @property {string} [byPage] the page's own reason when it closed the socket itself
 * @property {boolean} hidden the tab was hidden
 * @property {boolean} online the browser thought it was online
 * @property {number} worstLateMs the page timers' worst lateness in the 30 s before
 */

const MAX_REPORTS = 5;
const MESSAGE_LIMIT = 480;

/** @param {number} ms */
export function seconds(ms) {
  return `${(ms / 1000).toFixed(1)} s`;
}

/**
 * @param {LossFacts} facts
 * @param {string} outcome "back", "back in the arena (token)", "arena place given up", "gave up (...)"
 * @param {number} sinceLossMs
 * @param {number} attempts
 */
export function connectionText(facts, outcome, sinceLossMs, attempts) {
  const closed = facts.byPage
    ? `closed by the page (${facts.byPage})`
    : `close ${facts.code} (${facts.clean ? 'clean' : 'unclean'}${facts.reason ? `: ${facts.reason}` : ', no reason'})`;
  const silence = facts.sinceDataMs < 0 ? 'nothing received on it' : `the socket silent ${seconds(facts.sinceDataMs)} before`;
  return `[reconnect] ${closed}, ${silence}`
    + `; tab ${facts.hidden ? 'hidden' : 'visible'}, ${facts.online ? 'online' : 'offline'}`
    + `; page timers late at most ${seconds(facts.worstLateMs)} in the 30 s before`
    + `; ${outcome} after ${seconds(sinceLossMs)}, ${attempts} attempt${attempts === 1 ? '' : 's'}`;
}

/**
 * Sends at most five connection reports per page load.
 * @param {import('./error-reporter.js').ReportSend} [send]
 */
export function connectionReporter(send = postReport()) {
  let sent = 0;
  /**
   * @param {string} text
   * @param {string | null | undefined} account
   */
  return function sendConnectionReport(text, account) {
    if (sent >= MAX_REPORTS) return false;
    sent += 1;
    /** @type {Record<string, string>} */
    const report = { kind: 'other', message: cutTo(scrubSecrets(text), MESSAGE_LIMIT), source: 'reconnect-report', stack: '', page: '/' };
    if (account) report.account = account;
    send(REPORT_ENDPOINT, JSON.stringify(report));
    return true;
  };
}

import { makeElement } from '../shell/dom.js';

/**
 * Sharing a match's results: a picture, a link or a post to Discord, each asked of the server
 * with the match's number. A picture or a link comes back as an address that is copied to the
 * clipboard; the server's note, or a plain word of what happened, is told as a toast.
 *
 * @typedef {{ ok?: boolean, note?: string, url?: string }} ShareAnswer what the server answers; other fields are left alone
 * @typedef {object} ShareParts
 * @property {(action: number, match: number) => Promise<ShareAnswer>} ask the session's share request
 * @property {(text: string, kind?: string) => void} toast
 * @property {Pick<Clipboard, 'writeText'> | null} [clipboard]
 */

export const SHARE_ACTIONS = Object.freeze([
  { action: 1, label: 'Copy a picture', done: 'Picture link copied' },
  { action: 2, label: 'Copy a link', done: 'Link copied' },
  { action: 3, label: 'Post to Discord', done: 'Posted to Discord' },
]);
const FAILED = 'Sharing did not work. Try again in a moment.';

/** An http(s) address, or none. @param {unknown} value */
function webAddress(value) {
  if (typeof value !== 'string') return null;
  try {
    const url = new URL(value);
    return url.protocol === 'https:' || url.protocol === 'http:' ? url.href : null;
  } catch {
    return null;
  }
}

/**
 * One share action: asks, copies the address it gets and tells the outcome.
 * @param {ShareParts} parts
 * @param {{ action: number, done: string }} choice
 * @param {number} match
 */
export async function shareResults(parts, choice, match) {
  /** @type {ShareAnswer} */
  let answer;
  try {
    answer = (await parts.ask(choice.action, match)) ?? {};
  } catch {
    parts.toast(FAILED, 'bad');
    return;
  }
  const note = typeof answer.note === 'string' && answer.note.trim() !== '' ? answer.note.trim() : '';
  if (answer.ok === false) {
    parts.toast(note || FAILED, 'bad');
    return;
  }
  const url = choice.action === 3 ? null : webAddress(answer.url);
  if (url) {
    try {
      await (parts.clipboard ?? navigator.clipboard).writeText(url);
    } catch {
      parts.toast(note || url, 'good');
      return;
    }
  } else if (choice.action !== 3) {
    parts.toast(note || FAILED, note ? 'good' : 'bad');
    return;
  }
  parts.toast(note || choice.done, 'good');
}

/**
 * The little menu of the three ways to share, put into the holder; a second call, a choice or
 * Escape closes it.
 * @param {HTMLElement} holder where the menu goes (after the Share button when one is given)
 * @param {ShareParts} parts
 * @param {number} match
 * @param {HTMLElement | null} [anchor] the Share button
 */
export function toggleShareMenu(holder, parts, match, anchor = null) {
  const open = holder.querySelector('.res-share-menu');
  if (open) {
    open.dispatchEvent(new Event('close'));
    return;
  }
  const escape = (/** @type {KeyboardEvent} */ event) => {
    if (event.key === 'Escape') close();
  };
  const close = () => {
    menu.remove();
    anchor?.setAttribute('aria-expanded', 'false');
    window.removeEventListener('keydown', escape, true);
  };
  const menu = makeElement('div.res-share-menu', { role: 'menu', 'aria-label': 'Share the results' }, ...SHARE_ACTIONS.map((choice) => makeElement('button', {
    type: 'button',
    role: 'menuitem',
    onclick: () => {
      close();
      void shareResults(parts, choice, match);
    },
  }, choice.label)));
  menu.addEventListener('close', close);
  window.addEventListener('keydown', escape, true);
  if (anchor?.parentElement === holder) {
    anchor.after(menu);
    menu.style.left = `${anchor.offsetLeft}px`;
  } else {
    holder.append(menu);
  }
  anchor?.setAttribute('aria-expanded', 'true');
}

/**
 * The share request and its toasts, for either results panel.
 * @param {{ session: any, lines: { toast: (text: string, kind?: string) => void } }} screen
 * @returns {ShareParts}
 */
export function shareParts(screen) {
  const { session, lines } = screen;
  return {
    ask: async (action, match) => (typeof session.shareDo === 'function' ? session.shareDo(action, match) : { ok: false }),
    toast: (text, kind) => lines.toast(text, kind),
  };
}

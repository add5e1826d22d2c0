import { makeElement } from '../shell/dom.js';
import { lookArtKey } from '../classic/panels/look-previews.js';
import { menuBodyFrames } from './body-frames.js';
import { figure } from './character-card.js';
import { WARDROBE_FLAG, inPlay, lookOf, mayWear, wardrobeFailure, wardrobeStatus, wardrobeTag } from './rules/index.js';

/**
 * The spellbook's Appearance and Spell skin tabs: the looks (or skins) the server lists for the
 * character, what each is, and the one to wear. One request at a time; the answer redraws.
 * @typedef {import('./rules/wardrobe.js').WardrobeKind} WardrobeKind
 * @typedef {import('./rules/wardrobe.js').WardrobeRow} WardrobeRow
 */

const NONE = /** @type {WardrobeRow} */ ({ id: '', name: 'None', flags: 1, rank: 0 });

/**
 * @param {{ client: any, character: any, slot: number, kind: WardrobeKind }} parts
 * @returns {HTMLElement}
 */
export function wardrobeTab({ client, character, slot, kind }) {
  const request = kind === 'look' ? (/** @type {string | undefined} */ id) => client.appearances(slot, id) : (/** @type {string | undefined} */ id) => client.spellSkins(slot, id);
  const status = makeElement('p.wardrobe-status', { role: 'status' }, 'Loading...');
  const grid = makeElement('div.wardrobe-grid', { role: 'listbox', 'aria-label': kind === 'look' ? 'Looks' : 'Spell skins' });
  const wear = makeElement('button.primary.wardrobe-wear', { type: 'button', hidden: true });
  /** @type {any} */
  let answer = null;
  let selected = '';
  let pending = false;

  /** @param {string} text @param {boolean} ok */
  const say = (text, ok) => {
    status.textContent = text;
    status.className = `wardrobe-status ${ok ? 'ok' : 'error'}`;
  };
  const rows = () => {
    /** @type {WardrobeRow[]} */
    const listed = answer?.rows ?? [];
    if (kind === 'look') return listed;
    return [{ ...NONE, flags: answer?.current ? WARDROBE_FLAG.wearable : WARDROBE_FLAG.wearable | WARDROBE_FLAG.worn }, ...listed];
  };
  const draw = () => {
    grid.replaceChildren(...rows().map((row) => {
      const tag = wardrobeTag(row, kind);
      const worn = (row.flags & WARDROBE_FLAG.worn) !== 0;
      return makeElement('button.wardrobe-item', {
        type: 'button',
        role: 'option',
        'aria-selected': String(row.id === selected),
        class: worn ? 'worn' : mayWear(row) ? undefined : 'locked',
        'data-id': row.id,
        title: tag ? `${row.name}: ${tag}` : row.name,
        onclick: () => {
          selected = row.id;
          draw();
        },
      },
      kind === 'look' && figure({ class: character.class, model: row.model ?? 0, name: row.name }, { look: lookOf(row.model ?? 0, character.class), figureTitle: row.name },
        { body: { ...menuBodyFrames(), look: lookArtKey(row.id) } }),
      makeElement('span.wardrobe-name', row.name),
      tag && makeElement('span.wardrobe-tag', tag));
    }));
    const chosen = rows().find((row) => row.id === selected);
    const possible = Boolean(chosen && answer && mayWear(chosen) && !inPlay(answer) && !pending);
    wear.hidden = !possible;
    wear.textContent = kind === 'look' ? 'Wear' : chosen?.id === '' ? 'Take off' : 'Equip';
  };
  /** @param {Promise<any>} asked @param {string} [done] */
  const take = (asked, done) => {
    pending = true;
    asked.then((received) => {
      answer = received;
      selected = selected || received.current || '';
      say(done && !received.note ? done : wardrobeStatus(received, kind, character.name), true);
    }, (error) => say(wardrobeFailure(error, kind), false)).finally(() => {
      pending = false;
      draw();
    });
  };
  wear.addEventListener('click', () => {
    const chosen = rows().find((row) => row.id === selected);
    if (!chosen || pending || !mayWear(chosen) || !answer || inPlay(answer)) return;
    say('Saving...', true);
    take(request(chosen.id), 'Saved.');
  });
  take(request(undefined));
  return makeElement('section.wardrobe', status, grid, wear);
}

import { pageRichArt } from '../art/rich-art.js';
import { SkinSwatches, skinArtKey, swatchWidth } from '../art/skin-swatch.js';
import { makeElement } from '../shell/dom.js';
import { lookArtKey } from '../classic/panels/look-previews.js';
import { menuBodyFrames } from './body-frames.js';
import { figure } from './character-card.js';
import { WARDROBE_FLAG, inPlay, lookOf, mayWear, wardrobeFailure, wardrobeStatus, wardrobeTag } from './rules/index.js';

/**
 * The spellbook's Appearance and Spell skin tabs: the looks (or skins) the server lists for the
 * character, what each is, and the one to wear. One request at a time; the answer redraws.
 * Each skin shows its animated swatch (flight and impact), or "(the spells' own art)" for None
 * and for a skin whose art this server does not have.
 * @typedef {import('./rules/wardrobe.js').WardrobeKind} WardrobeKind
 * @typedef {import('./rules/wardrobe.js').WardrobeRow} WardrobeRow
 */

const NONE = /** @type {WardrobeRow} */ ({ id: '', name: 'None', flags: 1, rank: 0 });
const SWATCH_SIZE = 48;
const SWATCH_MS = 60;
const OWN_ART = "(the spells' own art)";

/**
 * A skin's swatch in an item: a canvas drawn again whenever its frames change, which gives way
 * to the words for the spells' own art when the skin has no art here.
 * @param {SkinSwatches} swatches @param {string} key @param {boolean} grey
 */
function swatchView(swatches, key, grey) {
  const canvas = makeElement('canvas.skin-swatch', { width: swatchWidth(SWATCH_SIZE), height: SWATCH_SIZE, 'aria-hidden': 'true' });
  const own = makeElement('span.skin-own-art', { hidden: true }, OWN_ART);
  let shown = '';
  return {
    nodes: [canvas, own],
    /** @param {number} now */
    paint: (now) => {
      const signature = swatches.signature(key, now);
      if (signature === shown) return;
      shown = signature;
      const missing = signature === 'missing';
      canvas.hidden = missing;
      own.hidden = !missing;
      const ctx = /** @type {HTMLCanvasElement} */ (canvas).getContext('2d');
      if (missing || !ctx) return;
      ctx.clearRect(0, 0, canvas.width, canvas.height);
      swatches.draw(ctx, key, { x: 0, y: 0, size: SWATCH_SIZE, now, grey });
    },
  };
}

/**
 * @param {{ client: any, character: any, slot: number, kind: WardrobeKind, skinArt?: import('../art/skin-art.js').SkinArt | null,
 *   now?: () => number }} parts `skinArt` the spell skins' art (the page's own unless given)
 * @returns {{ element: HTMLElement, dispose: () => void }} the tab, and what stops its animation
 */
export function wardrobeTab({ client, character, slot, kind, skinArt = pageRichArt().skins, now = () => performance.now() }) {
  const request = kind === 'look' ? (/** @type {string | undefined} */ id) => client.appearances(slot, id) : (/** @type {string | undefined} */ id) => client.spellSkins(slot, id);
  const status = makeElement('p.wardrobe-status', { role: 'status' }, 'Loading...');
  const grid = makeElement('div.wardrobe-grid', { role: 'listbox', 'aria-label': kind === 'look' ? 'Looks' : 'Spell skins' });
  const wear = makeElement('button.primary.wardrobe-wear', { type: 'button', hidden: true });
  /** @type {any} */
  let answer = null;
  let selected = '';
  let pending = false;
  const swatches = kind === 'skin' ? new SkinSwatches(skinArt) : null;
  /** @type {ReturnType<typeof swatchView>[]} */
  let views = [];
  /** @type {ReturnType<typeof setTimeout> | null} */
  let timer = null;
  let disposed = false;
  const animate = () => {
    timer = null;
    if (disposed || views.length === 0) return;
    const at = now();
    // While another tab shows, the swatches wait.
    if (grid.isConnected) for (const view of views) view.paint(at);
    timer = setTimeout(animate, SWATCH_MS);
  };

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
    views = [];
    grid.replaceChildren(...rows().map((row) => {
      const tag = wardrobeTag(row, kind);
      const worn = (row.flags & WARDROBE_FLAG.worn) !== 0;
      const key = swatches && row.id ? skinArtKey(row) : '';
      const swatch = swatches && key ? swatchView(swatches, key, !worn && !mayWear(row)) : null;
      if (swatch) views.push(swatch);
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
      ...(swatch?.nodes ?? []),
      swatches && !swatch && makeElement('span.skin-own-art', OWN_ART),
      makeElement('span.wardrobe-name', row.name),
      tag && makeElement('span.wardrobe-tag', tag));
    }));
    const chosen = rows().find((row) => row.id === selected);
    const possible = Boolean(chosen && answer && mayWear(chosen) && !inPlay(answer) && !pending);
    wear.hidden = !possible;
    wear.textContent = kind === 'look' ? 'Wear' : chosen?.id === '' ? 'Take off' : 'Equip';
    if (timer === null) animate();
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
  return {
    element: makeElement('section.wardrobe', status, grid, wear),
    dispose: () => {
      disposed = true;
      if (timer !== null) clearTimeout(timer);
      timer = null;
    },
  };
}

import { makeElement } from '../shell/dom.js';
import { LOADOUTS, LOADOUT_ACTION, loadoutKeys, loadoutName, sameKeys } from './rules/index.js';

/**
 * The spellbook's "Loadouts": four named sets of readied spells kept on the server. One action
 * at a time; the server's note shows below the cards.
 *
 * @typedef {object} LoadoutBar the readied spells the box works on
 * @property {() => number[]} keys the readied spells now
 * @property {() => boolean} unsaved whether they differ from what the server keeps
 * @property {(keys: number[]) => void} loaded a loadout was loaded: its spells as the server keeps them
 * @property {() => string} clear empties every slot and gives the note to show
 */

/** @type {WeakMap<object, boolean>} */
const busy = new WeakMap();

/**
 * @param {{ client: any, slot: number, bar: LoadoutBar, book: any, draw: () => void, say: (text: string, ok: boolean) => void }} parts
 */
export function loadoutsBox({ client, slot, bar, book, draw, say }) {
  const stored = client.loadouts?.get(slot) ?? null;
  const noteLine = makeElement('p.loadout-note', { role: 'status' });
  const box = makeElement('section.loadouts', makeElement('h3', 'Loadouts'));
  if (!stored) {
    box.append(makeElement('p.loadout-status', 'Loading your loadouts...'));
    // Drawn again only once the list is there: drawing without it would ask again.
    client.loadoutAction(slot, LOADOUT_ACTION.list).then(() => client.loadouts?.get(slot) && draw(), (/** @type {Error} */ error) => {
      noteLine.textContent = error.message;
    });
    box.append(noteLine);
    return box;
  }
  const active = stored.active === null ? null : stored.loadouts[stored.active];
  const differs = active ? !sameKeys(loadoutKeys(active.keys), loadoutKeys(bar.keys())) : false;
  box.append(makeElement('p.loadout-status', active ? `Active: ${active.name}${differs ? ' - changed since loaded or saved' : ''}` : 'No loadout active.'));

  /** @param {number} action @param {number} index @param {string} [name] */
  const run = async (action, index, name = '') => {
    if (busy.get(client)) return;
    busy.set(client, true);
    try {
      const result = await client.loadoutAction(slot, action, index, name, bar.keys());
      const note = result?.note ?? client.loadouts.get(slot)?.note ?? '';
      if (action === LOADOUT_ACTION.load) {
        const loaded = client.loadouts.get(slot)?.loadouts[index];
        if (loaded) bar.loaded(loaded.keys);
      }
      draw();
      say(note, true);
    } catch (error) {
      say(error instanceof Error ? error.message : String(error), false);
    } finally {
      busy.set(client, false);
    }
  };
  const spellNames = (/** @type {number[]} */ keys) => keys.filter((key) => key > 0).map((key) => book?.get(key)?.name ?? `#${key}`);
  const askName = (/** @type {string} */ proposed, /** @type {(name: string) => void} */ done) => {
    const typed = globalThis.prompt('Name the loadout', proposed);
    if (typed === null) return;
    const { name, error } = loadoutName(typed);
    if (error) say(error, false);
    else done(name);
  };

  const cards = Array.from({ length: LOADOUTS }, (_, index) => {
    const loadout = stored.loadouts[index];
    if (!loadout) {
      return makeElement('div.loadout-card.empty', makeElement('span', `${index + 1} Empty`),
        makeElement('button', { type: 'button', onclick: () => askName(`Loadout ${index + 1}`, (name) => run(LOADOUT_ACTION.save, index, name)) }, 'Save current here'));
    }
    const names = spellNames(loadout.keys);
    const isActive = stored.active === index;
    return makeElement('div.loadout-card', { 'data-loadout': index },
      makeElement('span.loadout-name', `${index + 1} ${loadout.name}`),
      isActive && makeElement('span.tag', differs ? 'active *' : 'active'),
      makeElement('span.loadout-count', `${names.length} spell${names.length === 1 ? '' : 's'}`),
      makeElement('span.loadout-spells', names.length ? names.join(', ') : 'no spells'),
      makeElement('button', {
        type: 'button',
        onclick: () => {
          if (bar.unsaved() && !globalThis.confirm(`Load "${loadout.name}"? It replaces the readied spells you have not saved.`)) return;
          run(LOADOUT_ACTION.load, index);
        },
      }, 'Load'),
      makeElement('button', { type: 'button', onclick: () => globalThis.confirm(`Replace "${loadout.name}" with the spells readied now?`) && run(LOADOUT_ACTION.save, index, loadout.name) }, 'Save here'),
      makeElement('button', { type: 'button', onclick: () => askName(loadout.name, (name) => run(LOADOUT_ACTION.rename, index, name)) }, 'Rename'),
      makeElement('button', { type: 'button', onclick: () => globalThis.confirm(`Delete the loadout "${loadout.name}"?`) && run(LOADOUT_ACTION.delete, index) }, 'Delete'));
  });
  box.append(makeElement('div.loadout-cards', ...cards));
  if (bar.keys().some((key) => key > 0)) {
    box.append(makeElement('button.clear-all', {
      type: 'button',
      onclick: () => {
        if (!globalThis.confirm('Clear all readied spells? Every slot will be empty.')) return;
        say(bar.clear(), true);
      },
    }, 'Clear all'));
  }
  box.append(noteLine);
  return box;
}

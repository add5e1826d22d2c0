import {
  CRESCENDO_MAX, NO_SONG_NOTE, ROTATION_CLOSED, songBar, songCycleApplies, songCycleMessage, songQueueChoices, songRotationOpens,
  songToStop,
} from '../arena/index.js';
import { SONG_FAMILY_COLOURS } from '../spells/index.js';
import { clearChildren, makeElement } from '../shell/dom.js';

/**
 * The Bard's two song bars, the stop-song key and the song rotation dialog.
 *
 * @typedef {object} SongParts
 * @property {any} session the own songs are its `songs` and `songs2`, by bard id
 * @property {(message: { type: string } & Record<string, number>) => void} send
 * @property {(songId: number) => string | undefined} nameOf
 * @property {() => void} forgetTap the casting's song tap
 * @property {(text: string) => void} note
 * @property {() => void} release lets go of pointer lock and held keys
 */

const BAR_TITLE = 'Your song - click (or press its key again) to let it fall silent';

export class SongBars {
  /** @type {(import('../arena/song-rules.js').SongBar | null)[]} */
  shown = [null, null];
  #signatures = ['', ''];
  /** The song id and stacks each bar was last built from (-1: never). */
  #last = [-1, -1, -1, -1];
  /** @type {number[]} the rotation queue kept for the next opening */
  queue = [0, 0, 0];
  pin = 0;

  /** @param {SongParts} parts */
  constructor(parts) {
    this.parts = parts;
    this.bars = [0, 1].map((index) => {
      const button = /** @type {HTMLButtonElement} */ (makeElement('button.song-bar', { type: 'button', hidden: true, title: BAR_TITLE, 'data-slot': String(index) }));
      button.addEventListener('click', () => {
        const bar = this.shown[index];
        if (bar) this.silenceSong(bar.songId);
      });
      return button;
    });
    this.element = makeElement('div.song-bars', ...this.bars);
    this.dialog = null;
  }

  /** The own songs now, read from the session. @returns {[any, any]} */
  ownSlots() {
    const { session } = this.parts;
    const self = session.arenaPlayerId;
    return [session.songs?.get?.(self) ?? null, session.songs2?.get?.(self) ?? null];
  }

  /** Brings both bars in line with the own song slots; nothing is built while they stay the same. */
  refresh() {
    const { session } = this.parts;
    const self = session.arenaPlayerId;
    this.#refreshSlot(0, session.songs?.get?.(self) ?? null);
    this.#refreshSlot(1, session.songs2?.get?.(self) ?? null);
  }

  /** @param {number} index @param {any} slot */
  #refreshSlot(index, slot) {
    const songId = slot && Number.isInteger(slot.songId) ? slot.songId : 0;
    const stacks = slot && Number.isInteger(slot.stacks) ? slot.stacks : 0;
    if (this.#last[2 * index] === songId && this.#last[2 * index + 1] === stacks) return;
    this.#last[2 * index] = songId;
    this.#last[2 * index + 1] = stacks;
    this.update(index, songBar(slot, this.parts.nameOf));
  }

  /**
   * @param {number} index 0 or 1
   * @param {import('../arena/song-rules.js').SongBar | null} bar
   */
  update(index, bar) {
    this.shown[index] = bar;
    const signature = bar ? `${bar.songId}:${bar.name}:${bar.stacks}` : '';
    if (signature === this.#signatures[index]) return;
    this.#signatures[index] = signature;
    const button = this.bars[index];
    button.hidden = bar === null;
    if (!bar) {
      clearChildren(button);
      return;
    }
    button.style.setProperty('--sg', SONG_FAMILY_COLOURS[bar.family] ?? '#ccc');
    button.dataset.family = bar.family;
    button.dataset.stacks = String(bar.stacks);
    button.setAttribute('aria-label', `${bar.name}: Crescendo ${bar.stacks} of ${bar.max}`);
    const pips = Array.from({ length: CRESCENDO_MAX }, (_, pip) => makeElement(`span.song-pip${pip < bar.stacks ? '.lit' : ''}`));
    clearChildren(button).append(makeElement('span.song-name', bar.name), makeElement('span.song-pips', ...pips));
  }

  /** @returns {number[]} the own songs playing */
  playing() {
    return this.ownSlots().map((slot) => (slot && Number.isInteger(slot.songId) ? slot.songId : 0)).filter((id) => id !== 0);
  }

  /** @param {number} songId */
  silenceSong(songId) {
    this.parts.forgetTap();
    this.parts.send({ type: 'stopSong', songId });
  }

  /** The stop-song key. @param {number} readied the readied spell */
  stopKey(readied) {
    const song = songToStop(this.playing(), readied);
    if (song === null) this.parts.note(NO_SONG_NOTE);
    else this.silenceSong(song);
  }

  /** A `bardSong` event of kind 4 sets the remembered pin. @param {any} event */
  songEvent(event) {
    if (event?.kind === 4 && Number.isInteger(event.songId)) this.pin = event.songId;
  }

  /**
   * The song rotation dialog, when the rotation is open to the player.
   * @param {{ level: number, teamArena: boolean, rules: number, castable: number[] }} facts
   * @param {HTMLElement} root where the dialog shows
   */
  openSongCycle({ level, teamArena, rules, castable }, root) {
    if (!songRotationOpens(level, teamArena, rules)) {
      this.parts.note(ROTATION_CLOSED);
      return null;
    }
    this.closeSongCycle();
    this.parts.release();
    const name = (/** @type {number} */ id) => this.parts.nameOf(id) ?? `Song ${id}`;
    const options = (/** @type {number[]} */ ids, /** @type {string} */ empty, /** @type {number} */ chosen) => [
      makeElement('option', { value: '0' }, empty),
      ...ids.map((id) => makeElement('option', { value: String(id), selected: id === chosen }, name(id))),
    ];
    const auto = /** @type {HTMLInputElement} */ (makeElement('input', { type: 'checkbox', name: 'auto', checked: this.pin !== 0 }));
    const pin = /** @type {HTMLSelectElement} */ (makeElement('select', { name: 'pin' }, ...options(this.playing(), 'Play a friendly song first', this.pin)));
    const choices = songQueueChoices(castable);
    const queue = [0, 1, 2].map((place) => /** @type {HTMLSelectElement} */ (makeElement('select', { name: `queue${place + 1}` },
      ...options(choices, 'Empty', this.queue[place] ?? 0))));
    const apply = /** @type {HTMLButtonElement} */ (makeElement('button.song-apply', { type: 'button' }, 'Apply'));
    const cycle = () => ({ auto: auto.checked, pin: Number(pin.value), queue: queue.map((select) => Number(select.value)) });
    const fields = [pin, ...queue];
    const check = () => {
      const chosen = fields.map((select) => Number(select.value));
      fields.forEach((select, at) => {
        for (const option of /** @type {HTMLOptionElement[]} */ ([...select.options])) {
          const id = Number(option.value);
          option.disabled = id !== 0 && chosen.some((other, where) => where !== at && other === id);
        }
      });
      apply.disabled = !songCycleApplies(cycle());
    };
    for (const field of [auto, ...fields]) field.addEventListener('change', check);
    apply.addEventListener('click', () => {
      const chosen = cycle();
      if (!songCycleApplies(chosen)) return;
      this.queue = chosen.queue;
      this.pin = chosen.auto ? chosen.pin : 0;
      this.parts.send({ type: 'songCycle', ...songCycleMessage(chosen) });
      this.closeSongCycle();
    });
    const dialog = makeElement('div.song-cycle', { role: 'dialog', 'aria-label': 'Song rotation' },
      makeElement('h2', 'Song rotation'),
      makeElement('p', 'Keep one song playing. The other slot changes every 12 seconds and costs the usual spell points.'),
      makeElement('label', auto, ' Auto-cycle'),
      makeElement('label', 'Pinned song ', pin),
      ...queue.map((select, place) => makeElement('label', `Queue ${place + 1} `, select)),
      makeElement('div.song-cycle-buttons', apply, makeElement('button.song-cancel', { type: 'button', onclick: () => this.closeSongCycle() }, 'Cancel')));
    dialog.addEventListener('keydown', (event) => {
      event.stopPropagation();
      if (event.code === 'Escape') this.closeSongCycle();
    });
    check();
    root.append(dialog);
    this.dialog = dialog;
    return dialog;
  }

  closeSongCycle() {
    this.dialog?.remove();
    this.dialog = null;
  }

  dispose() {
    this.closeSongCycle();
    this.element.remove();
  }
}

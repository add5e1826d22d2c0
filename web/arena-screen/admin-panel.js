import { adminCommand, MUTE_DURATIONS } from '../arena/index.js';
import { EVENTS, FINALES, isEventId, isFinaleId, themedEvent, themedFinale } from '../catalogue/index.js';
import { clearChildren, makeElement } from '../shell/dom.js';
import { prefStore } from '../shell/pref-store.js';

/**
 * The administrator and moderator panel: buttons and fields that build the same chat commands
 * an administrator could type, a question before the destructive ones, and the server's
 * answers. The server decides every right; the panel only opens for accounts it marks.
 *
 * @typedef {'admin' | 'mod'} PanelMode
 * @typedef {object} AdminParts
 * @property {(text: string) => void} send sends a chat line
 * @property {() => void} release lets go of pointer lock, held keys and touch
 * @property {(open: boolean) => void} opened the input is told
 * @property {() => string[]} running the arena's running events and effects
 * @property {() => string | null} theme the season's monster theme, if any
 * @property {() => boolean} halloweenLights
 * @property {() => number} topLevel the game's top level, for bot levels
 * @property {() => number} now milliseconds
 */

const LOCK_MS = 1200;
const NOW_EVERY_MS = 500;
const REPLY_MS = 8000;
const FEEDBACK_LINES = 6;
const TAB_KEYS = { admin: 'adminTab', mod: 'modTab' };
const TABS = {
  admin: [['events', 'Events'], ['lighting', 'Lighting'], ['arena', 'Arena'], ['other', 'Other']],
  mod: [['events', 'Events'], ['bots', 'Bots'], ['players', 'Players & chat']],
};

export class AdminPanel {
  /** @type {PanelMode | null} */
  mode = null;
  sentAt = -Infinity;
  /** @type {Map<HTMLButtonElement, number>} buttons locked until */
  #locked = new Map();
  /** @type {ReturnType<typeof setTimeout> | null} */
  #timer = null;
  /** @type {{ text: string, button: HTMLButtonElement | null } | null} */
  #pending = null;

  /** @param {AdminParts} parts */
  constructor(parts) {
    this.parts = parts;
    this.title = makeElement('h2.admin-title');
    this.nowLine = makeElement('p.admin-now', { 'aria-live': 'off' });
    this.quick = makeElement('div.admin-quick');
    this.tabs = makeElement('div.admin-tabs', { role: 'tablist' });
    this.body = makeElement('div.admin-body', { role: 'tabpanel' });
    this.question = makeElement('div.admin-confirm', { hidden: true });
    this.feedback = makeElement('ul.admin-feedback', { 'aria-live': 'polite' });
    this.element = makeElement('div.admin-panel', { hidden: true, role: 'dialog', 'aria-label': 'Arena panel' },
      makeElement('div.admin-head', this.title,
        makeElement('button.admin-close', { type: 'button', title: 'Close (Esc)', onclick: () => this.close() }, '×')),
      this.nowLine, this.quick, this.tabs, this.body, this.question, this.feedback);
    this.element.addEventListener('keydown', (event) => this.#key(event));
  }

  isOpen() {
    return this.mode !== null;
  }

  /** @param {PanelMode} mode */
  open(mode) {
    this.parts.release();
    this.mode = mode;
    this.parts.opened(true);
    this.title.textContent = mode === 'admin' ? 'Administrator panel' : 'Moderator panel';
    this.#cancelQuestion();
    this.#buildQuick();
    const stored = prefStore.get(TAB_KEYS[mode]);
    this.#showTab(TABS[mode].some(([id]) => id === stored) ? /** @type {string} */ (stored) : 'events');
    this.element.hidden = false;
    window.addEventListener('keydown', this.#outsideKey, true);
    this.#refreshNow();
    this.#schedule();
    /** @type {HTMLElement | null} */ (this.element.querySelector('button, input, select'))?.focus();
  }

  close() {
    if (this.mode === null) return;
    this.mode = null;
    this.element.hidden = true;
    window.removeEventListener('keydown', this.#outsideKey, true);
    this.#cancelQuestion();
    this.parts.opened(false);
    this.#stopTimer();
  }

  /**
   * A system line from the server: shown as a reply for a while after a send.
   * @param {string} text
   */
  reply(text) {
    if (this.mode === null || this.parts.now() - this.sentAt > REPLY_MS) return;
    this.#feedback(text, 'reply');
  }

  dispose() {
    this.close();
    this.#locked.clear();
    this.element.remove();
  }

  #buildQuick() {
    const theme = this.parts.theme();
    const monster = theme ? themedEvent('monsters', theme) : null;
    const monsterId = monster ? 'monsters' : 'chaos-goblin';
    const buttons = [
      this.#button(`${monster ? monster.name : 'Chaos Goblin'} now`, () => adminCommand('event', { id: monsterId, known: (/** @type {string} */ id) => id === monsterId })),
      this.#button('Random event', () => adminCommand('event', { id: 'random' })),
      this.#button('End event', () => adminCommand('eventOff')),
    ];
    if (this.mode === 'admin') {
      buttons.push(this.#button('Night on', () => adminCommand('night', {})), this.#button('Night off', () => adminCommand('night', { off: true })));
      if (this.parts.halloweenLights()) {
        buttons.push(this.#button('Halloween on', () => adminCommand('halloween', {})),
          this.#button('Halloween off', () => adminCommand('halloween', { off: true })));
      }
    }
    clearChildren(this.quick).append(...buttons);
  }

  /** @param {string} id */
  #showTab(id) {
    const mode = /** @type {PanelMode} */ (this.mode);
    prefStore.set(TAB_KEYS[mode], id);
    clearChildren(this.tabs).append(...TABS[mode].map(([tab, label]) => makeElement('button.admin-tab', {
      type: 'button', role: 'tab', 'aria-selected': tab === id ? 'true' : 'false', 'data-tab': tab, onclick: () => this.#showTab(tab),
    }, label)));
    clearChildren(this.body).append(...this.#tabRows(id));
  }

  /** @param {string} id @returns {HTMLElement[]} */
  #tabRows(id) {
    if (id === 'events') return this.#eventRows();
    if (id === 'lighting') return [this.#minutesRow('Night', 'night', 10), this.#minutesRow('Halloween blackout', 'halloween', 5)];
    if (id === 'arena') {
      return [
        this.#minutesRow('Everyone flies', 'fly', 5), this.#minutesRow('Nobody can cast', 'valhalla', 5),
        this.#row('Players', this.#button('Summon everyone', () => adminCommand('summon')),
          this.#button('Invulnerable', () => adminCommand('invuln')), this.#button('God mode', () => adminCommand('god'))),
        this.#matchRow(), ...this.#botRows(),
      ];
    }
    if (id === 'bots') return this.#botRows();
    return this.#playerRows();
  }

  #eventRows() {
    const theme = this.parts.theme();
    const select = /** @type {HTMLSelectElement} */ (makeElement('select.admin-event', { title: 'The event to start' },
      makeElement('optgroup', { label: 'Events' },
        ...EVENTS.map((event) => makeElement('option', { value: `event:${event.id}` }, (theme && themedEvent(event.id, theme)?.name) || event.name)),
        makeElement('option', { value: 'event:random' }, 'Random')),
      makeElement('optgroup', { label: 'Finale' },
        ...FINALES.filter((finale) => !finale.theme).map((finale) => makeElement('option', { value: `finale:${finale.id}` },
          `${(theme && themedFinale(finale.id, theme)?.name) || finale.name} (${finale.parts.join(' + ')})`)),
        makeElement('option', { value: 'finale:random' }, 'Random finale'))));
    const start = () => {
      const [kind, id] = select.value.split(':');
      return kind === 'finale'
        ? adminCommand('finale', { id, known: isFinaleId })
        : adminCommand('event', { id, known: isEventId });
    };
    return [
      this.#row('Event', select, this.#button('Start', start)),
      this.#row('', this.#button('List events', () => adminCommand('eventList')), this.#button('End event', () => adminCommand('eventOff'))),
    ];
  }

  /** @param {string} label @param {string} action @param {number} max */
  #minutesRow(label, action, max) {
    const minutes = this.#field(`${action}-minutes`, `Minutes (1-${max})`, 'numeric');
    return this.#row(label, minutes,
      this.#button(`${label} on`, () => adminCommand(action, { minutes: minutes.value })),
      this.#button(`${label} off`, () => adminCommand(action, { off: true })));
  }

  #matchRow() {
    const team = /** @type {HTMLSelectElement} */ (makeElement('select.admin-team', { title: 'The winning side (none: a draw)' },
      makeElement('option', { value: '' }, 'Draw'), makeElement('option', { value: 'chaos' }, 'Chaos'),
      makeElement('option', { value: 'order' }, 'Order'), makeElement('option', { value: 'balance' }, 'Balance')));
    return this.#row('Match', this.#button('Status', () => adminCommand('match')), team,
      this.#button('End match', () => adminCommand('match', { op: 'end', team: team.value })),
      this.#button('Restart match', () => adminCommand('match', { op: 'restart' })));
  }

  #botRows() {
    const count = this.#field('bots', 'Per team (0-8)', 'numeric');
    const level = this.#field('botlevel', 'Level or auto', 'text');
    const skill = /** @type {HTMLSelectElement} */ (makeElement('select.admin-skill', { title: 'Bot skill' },
      makeElement('option', { value: 'random' }, 'Random'),
      ...['Novice', 'Apprentice', 'Adept', 'Veteran', 'Master'].map((name, index) => makeElement('option', { value: String(index + 1) }, name))));
    return [
      this.#row('Bots', ...['on', 'off', 'clear', 'status'].map((op) => this.#button(`Bots ${op}`, () => adminCommand('bots', { op }))),
        count, this.#button('Set per team', () => adminCommand('bots', { op: 'count', count: count.value }))),
      this.#row('Bot level', level, this.#button('Set level', () => adminCommand('botlevel', { level: level.value, top: this.parts.topLevel() }))),
      this.#row('Bot skill', skill, this.#button('Set skill', () => adminCommand('botdiff', { skill: skill.value }))),
    ];
  }

  #playerRows() {
    const name = this.#field('name', 'Player name', 'text');
    const reason = this.#field('reason', 'Reason (optional)', 'text');
    const duration = /** @type {HTMLSelectElement} */ (makeElement('select.admin-duration', { title: 'How long' },
      ...MUTE_DURATIONS.map((value) => makeElement('option', { value }, value))));
    const text = this.#field('announce', 'Message to every signed-in player', 'text');
    text.maxLength = 400;
    const number = this.#field('announce-number', 'Number (1 the newest)', 'numeric');
    const fields = () => ({ name: name.value, reason: reason.value });
    return [
      this.#row('Players', this.#button('Who is on', () => adminCommand('who')), name, reason),
      this.#row('', this.#button('Look up', () => adminCommand('whois', fields())), this.#button('Kick', () => adminCommand('kick', fields())),
        duration, this.#button('Mute', () => adminCommand('mute', { ...fields(), duration: duration.value })),
        this.#button('Unmute', () => adminCommand('unmute', fields())), this.#button('Delete last line', () => adminCommand('delchat', fields()))),
      this.#row('Chat', this.#button('Clear tavern chat', () => adminCommand('clearchat'))),
      this.#row('Broadcast', text, this.#button('Announce', () => adminCommand('announce', { text: text.value })),
        this.#button('List', () => adminCommand('announceList')), number,
        this.#button('Delete', () => adminCommand('announceDelete', { number: number.value }))),
      this.#row('', this.#button('Help', () => adminCommand(this.mode === 'admin' ? 'adminHelp' : 'modHelp'))),
    ];
  }

  /** @param {string} label @param {...HTMLElement} children */
  #row(label, ...children) {
    return makeElement('div.admin-row', label ? makeElement('span.admin-label', label) : null, ...children);
  }

  /** @param {string} name @param {string} title @param {string} mode */
  #field(name, title, mode) {
    return /** @type {HTMLInputElement} */ (makeElement('input.admin-field', { name, title, placeholder: title, inputmode: mode, autocomplete: 'off' }));
  }

  /**
   * @param {string} label
   * @param {() => import('../arena/admin-commands.js').AdminCommand} build
   */
  #button(label, build) {
    const button = /** @type {HTMLButtonElement} */ (makeElement('button.admin-button', { type: 'button' }, label));
    button.addEventListener('click', () => this.#press(button, build()));
    return button;
  }

  /**
   * @param {HTMLButtonElement} button
   * @param {import('../arena/admin-commands.js').AdminCommand} command
   */
  #press(button, command) {
    if (button.disabled) return;
    if (!command.ok) {
      this.#feedback(command.error, 'error');
      return;
    }
    if (command.confirm) {
      this.#ask(command.confirm, command.text, button);
      return;
    }
    this.#send(command.text, button);
  }

  /** @param {string} question @param {string} text @param {HTMLButtonElement} button */
  #ask(question, text, button) {
    this.#pending = { text, button };
    const yes = makeElement('button.admin-yes', { type: 'button', onclick: () => this.#confirmed() }, 'Yes');
    clearChildren(this.question).append(makeElement('p', question), makeElement('code', text), yes,
      makeElement('button.admin-cancel', { type: 'button', onclick: () => this.#cancelQuestion() }, 'Cancel'));
    this.question.hidden = false;
    yes.focus();
  }

  #confirmed() {
    const pending = this.#pending;
    this.#cancelQuestion();
    if (pending) this.#send(pending.text, pending.button);
  }

  #cancelQuestion() {
    this.#pending = null;
    this.question.hidden = true;
    clearChildren(this.question);
  }

  /** @param {string} text @param {HTMLButtonElement | null} button */
  #send(text, button) {
    this.sentAt = this.parts.now();
    this.parts.send(text);
    this.#feedback(`> ${text}`, 'sent');
    if (button) {
      button.disabled = true;
      this.#locked.set(button, this.sentAt + LOCK_MS);
      this.#schedule();
    }
  }

  /** @param {string} text @param {string} kind */
  #feedback(text, kind) {
    this.feedback.append(makeElement(`li.admin-${kind}`, text));
    while (this.feedback.childElementCount > FEEDBACK_LINES) this.feedback.firstElementChild?.remove();
  }

  #refreshNow() {
    const running = this.parts.running();
    this.nowLine.textContent = running.length === 0 ? 'Now: no event or arena effect.' : `Now: ${running.join(' · ')}`;
  }

  /** The panel's one timer: the next "Now:" refresh or button unlock, whichever comes first. */
  #schedule() {
    this.#stopTimer();
    const now = this.parts.now();
    let next = this.mode === null ? Infinity : NOW_EVERY_MS;
    for (const until of this.#locked.values()) next = Math.min(next, Math.max(0, until - now));
    if (next === Infinity) return;
    this.#timer = setTimeout(() => this.#tick(), next);
  }

  #tick() {
    this.#timer = null;
    const now = this.parts.now();
    for (const [button, until] of this.#locked) {
      if (until > now) continue;
      button.disabled = false;
      this.#locked.delete(button);
    }
    if (this.mode !== null) this.#refreshNow();
    this.#schedule();
  }

  #stopTimer() {
    if (this.#timer !== null) clearTimeout(this.#timer);
    this.#timer = null;
  }

  /** Keys typed while the panel is open stay with it, wherever the focus is. @param {KeyboardEvent} event */
  #outsideKey = (event) => {
    if (this.element.contains(/** @type {Node} */ (event.target))) return;
    this.#key(event);
  };

  /** @param {KeyboardEvent} event */
  #key(event) {
    event.stopPropagation();
    if (event.code !== 'Escape') return;
    event.preventDefault();
    if (this.#pending) this.#cancelQuestion();
    else this.close();
  }
}

import { makeElement } from '../shell/dom.js';
import { prefStore } from '../shell/pref-store.js';

/**
 * The tavern's chat panel: the lines, the input and, for a guild member, the channel. A line
 * that begins with "/" or "@" goes as typed; on the guild channel others get "/g " in front.
 * An empty line sends the messages held while reconnecting.
 */

const CHAT_MOST = 200;
const PLACEHOLDERS = { all: 'Say something, or /dm name message', guild: 'Say something to your guild' };

/**
 * What a typed line sends, or null for an empty line.
 * @param {string} text @param {'all' | 'guild'} channel
 */
export function chatToSend(text, channel) {
  if (text.trim() === '') return null;
  if (channel === 'guild' && !/^[/@]/.test(text)) return `/g ${text}`;
  return text;
}

/** @param {any} client @returns {{ element: HTMLElement, draw: () => void }} */
export function tavernChat(client) {
  const inGuild = Boolean(client.guild);
  /** @type {'all' | 'guild'} */
  let channel = inGuild && prefStore.get('chat.to') === 'guild' ? 'guild' : 'all';
  const lines = makeElement('div.chat-lines', { role: 'log' });
  const input = /** @type {HTMLInputElement} */ (makeElement('input.chat-input', { maxlength: CHAT_MOST, placeholder: PLACEHOLDERS[channel], 'aria-label': 'Chat' }));
  const select = /** @type {HTMLSelectElement} */ (makeElement('select.chat-channel', { 'aria-label': 'Channel', hidden: !inGuild },
    makeElement('option', { value: 'all' }, 'All'), makeElement('option', { value: 'guild' }, 'Guild')));
  select.value = channel;
  select.addEventListener('change', () => {
    channel = select.value === 'guild' ? 'guild' : 'all';
    prefStore.set('chat.to', channel);
    input.placeholder = PLACEHOLDERS[channel];
  });
  input.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter') return;
    const text = chatToSend(input.value, channel);
    input.value = '';
    if (text === null) client.flushHeld();
    else client.chat(text);
  });
  const draw = () => {
    lines.replaceChildren(...(client.tavernChat ?? []).slice(-100).map((/** @type {any} */ line) => makeElement('p.chat-line', line.unsent ? { class: 'unsent' } : {},
      makeElement('b', line.name), ': ', line.text)));
    lines.scrollTop = lines.scrollHeight;
  };
  return { element: makeElement('section.tavern-chat', makeElement('h3', 'Tavern'), lines, makeElement('div.chat-send', select, input)), draw };
}

import { CLASSIC_FILTERS } from '../../hud/chat-settings.js';
import { foldClassicText } from '../fold-classic-text.js';
import { FONT, INK } from '../kit/classic-kit.js';

/**
 * The chat area: the chat model's lines wrapped to the chat width, the rows that fit from
 * the bottom (scrolled back by the wheel), the input line with its hint and the filter word.
 * @typedef {import('../kit/classic-kit.js').ClassicKit} ClassicKit
 * @typedef {import('../stage/classic-stage.js').ClassicStage} ClassicStage
 * @typedef {ReturnType<typeof import('./hud-layout.js').hudLayout>} HudLayout
 * @typedef {{ text: string, ink: import('../kit/classic-kit.js').Ink, time: string }} ChatRow
 */

export const CHAT_HINTS = [
  'Enter to chat, /dm name to message someone, /t team, /g guild',
  'Enter to chat, /dm name to message, /t team, /g guild',
  'Enter to chat, /dm name msg, /t team, /g guild',
  'Chat; /dm name msg, /t team, /g guild',
];

const CATEGORY_INKS = /** @type {Record<string, number>} */ ({ team: INK.green, whisper: INK.blue, admin: INK.red, kills: INK.red, feats: INK.green, system: INK.grey });

/** @param {string} id */
export const classicFilter = (id) => CLASSIC_FILTERS.find((filter) => filter.id === id) ?? CLASSIC_FILTERS[0];

/** The filter after this one. @param {string} id */
export function nextClassicFilter(id) {
  const at = CLASSIC_FILTERS.indexOf(classicFilter(id));
  return CLASSIC_FILTERS[(at + 1) % CLASSIC_FILTERS.length];
}

/**
 * The rows of the lines a filter shows, each wrapped to the width.
 * @param {ClassicKit} kit @param {{ cat: string, text: string, at: number }[]} lines @param {string} filter
 * @param {number} width @param {boolean} times
 * @returns {ChatRow[]}
 */
export function chatRows(kit, lines, filter, width, times) {
  const cats = new Set(classicFilter(filter).cats);
  /** @type {ChatRow[]} */
  const rows = [];
  for (const line of lines) {
    if (!cats.has(/** @type {any} */ (line.cat)) && line.cat !== 'admin') continue;
    const time = times ? `${new Date(line.at).toTimeString().slice(0, 5)} ` : '';
    const ink = CATEGORY_INKS[line.cat] ?? INK.normal;
    kit.wrap(time + foldClassicText(line.text), width, FONT.chat).forEach((text, i) => rows.push({ text, ink, time: i === 0 ? time : '' }));
  }
  return rows;
}

/**
 * How far back the chat is scrolled: never past the oldest row.
 * @param {number} scroll @param {number} rows @param {number} fits
 */
export function clampChatScroll(scroll, rows, fits) {
  return Math.max(0, Math.min(scroll, Math.max(0, rows - fits)));
}

/** How many chat rows fit between the chat's top and bottom. @param {HudLayout} layout */
export const chatFits = (layout) => Math.max(1, Math.floor((layout.chat.bottom - layout.chat.top) / layout.chat.step));

/**
 * @param {CanvasRenderingContext2D} ctx @param {ClassicKit} kit @param {ClassicStage} stage @param {HudLayout} layout
 * @param {{ rows: ChatRow[], scroll: number, input: HTMLInputElement | null, filter: string, cycle: () => void, focus: () => void }} chat
 */
export function drawChat(ctx, kit, stage, layout, chat) {
  const area = layout.chat;
  const step = area.step;
  const fits = chatFits(layout);
  const scroll = clampChatScroll(chat.scroll, chat.rows.length, fits);
  const end = chat.rows.length - scroll;
  const shown = chat.rows.slice(Math.max(0, end - fits), end);
  shown.forEach((row, i) => {
    const y = area.bottom - (shown.length - i) * step;
    kit.text(ctx, row.text, FONT.chat, row.ink, area.x, y);
    if (row.time) stage.region({ id: `chat-row-${end - shown.length + i}`, rect: { x: area.x, y, w: area.w, h: step }, label: row.time.trim() });
  });
  if (scroll > 0) kit.textRight(ctx, `** ${scroll} lines back **`, FONT.chat, INK.grey, area.x + area.w, area.top - step);
  const line = layout.chatInput;
  const filter = classicFilter(chat.filter);
  const word = { x: line.x + line.w - kit.measure(filter.label, FONT.chat) - 2, y: line.y, w: kit.measure(filter.label, FONT.chat) + 2, h: line.h };
  const room = word.x - line.x - 4;
  const input = chat.input;
  if (input && (input.value || document.activeElement === input)) {
    kit.text(ctx, foldClassicText(stage.inputText(input, FONT.chat, room)), FONT.chat, INK.blue, line.x, line.y + 2);
  } else {
    const hint = CHAT_HINTS.find((text) => kit.measure(text, FONT.chat) <= room);
    if (hint) kit.text(ctx, hint, FONT.chat, INK.grey, line.x, line.y + 2);
  }
  stage.region({ id: 'chat-line', rect: { ...line, w: room }, onClick: () => chat.focus() });
  kit.text(ctx, filter.label, FONT.chat, stage.over(word) ? INK.red : INK.normal, word.x, line.y + 2);
  stage.region({ id: 'chat-filter', rect: word, label: 'Click: the next chat filter', onClick: () => chat.cycle() });
}

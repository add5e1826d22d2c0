import { makeElement } from '../shell/dom.js';

/**
 * The arena's lines in the chat box and its short toasts: a line is a text or a list of parts
 * (texts and player references), drawn as text only, with its class and chat category. The
 * `ArenaOutput` of the simulation writes through here.
 *
 * @typedef {import('../hud/chat-categories.js').Category} Category
 * @typedef {import('../arena/line-words.js').LinePart | Node} LinePart a text, a player reference with its shown text, or
 *   a control of the line (a button)
 * @typedef {import('../arena/line-words.js').Line} Line
 * @typedef {{ add: (category: Category, line: Node | string, at?: number) => void }} LineBox
 * @typedef {{ toast: (text: string, className: string) => void }} ToastSink
 */

const MOST_LINE = 600;

/** @param {unknown} text */
const plain = (text) => String(text ?? '').slice(0, MOST_LINE);

export class ArenaLines {
  /** @type {string[]} the last lines written, newest last (for the diagnostic handle) */
  recent = [];

  /**
   * @param {LineBox} box
   * @param {ToastSink} toasts
   * @param {{ rumble?: (kind: string) => void, noCastSound?: () => void }} [extras]
   */
  constructor(box, toasts, extras = {}) {
    this.box = box;
    this.toasts = toasts;
    this.extras = extras;
  }

  /** A line as the arena's rules build it. @param {Line | null | undefined} line */
  write(line) {
    if (!line) return null;
    return this.line(line.parts, line.cls, /** @type {Category} */ (line.category));
  }

  /**
   * @param {LinePart | LinePart[]} parts
   * @param {string} [cls] "hit", "hurt", "kill", "warn", "good", "exp", "sys" or "system"
   * @param {Category} [category]
   */
  line(parts, cls = 'sys', category = 'system') {
    const list = Array.isArray(parts) ? parts : [parts];
    const element = makeElement(`span.arena-line.${cls.split(/\s+/).filter(Boolean).join('.') || 'sys'}`);
    for (const part of list) {
      if (typeof part === 'string') {
        element.append(plain(part));
      } else if (part instanceof Node) {
        element.append(part);
      } else if (part && typeof part === 'object') {
        const team = Number.isInteger(part.team) && part.team >= 0 && part.team <= 3 ? part.team : 0;
        element.append(makeElement(`span.pname.t${team}`, plain(part.text)));
      }
    }
    const text = element.textContent ?? '';
    this.recent.push(text);
    if (this.recent.length > 50) this.recent.shift();
    this.box.add(category, element);
    return text;
  }

  /** A line from the system: "System" speaks. @param {string} text @param {string} [cls] */
  system(text, cls = 'system') {
    return this.line(text, cls, 'system');
  }

  /** @param {string} text @param {string} [kind] */
  toast(text, kind = '') {
    this.toasts.toast(plain(text), kind);
  }

  /** @returns {import('../arena/arena-output.js').ArenaOutput} */
  output() {
    return {
      toast: (text, kind) => this.toast(text, kind),
      chatLine: (text, cls, category) => {
        this.line(text, cls ?? 'sys', /** @type {Category} */ (category ?? 'combat'));
      },
      rumble: (kind) => this.extras.rumble?.(kind),
      tip: () => {},
      songNote: (text) => this.line(text, 'sys', 'whisper'),
      noCastSound: () => this.extras.noCastSound?.(),
      healMiss: () => {},
      translocateFailed: () => {},
    };
  }
}

import { keepTavernLine, systemLine } from '../world/chat-lines.js';

/**
 * Writing chat: local ignore commands, lines held while reconnecting, and sending.
 * @typedef {import('./game-client.js').GameClient} GameClient
 */

const MOST_HELD = 20;
const IGNORE_COMMAND = /^\/(ignore|unignore)(?:\s+(\S+))?$/i;
const PERSONAL_LINE = /^\/(g|dm)\s/i;

/**
 * @param {GameClient} client
 * @param {string} command "ignore" or "unignore"
 * @param {string | undefined} name
 */
function ignoreCommand(client, command, name) {
  const list = client.ignored;
  /** @param {string} text */
  const say = (text) => client.raiseAll(systemLine(client.heardMirror(), text, client.now()));
  if (!name) {
    say(
      list.size > 0
        ? `Ignoring: ${[...list.names].join(', ')}. /unignore <name> to hear them again.`
        : "You are ignoring nobody. /ignore <name> hides someone's chat on this browser.",
    );
    return;
  }
  let changed;
  if (command === 'ignore') {
    changed = list.add(name);
    say(
      changed
        ? `Ignoring ${name}: their chat is hidden on this browser. /unignore ${name} to undo.`
        : `${name} is already ignored (or the list is full).`,
    );
  } else {
    changed = list.remove(name);
    say(changed ? `No longer ignoring ${name}.` : `${name} was not ignored.`);
  }
  if (changed && client.conn.open) client.conn.send(list.message());
}

/** @type {ThisType<GameClient> & Record<string, Function>} */
export const chatOperations = {
  /** @param {string} text a line of the page's own, shown as the system's */
  systemLine(text) {
    this.raiseAll(systemLine(this.heardMirror(), text, this.now()));
  },

  /**
   * @param {string} text
   * @param {number} [chatType]
   * @param {number} [target]
   */
  chat(text, chatType = 0, target = 0) {
    const trimmed = text.trim();
    const local = IGNORE_COMMAND.exec(trimmed);
    if (local) {
      ignoreCommand(this, local[1].toLowerCase(), local[2]);
      return;
    }
    if (this.conn.quiet) {
      if (this.held.length >= MOST_HELD) this.systemLine(`Not sent (still reconnecting): ${text}`);
      else this.held.push({ text, chatType, target, arenaId: this.arenaId });
      return;
    }
    this.conn.send({ type: 'chat', target, chatType, text });
    if (trimmed.startsWith('/') && !PERSONAL_LINE.test(trimmed)) this.systemLine(`> ${trimmed}`);
  },

  /** Sends the lines held while reconnecting, where they still make sense. */
  flushHeld() {
    const held = this.held.splice(0);
    for (const line of held) {
      const trimmed = line.text.trim();
      if (line.arenaId === this.arenaId || trimmed.startsWith('/')) {
        this.conn.send({ type: 'chat', target: line.target, chatType: line.chatType, text: line.text });
      } else if (this.arenaId === 0) {
        this.raiseAll(keepTavernLine(this.mirror, { from: -1, name: this.username, chatType: line.chatType, text: line.text, at: this.now(), unsent: true }));
      } else {
        this.systemLine(`Not sent (you left that arena): ${line.text}`);
      }
    }
  },
};

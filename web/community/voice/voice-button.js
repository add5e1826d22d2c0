import { makeElement } from '../../shell/dom.js';
import { desktopOpenExternal, isDesktopApp } from '../../shell/desktop/desktop-bridge.js';
import { OneTimer, pageClock } from '../../hud/one-timer.js';
import { isVoiceHidden, onVoiceHidden } from './voice-setting.js';
import {
  VOICE_BLOCKED, VOICE_LABEL, WAITING_TEXT, WAITING_TITLE, buttonTitle, refusalText, successText, voiceLink,
} from './voice-rules.js';

/**
 * The "Voice" button of the tavern and the arena: asks the server for the right Discord
 * channel and opens it, in the desktop program through the shell's opener, in a browser in a
 * tab opened at the press (so that it counts as the user's). Its note hides after 9 s.
 *
 * @typedef {object} VoiceClient
 * @property {boolean} voiceOn
 * @property {(action?: number) => Promise<any>} voiceDo
 * @property {(listener: (state: any) => void) => () => void} onVoice
 *
 * @typedef {object} VoiceButtonOptions
 * @property {VoiceClient} client
 * @property {string} team the interface's word for a team
 * @property {boolean} inArena
 * @property {Window & typeof globalThis} [view]
 * @property {import('../../hud/one-timer.js').TimerClock} [clock]
 * @property {(text: string, bad: boolean) => void} [say] where the notes go when not beside the button
 */

const NOTE_MS = 9000;
const JOIN = 1;

/**
 * The tab that waits for the link. Opened without "noopener" so that a handle comes back
 * (an open with it always answers null); its opener is cut before it navigates.
 * @param {Window & typeof globalThis} view
 */
function openWaitingTab(view) {
  const tab = view.open('', '_blank');
  if (!tab) return null;
  try {
    const page = tab.document;
    page.title = WAITING_TITLE;
    const meta = page.createElement('meta');
    meta.name = 'referrer';
    meta.content = 'no-referrer';
    page.head?.append(meta);
    page.body?.append(page.createTextNode(WAITING_TEXT));
  } catch {
    // A tab the page cannot write to still takes the link.
  }
  return tab;
}

/** @param {Window} tab @param {string} url */
function sendTab(tab, url) {
  try {
    tab.opener = null;
  } catch {
    // Some browsers keep `opener` read-only on tabs they already cut.
  }
  tab.location.replace(url);
}

export class VoiceButton {
  #busy = false;
  #stop = () => {};
  #stopHidden = () => {};

  /** @param {VoiceButtonOptions} options */
  constructor(options) {
    this.options = options;
    this.view = options.view ?? globalThis;
    this.timer = new OneTimer(options.clock ?? pageClock);
    this.button = makeElement('button.voice-button', { type: 'button', title: buttonTitle(options.team, options.inArena) }, VOICE_LABEL);
    this.note = makeElement('span.voice-note', { role: 'status', hidden: true });
    this.element = makeElement('span.voice', this.button, this.note);
    this.button.addEventListener('click', () => this.press());
    this.#stop = options.client.onVoice(() => this.refresh());
    this.#stopHidden = onVoiceHidden(() => this.refresh());
    this.refresh();
  }

  /** Shows the button only while voice is on and the player has not hidden it. */
  refresh() {
    this.element.hidden = !this.options.client.voiceOn || isVoiceHidden();
  }

  /** @param {string} text @param {boolean} bad */
  say(text, bad) {
    if (this.options.say) {
      this.options.say(text, bad);
      return;
    }
    this.note.textContent = text;
    this.note.hidden = false;
    this.note.classList.toggle('bad', bad);
    this.timer.start(NOTE_MS, () => { this.note.hidden = true; });
  }

  async press() {
    if (this.#busy) return;
    this.#busy = true;
    const desktop = isDesktopApp(this.view.location);
    const tab = desktop ? null : openWaitingTab(this.view);
    try {
      const answer = await this.options.client.voiceDo(JOIN);
      const link = answer?.ok ? voiceLink(answer.url) : null;
      if (!link) {
        tab?.close();
        this.say(refusalText(answer), true);
        return;
      }
      if (desktop) {
        await desktopOpenExternal(link.href, this.view);
      } else if (tab && !tab.closed) {
        sendTab(tab, link.href);
      } else {
        const late = openWaitingTab(this.view);
        if (!late) {
          this.say(VOICE_BLOCKED, true);
          return;
        }
        sendTab(late, link.href);
      }
      this.say(successText(answer), false);
    } catch (error) {
      tab?.close();
      this.say(refusalText(null), true);
    } finally {
      this.#busy = false;
    }
  }

  dispose() {
    this.timer.cancel();
    this.#stop();
    this.#stopHidden();
    this.element.remove();
  }
}

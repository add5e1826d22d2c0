import { GRAPHICS_PROFILES, graphicsSetting, setGraphicsSetting } from '../render/index.js';
import { OneTimer, pageClock } from '../hud/one-timer.js';
import { PlayerListClearance } from '../hud/player-list-clearance.js';
import { gpuOffer } from '../shell/client-config.js';
import { VoiceButton } from '../community/voice/voice-button.js';
import { openControlsPanel } from '../shell/controls-panel.js';
import { makeElement } from '../shell/dom.js';
import { lookFor } from '../shell/interface-modes.js';
import { RENDERER_CHOICES, rendererSetting, setRendererSetting } from '../shell/renderer-setting.js';
import { interfaceMode } from '../shell/settings.js';
import { VIEW_SCALE_MODES, viewScaleMode } from '../shell/view-size.js';
import { prefStore } from '../shell/pref-store.js';
import { soundRows } from './sound-rows.js';

/**
 * The arena menu behind the ⚙ button: the settings entry with its panel (the arena's view
 * rows, the controls, and the sound rows when the page has its sound engine), fullscreen where the page can go fullscreen, and leaving the arena.
 * The renderer and graphics rows show only while the server offers the GPU renderer to the player.
 * Beside the ⚙ sits the "Voice" button for the team's Discord channel.
 *
 * @typedef {object} MenuScreen what the menu asks of the arena screen
 * @property {{ releaseAll: () => void }} input
 * @property {(message: string) => void} leave
 * @property {{ fit: () => void, autoScale: { settleMode: 'lower' | 'retail' } }} view
 * @property {{ isAdmin?: boolean } & import('../community/voice/voice-button.js').VoiceClient} session
 * @property {{ resetPlace: () => void } | null} [chatBox]
 * @property {import('../audio/audio-engine.js').AudioEngine | null} audio
 */

const SCALE_KEY = 'view.scale';
const SETTLE_KEY = 'view.autoSettle';
const SETTLE_MODES = [{ value: 'lower', label: 'Hold lower size' }, { value: 'retail', label: 'Hold Retail' }];
const SETTLE_TITLE = 'When Auto keeps going up and down (a device on the edge), it holds a size for a while: the lower one it was bouncing between, or retail\'s 313 lines';
const GRAPHICS_CHOICES = Object.values(GRAPHICS_PROFILES).map((profile) => ({ value: profile.value, label: profile.label }));
const GRAPHICS_TITLE = Object.values(GRAPHICS_PROFILES).map((profile) => `${profile.label}: ${profile.tip}`).join('\n');

/** The settle mode as stored: "retail", else "lower". */
const settleMode = () => (prefStore.get(SETTLE_KEY) === 'retail' ? 'retail' : 'lower');

/**
 * The renderer row's label while the server offers the GPU renderer to this player, else null.
 * @param {string} offer the server's offer: "everyone", "admins" or "off"
 * @param {boolean} admin
 */
export function rendererRowLabel(offer, admin) {
  if (offer === 'everyone') return 'Renderer';
  return offer === 'admins' && admin ? 'GPU renderer (admin test)' : null;
}

/** @param {string} label @param {string} title @param {{ value: string, label: string }[]} choices @param {string} chosen @param {(value: string) => void} changed */
function selectRow(label, title, choices, chosen, changed) {
  const select = /** @type {HTMLSelectElement} */ (makeElement('select', { title }, ...choices.map((choice) => makeElement('option', { value: choice.value }, choice.label))));
  select.value = chosen;
  select.addEventListener('change', () => changed(select.value));
  return makeElement('label.menu-row', makeElement('span', label), select);
}

const FLASH_MS = 2400;

export class ArenaMenu {
  /** @type {(() => void)[]} */
  #cleanups = [];

  /** @param {MenuScreen} screen @param {import('../hud/one-timer.js').TimerClock} [clock] */
  constructor(screen, clock = pageClock) {
    this.screen = screen;
    this.flash = new OneTimer(clock);
    this.gear = makeElement('button.arena-gear', {
      type: 'button', title: 'Menu: Config, Fullscreen, Leave arena (F1 Config, L leave)', 'aria-label': 'Menu', 'aria-haspopup': 'menu',
      onclick: () => this.toggle(),
    }, '⚙');
    this.panel = makeElement('div.audio-panel', { hidden: true },
      selectRow('Render scale', 'How big the 3D view is drawn before it is scaled to the window', VIEW_SCALE_MODES,
        viewScaleMode(prefStore.get(SCALE_KEY)), (value) => {
          prefStore.set(SCALE_KEY, value);
          screen.view.fit();
        }),
      selectRow('If Auto keeps changing', SETTLE_TITLE, SETTLE_MODES, settleMode(), (value) => {
        const mode = value === 'retail' ? 'retail' : 'lower';
        prefStore.set(SETTLE_KEY, mode);
        screen.view.autoScale.settleMode = mode;
      }),
      (this.rendererRow = selectRow('Renderer', 'Which renderer draws the arena', RENDERER_CHOICES, rendererSetting(),
        (value) => setRendererSetting(/** @type {any} */ (value)))),
      (this.graphicsRow = selectRow('Graphics', GRAPHICS_TITLE, GRAPHICS_CHOICES, graphicsSetting(lookFor(interfaceMode(), 'arena')),
        (value) => setGraphicsSetting(/** @type {any} */ (value)))),
      makeElement('div.menu-row', makeElement('span', 'Keys and mouse'), makeElement('button.menu-controls', {
        type: 'button', title: 'Keys, look keys and the mouse',
        onclick: () => {
          this.closeGear();
          openControlsPanel();
        },
      }, 'Controls')));
    this.offerRows();
    if (screen.chatBox) {
      const chatBox = screen.chatBox;
      this.panel.append(makeElement('div.menu-row', makeElement('span', 'Chat box'),
        makeElement('button.chat-reset', { type: 'button', title: 'Back to its default size and place (bottom left)', onclick: () => chatBox.resetPlace() }, 'Reset chat position')));
    }
    if (screen.audio) {
      const sound = soundRows(screen.audio);
      this.panel.append(...sound.elements);
      this.#cleanups.push(sound.dispose);
    }
    this.settings = makeElement('button.audio-menu', { type: 'button', role: 'menuitem', onclick: () => this.toggleSettings() }, 'Config');
    const entries = [this.settings];
    if (document.fullscreenEnabled) {
      this.fullscreen = makeElement('button.menu-fullscreen', {
        type: 'button', role: 'menuitem', title: 'Fill the screen (Esc leaves)',
        onclick: () => {
          this.closeGear();
          if (document.fullscreenElement) document.exitFullscreen?.().catch(() => {});
          else document.documentElement.requestFullscreen?.().catch(() => {});
        },
      }, document.fullscreenElement ? 'Exit fullscreen' : 'Fullscreen');
      entries.push(this.fullscreen);
    }
    entries.push(makeElement('button.menu-leave', { type: 'button', role: 'menuitem', onclick: () => screen.leave('') }, 'Leave arena'));
    this.entries = entries;
    this.list = makeElement('div.arena-menu', { role: 'menu', 'aria-label': 'Arena menu', hidden: true }, ...entries, this.panel);
    this.voice = new VoiceButton({ client: screen.session, team: 'team', inArena: true });
    this.#cleanups.push(() => this.voice.dispose());
    this.element = makeElement('div.arena-buttons', makeElement('span.voice-wrap', this.voice.element), this.gear, this.list);
    this.clearance = new PlayerListClearance(this.element);
    this.list.addEventListener('keydown', (event) => this.#key(event));
    const outside = (/** @type {MouseEvent} */ event) => {
      if (this.isOpen() && !this.element.contains(/** @type {Node} */ (event.target))) this.closeGear();
    };
    document.addEventListener('mousedown', outside, true);
    this.#cleanups.push(() => document.removeEventListener('mousedown', outside, true));
  }

  /** The buttons keep clear of the player list, measured with the panel layout. @param {number} now */
  keepClear(now) {
    this.clearance.keep(now);
  }

  isOpen() {
    return !this.list.hidden;
  }

  toggle() {
    if (this.isOpen()) {
      this.closeGear();
      return;
    }
    this.list.hidden = false;
    this.element.classList.add('open');
    if (document.pointerLockElement) document.exitPointerLock?.();
    this.screen.input.releaseAll();
    if (this.fullscreen) this.fullscreen.textContent = document.fullscreenElement ? 'Exit fullscreen' : 'Fullscreen';
    this.entries[0].focus();
  }

  /** The renderer and graphics rows follow the server's offer, which may have come since. */
  offerRows() {
    const label = rendererRowLabel(gpuOffer(), Boolean(this.screen.session?.isAdmin));
    for (const row of [this.rendererRow, this.graphicsRow]) row.hidden = label === null;
    const head = this.rendererRow.querySelector('span');
    if (head && label) head.textContent = label;
    const select = /** @type {HTMLSelectElement} */ (this.rendererRow.querySelector('select'));
    select.value = rendererSetting();
  }

  toggleSettings() {
    this.offerRows();
    this.panel.hidden = !this.panel.hidden;
    this.element.classList.toggle('cfg-open', !this.panel.hidden);
    if (!this.panel.hidden) /** @type {HTMLElement | null} */ (this.panel.querySelector('select, input, button'))?.focus();
  }

  /** F1: the settings panel opens or closes. */
  toggleOptions() {
    if (document.pointerLockElement) document.exitPointerLock?.();
    this.screen.input.releaseAll();
    if (!this.isOpen()) {
      this.list.hidden = false;
      this.element.classList.add('open');
    }
    this.toggleSettings();
    if (this.panel.hidden) this.closeGear();
  }

  /** Opens the settings at the renderer row, which flashes for a moment. */
  showRendererRow() {
    if (this.panel.hidden) this.toggleOptions();
    const row = this.rendererRow;
    row.classList.add('flash');
    /** @type {HTMLElement | null} */ (row.querySelector('select'))?.focus();
    this.flash.start(FLASH_MS, () => row.classList.remove('flash'));
  }

  /** Closes the menu and its settings panel. */
  closeGear() {
    this.list.hidden = true;
    this.panel.hidden = true;
    this.element.classList.remove('open', 'cfg-open');
  }

  /** @param {KeyboardEvent} event */
  #key(event) {
    if (!this.panel.hidden) return;
    const at = this.entries.indexOf(/** @type {HTMLElement} */ (document.activeElement));
    if (event.code === 'Escape') {
      event.preventDefault();
      this.closeGear();
      this.gear.focus();
    } else if (event.code === 'ArrowDown' || event.code === 'ArrowUp') {
      event.preventDefault();
      const step = event.code === 'ArrowDown' ? 1 : -1;
      this.entries[(at + step + this.entries.length) % this.entries.length].focus();
    }
  }

  dispose() {
    this.flash.cancel();
    for (const cleanup of this.#cleanups.splice(0)) cleanup();
  }
}

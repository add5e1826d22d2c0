import { FONT, INK, TEXTURES } from '../kit/classic-kit.js';
import { drawBannerLine } from './banner-line.js';
import { ClassicPaint } from './classic-paint.js';
import { LOGIN_LAYOUT as L } from './screen-layouts.js';
import { nextFocus } from './tavern-focus.js';

/**
 * The title with the sign-in dialog: the account and password fields (or the Discord sign-in
 * of servers that have it), remember, OK and cancel, and the notes and links below.
 *
 * @typedef {import('./classic-screens.js').ClassicHost} ClassicHost
 */

const INACTIVE = /^Signed out after \d+ minutes? of inactivity/;
const KIND_NOTES = {
  discord: 'Your Discord account is your Corvantis account.',
  smoke: 'Smoke-test sign-in: only the configured account.',
  local: 'Local server: any account name and password creates the account.',
};
const CLASSIC_MODES = ['classic', 'classic-wide', 'hybrid'];
const MODE_NAMES = { classic: 'Classic', 'classic-wide': 'Classic Wide', hybrid: 'Hybrid' };
const FAN_NOTICE = 'A fan project, not affiliated with the makers of the original game.';

/** The message the host gives, with the hint after a sign-out for inactivity. @param {string} message */
export function loginMessage(message) {
  return INACTIVE.test(message) ? `${message} Press OK to sign back in.` : message;
}

export class ClassicLoginScreen {
  /**
   * @param {import('../kit/classic-kit.js').ClassicKit} kit
   * @param {import('./classic-screens.js').ClassicScreens} screens
   * @param {{ message: string, isError: boolean }} shown
   */
  constructor(kit, screens, { message, isError }) {
    this.kit = kit;
    this.screens = screens;
    const host = screens.host;
    this.host = host;
    this.status = loginMessage(message);
    this.isError = isError;
    this.busy = false;
    /** @type {HTMLInputElement | null} */
    this.account = null;
    /** @type {HTMLInputElement | null} */
    this.password = null;
    this.remember = host.prefs.get('saveacct') !== '0';
    /** @type {import('../stage/classic-stage.js').ClassicStage | null} */
    this.stage = null;
  }

  /** @param {import('../stage/classic-stage.js').ClassicStage} stage */
  attach(stage) {
    this.stage = stage;
    if (this.host.signIn.browser) return;
    this.account = stage.input(L.account, { maxlength: 12, autocomplete: 'username', 'aria-label': 'Account', name: 'username' });
    this.password = stage.input(L.password, { type: 'password', maxlength: 20, autocomplete: 'current-password', 'aria-label': 'Password', name: 'password' });
    if (this.remember) this.account.value = this.host.prefs.get('user');
    for (const input of [this.account, this.password]) {
      input.addEventListener('keydown', (event) => {
        if (event.key === 'Enter') {
          event.preventDefault();
          this.ok();
        }
      });
    }
    (this.account.value ? this.password : this.account).focus();
  }

  async ok() {
    if (this.busy) return;
    const account = this.account?.value.trim() ?? '';
    const password = this.password?.value ?? '';
    this.busy = true;
    this.status = 'Connecting...';
    this.isError = false;
    this.stage?.invalidate();
    if (this.account) {
      this.host.prefs.set('saveacct', this.remember ? '1' : '0');
      this.host.prefs.set('user', this.remember ? account : '');
    }
    try {
      await this.host.signIn.start({ account, password });
    } catch (error) {
      this.status = error instanceof Error ? error.message : String(error);
      this.isError = true;
    } finally {
      this.busy = false;
      this.stage?.invalidate();
    }
  }

  cancel() {
    if (this.host.signIn.browser) {
      this.host.signIn.signOut();
      return;
    }
    if (this.account) this.account.value = '';
    if (this.password) this.password.value = '';
    this.stage?.invalidate();
  }

  /** @param {CanvasRenderingContext2D} ctx @param {import('../stage/classic-stage.js').ClassicStage} stage */
  render(ctx, stage) {
    const paint = new ClassicPaint(this.kit, stage, ctx);
    paint.fill({ x: 0, y: 0, w: stage.layout.w, h: 480 }, getComputedStyle(document.documentElement).getPropertyValue('--cv-login-veil-base').trim() || '#000000');
    paint.outlined('CORVANTIS', 320 - Math.floor(paint.measure('CORVANTIS', FONT.outline) / 2), 80, '#ffd070');
    this.kit.draw(ctx, TEXTURES.dialog, L.dialog.x, L.dialog.y);
    this.#fields(paint, stage);
    this.#hotArea(paint, stage, 'login-ok', L.ok, () => this.ok());
    this.#hotArea(paint, stage, 'login-cancel', L.cancel, () => this.cancel(), this.host.signIn.browser ? 'Sign out' : undefined);
    if (this.status) paint.plate(this.status, L.status.x, L.status.y, 440, this.isError ? INK.red : INK.white);
    this.#below(paint);
  }

  /**
   * A button drawn in the dialog picture: its area, lit while hovered or focused.
   * @param {ClassicPaint} paint @param {import('../stage/classic-stage.js').ClassicStage} stage
   * @param {string} id @param {{ x: number, y: number, w: number, h: number }} rect @param {() => void} run @param {string} [label]
   */
  #hotArea(paint, stage, id, rect, run, label) {
    if (stage.over(rect) || stage.focusedId() === id) paint.frame(rect, '#ffd070');
    if (!this.busy || id !== 'login-ok') stage.region({ id, rect, label, focusable: true, onClick: run });
  }

  /** @param {ClassicPaint} paint @param {import('../stage/classic-stage.js').ClassicStage} stage */
  #fields(paint, stage) {
    const { signIn } = this.host;
    const y = (rect) => rect.y + Math.floor((rect.h - this.kit.lineHeight(FONT.list)) / 2);
    if (signIn.browser) {
      paint.text(signIn.user ?? 'Discord sign-in', FONT.list, INK.normal, L.account.x + 4, y(L.account));
      paint.text(signIn.user ? '(Discord)' : 'press OK', FONT.list, INK.grey, L.password.x + 4, y(L.password));
      return;
    }
    if (this.account) paint.text(stage.inputText(this.account, FONT.list, L.account.w - 8), FONT.list, INK.normal, L.account.x + 4, y(L.account));
    if (this.password) paint.text(stage.inputText(this.password, FONT.list, L.password.w - 8), FONT.list, INK.normal, L.password.x + 4, y(L.password));
    paint.frame(L.remember, '#c8a860');
    if (this.remember) paint.centred('X', FONT.title, INK.normal, L.remember.x + 12, L.remember.y + 6);
    stage.region({
      id: 'login-remember', rect: L.remember, label: 'Remember the account name', focusable: true,
      onClick: () => {
        this.remember = !this.remember;
        stage.invalidate();
      },
    });
  }

  /** @param {ClassicPaint} paint */
  #below(paint) {
    const { host } = this;
    paint.plate(KIND_NOTES[host.signIn.kind], 320, 350, 600);
    this.#credits(paint);
    this.#banners(paint);
    const links = [];
    if (host.guide) links.push({ id: 'login-guide', text: 'How to play', onClick: () => host.guide?.() });
    links.push({ id: 'login-getting-started', text: 'Getting started', onClick: () => this.screens.openGettingStarted() });
    if (host.whatsNew) {
      const unseen = host.whatsNew.unseen();
      links.push({ id: 'login-whats-new', text: unseen ? "What's new (new)" : "What's new", ink: unseen ? this.kit.colours.onDarkNew : INK.blue, onClick: () => host.whatsNew?.open() });
    }
    this.#spread(paint, links, L.linksY, 100);
    this.#interfaceLine(paint);
    paint.link({ id: 'login-notice', text: FAN_NOTICE, x: 320, y: L.noticeY, align: 'centre', font: FONT.small, ink: INK.grey, label: 'Credits', onClick: () => this.screens.credits('login') });
  }

  /** The credit line: its two links from the server, the gap between them fixed. @param {ClassicPaint} paint */
  #credits(paint) {
    const links = this.screens.creditLinks().slice(0, 2);
    if (!links.length) return;
    const widths = links.map((link) => paint.measure(link.text, FONT.small));
    const whole = widths.reduce((sum, w) => sum + w, 0) + (links.length - 1) * L.linkGap;
    this.#platePad(paint, 320 - whole / 2, L.creditY, whole, FONT.small);
    let x = 320 - Math.floor(whole / 2);
    links.forEach((link, i) => {
      paint.link({ id: `login-credit-${i}`, text: link.text, x, y: L.creditY, font: FONT.small, label: link.url, onClick: () => this.screens.openLink(link.url) });
      x += widths[i] + L.linkGap;
    });
  }

  /** The server's banners for the sign-in screen, one a line. @param {ClassicPaint} paint */
  #banners(paint) {
    this.screens.bannersFor('login').slice(0, L.banners.rows).forEach((banner, row) => {
      drawBannerLine(paint, this.screens, banner, { x: 320, y: L.banners.top + row * L.banners.step, width: L.banners.width, centred: true, plate: this.kit.colours.onDarkPlate });
    });
  }

  /** A dark plate behind a line of the given width. @param {ClassicPaint} paint @param {number} x @param {number} y @param {number} w @param {number} font */
  #platePad(paint, x, y, w, font) {
    paint.fill({ x: Math.floor(x) - 6, y: y - 2, w: Math.ceil(w) + 12, h: this.kit.lineHeight(font) + 4 }, this.kit.colours.onDarkPlate);
  }

  /**
   * Links on one line, centred on the screen, spaced evenly.
   * @param {ClassicPaint} paint @param {{ id: string, text: string, onClick: () => void, ink?: any }[]} links @param {number} y @param {number} gap
   */
  #spread(paint, links, y, gap) {
    const x = 320 - Math.floor(((links.length - 1) * gap) / 2);
    links.forEach((link, i) => paint.link({ ...link, x: x + i * gap, y, align: 'centre' }));
  }

  /** "Interface: " with the mode, the switch to Modern and the other Classic modes. @param {ClassicPaint} paint */
  #interfaceLine(paint) {
    const { host } = this;
    const mode = host.mode();
    const name = MODE_NAMES[/** @type {keyof typeof MODE_NAMES} */ (mode)] ?? 'Classic';
    paint.fill(L.interfaceLine, this.kit.colours.onDarkPlate);
    const head = `Interface: ${name}`;
    let pen = 204;
    paint.text(head, FONT.small, INK.white, pen, L.interfaceLine.y + 4);
    pen += paint.measure(head, FONT.small);
    pen += paint.link({ id: 'login-modern', text: '  (switch to Modern)', x: pen, y: L.interfaceLine.y + 4, font: FONT.small, onClick: () => host.setMode('modern') }).w;
    const others = CLASSIC_MODES.filter((other) => other !== mode);
    paint.text(' or ', FONT.small, INK.white, pen, L.interfaceLine.y + 4);
    pen += paint.measure(' or ', FONT.small);
    others.forEach((other, i) => {
      if (i > 0) {
        paint.text('/', FONT.small, INK.white, pen, L.interfaceLine.y + 4);
        pen += paint.measure('/', FONT.small);
      }
      pen += paint.link({ id: `login-mode-${other}`, text: MODE_NAMES[/** @type {keyof typeof MODE_NAMES} */ (other)], x: pen, y: L.interfaceLine.y + 4, font: FONT.small, onClick: () => host.setMode(/** @type {any} */ (other)) }).w;
    });
  }

  /** @param {KeyboardEvent} event */
  onKey(event) {
    const stage = this.stage;
    if (!stage) return;
    if (event.key === 'Tab') {
      event.preventDefault();
      const order = [...(this.account ? [{ id: 'input:account' }, { id: 'input:password' }] : []), ...stage.focusables()];
      const active = document.activeElement === this.account ? 'input:account' : document.activeElement === this.password ? 'input:password' : stage.focusedId();
      const next = nextFocus(order, active, event.shiftKey);
      if (next === 'input:account' || next === 'input:password') {
        stage.focusRegion(null);
        (next === 'input:account' ? this.account : this.password)?.focus();
      } else {
        /** @type {HTMLElement | null} */ (document.activeElement)?.blur?.();
        stage.focusRegion(next);
      }
      return;
    }
    if (event.target instanceof HTMLInputElement) return;
    if (event.key === 'Enter' || (event.key === ' ' && stage.focusedId())) {
      event.preventDefault();
      if (!stage.activateFocused()) this.ok();
    }
  }
}

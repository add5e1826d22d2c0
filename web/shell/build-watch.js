import { makeElement } from './dom.js';

/**
 * Tells the player once per page life that the server runs a newer build than the page, at a
 * moment that does not disturb a match.
 */

/**
 * @param {string} page
 * @param {string} server
 */
export function buildsDiffer(page, server) {
  return Boolean(page) && Boolean(server) && page !== 'dev' && server !== 'dev' && page !== server;
}

export function buildBanner() {
  const banner = makeElement('div.build-banner', { role: 'status' });
  banner.append(
    makeElement('span.build-banner-text', 'A new version is available', ' —'),
    makeElement('button.build-banner-reload', { type: 'button', onclick: () => location.reload() }, 'Reload'),
    makeElement('button.build-banner-close', { type: 'button', 'aria-label': 'Dismiss', onclick: () => banner.remove() }, '×'),
  );
  return banner;
}

export class BuildWatch {
  /**
   * @param {string} build the page's build id
   * @param {() => boolean} isPlaying
   * @param {() => void} [show] puts the banner up
   */
  constructor(build, isPlaying, show = () => document.body.appendChild(buildBanner())) {
    this.build = build;
    this.isPlaying = isPlaying;
    this.showBanner = show;
    this.pending = false;
    this.shown = false;
  }

  /** @param {string} serverBuild */
  server(serverBuild) {
    if (this.shown || !buildsDiffer(this.build, String(serverBuild ?? '').trim())) return;
    this.pending = true;
    if (!this.isPlaying()) this.safePoint();
  }

  safePoint() {
    if (!this.pending || this.shown) return;
    this.pending = false;
    this.shown = true;
    this.showBanner();
  }

  isPending() {
    return this.pending;
  }

  isShown() {
    return this.shown;
  }
}

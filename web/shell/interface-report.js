import { lookFor } from './interface-modes.js';

/**
 * Tells the server which interface the player sees: "touch" while touch controls are on
 * (the phone layout among them), otherwise the look of the current place.
 * @typedef {{ reportUi(mode: string): void }} UiReportTarget
 */

/**
 * @param {{ mode: import('./interface-modes.js').Mode, place: string, touch: boolean }} facts
 */
export function reportedInterface({ mode, place, touch }) {
  if (touch) return 'touch';
  return lookFor(mode, place === 'arena' ? 'arena' : 'menu');
}

export class InterfaceReporter {
  /**
   * @param {() => Parameters<typeof reportedInterface>[0]} facts
   * @param {() => UiReportTarget | null} signedIn the signed-in client
   */
  constructor(facts, signedIn) {
    this.facts = facts;
    this.signedIn = signedIn;
    /** @type {UiReportTarget | null} */
    this.signingIn = null;
  }

  /** @param {UiReportTarget | null} client a client whose sign-in starts, or null when it ended */
  signing(client) {
    this.signingIn = client;
    if (client) client.reportUi(reportedInterface(this.facts()));
  }

  /** A screen or mode change. */
  changed() {
    const mode = reportedInterface(this.facts());
    for (const client of new Set([this.signingIn, this.signedIn()])) client?.reportUi(mode);
  }
}

import { makeElement } from '../shell/dom.js';
import { OneTimer, pageClock } from '../hud/one-timer.js';

/**
 * The card of a pushed invitation to a private match: the note, "Join" and "Dismiss". It goes
 * after 30 s; a new invitation replaces it.
 */

const SHOWN_MS = 30000;

export class InvitationCard {
  /** @type {HTMLElement | null} */
  card = null;

  /**
   * @param {HTMLElement} parent
   * @param {(arenaId: number) => void} join
   * @param {import('../hud/one-timer.js').TimerClock} [clock]
   */
  constructor(parent, join, clock = pageClock) {
    this.parent = parent;
    this.join = join;
    this.timer = new OneTimer(clock);
  }

  /** @param {{ note: string, arenaId: number }} invitation */
  show(invitation) {
    this.hide();
    const card = makeElement('aside.invitation-card', { role: 'status' },
      makeElement('p', invitation.note),
      makeElement('button.primary', { type: 'button', onclick: () => { this.hide(); this.join(invitation.arenaId); } }, 'Join'),
      makeElement('button', { type: 'button', onclick: () => this.hide() }, 'Dismiss'));
    this.card = card;
    this.parent.append(card);
    this.timer.start(SHOWN_MS, () => this.hide());
  }

  hide() {
    this.timer.cancel();
    this.card?.remove();
    this.card = null;
  }

  dispose() {
    this.hide();
  }
}

/** Pushed private-match flags. */
const INVITED = 4;

/**
 * Shows a card for each pushed invitation of the client's private-match state.
 * @param {{ onPrivate: (listener: (state: any) => void) => () => void }} client
 * @param {InvitationCard} card
 */
export function watchInvitations(client, card) {
  return client.onPrivate((state) => {
    if (((state?.flags ?? 0) & INVITED) !== 0 && state.arenaId > 0) card.show({ note: String(state.note ?? ''), arenaId: state.arenaId });
  });
}

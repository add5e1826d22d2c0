import { makeElement } from '../shell/dom.js';
import { prefStore } from '../shell/pref-store.js';
import { cleanUpWithScreen } from '../shell/screens.js';
import { isArchMagus } from '../menus/rules/classes.js';
import { openChronicle } from './chronicle-dialog.js';
import { bindCommunityKeys } from './community-keys.js';
import { openCreateMatch } from './create-match-dialog.js';
import { openFeats } from './feats-dialog.js';
import { InvitationCard, watchInvitations } from './invitation-card.js';
import { LEADERBOARD_TITLE, openLeaderboard } from './leaderboard-dialog.js';
import { openQuests } from './quests-dialog.js';
import { CREATE_TITLE } from './rules/private-match.js';
import { VoiceButton } from './voice/voice-button.js';

/**
 * The community buttons of the study and the tavern, and the keys Q, F and C: the
 * leaderboard, quests, the character's feats and Chronicle, and in the tavern "Create match",
 * the voice button and the invitation card.
 *
 * @typedef {object} BarOptions
 * @property {any} client the signed-in `GameClient`
 * @property {'study' | 'tavern'} place
 * @property {{ name: string, level: number, class: number } | null} character the character in play
 * @property {number} slot its slot
 * @property {(arenaId: number) => void} [enter] enters a match
 */

/** A button whose click goes no further (a character card behind it plays). @param {string} label @param {() => void} run @param {string} [title] */
const button = (label, run, title) => makeElement('button.community-open', {
  type: 'button',
  title,
  onclick: (/** @type {Event} */ event) => {
    event.stopPropagation();
    run();
  },
}, label);

/**
 * The Feats and Chronicle openers of one character.
 * @param {any} client @param {{ class: number }} character @param {number} slot
 */
export function characterOpeners(client, character, slot) {
  return {
    feats: () => openFeats({ client, prefs: prefStore }, slot),
    chronicle: isArchMagus(character.class) ? null : () => openChronicle({ client, slot }),
  };
}

/**
 * The Feats and Chronicle buttons of a character's card.
 * @param {any} client @param {{ class: number }} character @param {number} slot
 */
export function characterButtons(client, character, slot) {
  const open = characterOpeners(client, character, slot);
  return [button('Feats', open.feats), open.chronicle && button('Chronicle', open.chronicle)].filter(Boolean);
}

/**
 * Built for the screen that the next `mountScreen` shows, and gone with it.
 * @param {BarOptions} options
 * @returns {{ element: HTMLElement, dispose: () => void }}
 */
export function communityBar({ client, place, character, slot, enter }) {
  const leaderboard = () => openLeaderboard({
    client,
    prefs: prefStore,
    levelCap: client.maxLevel,
    openChronicle: (chronicleSlot, back) => openChronicle({ client, slot: chronicleSlot, onClose: back }),
  });
  const quests = () => openQuests({ client });
  const own = character ? characterOpeners(client, character, slot) : null;
  const parts = [button('Leaderboard', leaderboard, LEADERBOARD_TITLE), button('Quests', quests)];
  /** @type {(() => void)[]} */
  const stops = [];
  if (place === 'tavern' && character && own) {
    parts.push(button('Feats', own.feats));
    if (own.chronicle) parts.push(button('Chronicle', own.chronicle));
    const join = (/** @type {number} */ arenaId) => enter?.(arenaId);
    parts.push(button('Create match', () => openCreateMatch({ client, username: client.username ?? '', hostLevel: character.level, enter: join }), CREATE_TITLE));
    const voice = new VoiceButton({ client, team: 'team', inArena: false });
    parts.push(voice.element);
    const card = new InvitationCard(document.body, join);
    stops.push(() => voice.dispose(), watchInvitations(client, card), () => card.dispose());
  }
  stops.push(bindCommunityKeys(globalThis, {
    quests,
    feats: () => own?.feats(),
    chronicle: () => own?.chronicle?.(),
  }));
  const dispose = () => { for (const stop of stops.splice(0)) stop(); };
  cleanUpWithScreen(dispose);
  return { element: makeElement('nav.community-bar', { 'aria-label': 'Community' }, ...parts), dispose };
}

import { prefStore } from '../shell/pref-store.js';
import { openChronicle } from './chronicle-dialog.js';
import { openCreateMatch } from './create-match-dialog.js';
import { openFeats } from './feats-dialog.js';
import { InvitationCard, watchInvitations } from './invitation-card.js';
import { openLeaderboard } from './leaderboard-dialog.js';
import { openQuests } from './quests-dialog.js';
import { VoiceButton } from './voice/voice-button.js';

/**
 * The community dialogs as the menus open them (their `panels`): the leaderboard, quests, a
 * character's or another player's feats, a Chronicle, "Create a match", and the tavern's
 * voice button and invitation card.
 *
 * @typedef {object} PanelsContext
 * @property {() => any} client the signed-in `GameClient`, when there is one
 * @property {(arenaId: number) => void} enter enters a match
 */

/** @param {PanelsContext} context */
export function communityPanels({ client, enter }) {
  const prefs = prefStore;
  /** @param {(session: any) => unknown} open */
  const withClient = (open) => {
    const session = client();
    if (session) open(session);
  };
  return {
    quests: () => withClient((session) => openQuests({ client: session })),
    /**
     * @param {string} [tab] the tab to open on
     * @param {(slot: number, back: () => void) => void} [chronicle] opens a character's Chronicle, in place of the dialog's own
     */
    leaderboard: (tab, chronicle) => withClient((session) => openLeaderboard({
      client: session,
      prefs,
      levelCap: session.maxLevel,
      openChronicle: chronicle ?? ((slot, back) => openChronicle({ client: session, slot, onClose: back })),
    }, tab)),
    feats: (/** @type {any} */ character, /** @type {number} */ slot) => withClient((session) => openFeats({ client: session, prefs }, slot)),
    chronicle: (/** @type {any} */ character, /** @type {number} */ slot) => withClient((session) => openChronicle({ client: session, slot })),
    /**
     * @param {string} name
     * @param {import('./feats-dialog.js').JoinSource} [join] where the player is and how to join them
     */
    playerFeats: (name, join) => withClient((session) => openFeats({ client: session, prefs, join }, name)),
    createMatch: (/** @type {{ level: number }} */ character) => withClient((session) => openCreateMatch({
      client: session, username: session.username ?? '', hostLevel: character.level, enter,
    })),
    /** The tavern's voice button, and invitation cards while the tavern shows. */
    tavernExtras: () => {
      const session = client();
      if (!session) return null;
      const voice = new VoiceButton({ client: session, team: 'team', inArena: false });
      const card = new InvitationCard(document.body, enter);
      const stop = watchInvitations(session, card);
      return {
        elements: [voice.element],
        dispose: () => {
          voice.dispose();
          stop();
          card.dispose();
        },
      };
    },
  };
}

import { hudSettings, modernBetaOn } from '../hud/index.js';
import { prefStore } from '../shell/pref-store.js';

/**
 * Whether the new Modern layout (beta) is on: the player's setting, where the server's mode
 * allows it for everyone or for administrators.
 * @param {{ isAdmin?: boolean }} session
 */
export function modernBetaLayout(session) {
  return modernBetaOn(hudSettings, prefStore.get('modernBetaMode') ?? 'off', Boolean(session?.isAdmin));
}

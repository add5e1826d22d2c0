import { GameClient } from '../session/index.js';
import { takeServerRankRules } from '../spells/index.js';

/**
 * The page's session with the game server. The rank rules the server sends (lifegiving,
 * mending burst, lightning) become the page's current rules for costs and spell texts.
 * @param {string} url the socket address
 * @param {ConstructorParameters<typeof GameClient>[1]} [options]
 */
export function pageClient(url, options) {
  const client = new GameClient(url, options);
  client.conn.on(takeServerRankRules);
  return client;
}

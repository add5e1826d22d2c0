import { keyName } from '../input/index.js';

/**
 * The key help panel's text from the bindings: every key name as it reads on a key cap, an
 * action with several keys joined by " / ", one without a key as "-".
 * @param {import('../input/actions.js').Bindings} binds
 * @param {{ slots: number, bard: boolean }} facts the usable slot count; a Bard sees the song key
 */
export function keyHelpText(binds, { slots, bard }) {
  const keys = (/** @type {string} */ action) => (binds[action]?.length ? binds[action].map(keyName).join(' / ') : '-');
  const bound = (/** @type {string} */ action) => (binds[action]?.length ?? 0) > 0;
  const parts = [
    'Click the view to look. ',
    `${keys('forward')} ${keys('strafeLeft')} ${keys('back')} ${keys('strafeRight')} move, `,
    `${keys('turnLeft')} ${keys('turnRight')} turn, `,
  ];
  if (bound('lookUp') || bound('lookDown') || bound('lookCenter')) {
    parts.push(`${keys('lookUp')} ${keys('lookDown')} look up/down, `, `${keys('lookCenter')} look ahead, `);
  }
  if (bound('pitchLock')) parts.push(`${keys('pitchLock')} mouse up/down lock, `);
  parts.push(`${keys('run')} run (R toggles), `, `${keys('jump')} jump/up, `, `${keys('crouch')} crouch/down, `, `${keys('cast')} cast, `);
  if (bard && bound('stopSong')) parts.push(`${keys('stopSong')} stop song (or double-tap it), `);
  const last = Math.max(1, Math.min(12, slots));
  parts.push(`${keys('slot0')}-${keys(`slot${last - 1}`)} spells`);
  if (slots > 12) parts.push(` (${keys('slot12')} ${keys('slot13')} with Memory)`);
  parts.push(', ',
    `${keys('use')} use / rise (as a ghost), `,
    `${keys('bias')} how a shrine or pool stands (stand near a shrine or in a pool to bias it), `,
    `${keys('torch')} carry a light, `,
    `${keys('scoreboard')} (hold) scoreboard, `,
    'K character, ',
    'F10 Modern / Classic (or Hybrid), ',
    `${keys('chat')} chat, `,
    `${keys('chatTab')} chat tab, `,
    `${keys('minimap')} minimap (Shift: size), `,
    `${keys('roster')} player list size, `,
    `${keys('matchInfo')} match info (full / compact / minimal), `,
    'F1 settings (or the ⚙ top right), ',
    'M mute, ',
    'V look projection, ',
    'L leave, ',
    'H hides this help. Keys and gamepad: Config -> Controls.');
  return parts.join('');
}

import { teamName } from './teams.js';

/**
 * The banners that announce what happens to the whole match: a shrine falls or is restored, an
 * orb is captured, an administrator speaks.
 * @typedef {{ text: string, team: number, mine: boolean, admin?: boolean, finale?: boolean, lifeMs?: number }} EventBanner
 */

const ORB_CAPTURED = 5;
const ADMIN_LIFE_MS = 12000;

/** @param {number} amount a byte read as signed */
const signedByte = (amount) => ((amount & 255) ^ 128) - 128;

/**
 * @param {{ team: number, amount: number, bias: number }} event a shrine's bias step
 * @param {number} ownTeam
 * @returns {EventBanner | null}
 */
export function shrineBanner(event, ownTeam) {
  const amount = signedByte(event.amount);
  const name = teamName(event.team);
  const own = event.team === ownTeam;
  if (amount <= -100) {
    return { text: own ? `Your ${name} shrine has fallen` : `${name} shrine has fallen`, team: event.team, mine: own };
  }
  if (amount > 0 && amount < 100 && event.bias - amount <= 0) {
    return { text: own ? `Your ${name} shrine is restored` : `${name} shrine restored`, team: event.team, mine: false };
  }
  return null;
}

/**
 * @param {{ event: number, team: number }} event an orb event; the team is the orb's
 * @param {number} capturerTeam 0 when not known
 * @param {number} ownTeam
 * @returns {EventBanner | null}
 */
export function orbBanner(event, capturerTeam, ownTeam) {
  if (event.event !== ORB_CAPTURED) return null;
  const orb = teamName(event.team);
  const capturer = capturerTeam >= 1 && capturerTeam <= 3 ? teamName(capturerTeam) : '';
  const team = capturer ? capturerTeam : 0;
  if (event.team === ownTeam) {
    return { text: `Your ${orb} orb was captured${capturer ? ` by ${capturer}` : ''}`, team, mine: true };
  }
  return { text: `${capturer || 'Someone'} captured the ${orb} orb`, team, mine: false };
}

/** @param {string} text */
export function adminBanner(text) {
  return { text: `[Admin] ${text}`, team: 0, mine: false, admin: true, lifeMs: ADMIN_LIFE_MS };
}

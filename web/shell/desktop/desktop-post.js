import { shellRequest } from './shell-request.js';

/**
 * POSTs a command to the shell ("/__desktop/" + command, without the cache).
 * @param {string} command
 * @param {Window & typeof globalThis} [view]
 * @returns {Promise<boolean>} whether the answer was 2xx; false on a network failure
 */
export async function desktopPost(command, view = globalThis) {
  try {
    const response = await shellRequest(`/__desktop/${command}`, { method: 'POST', cache: 'no-store' }, view.fetch.bind(view));
    return response.ok;
  } catch {
    return false;
  }
}

/**
 * Whether the browser reports a slow connection: data saving, or a connection type of
 * "slow-2g", "2g" or "3g". No report counts as fast.
 * @param {{ connection?: { saveData?: boolean, effectiveType?: string } } | undefined} [browser]
 */
export function isSlowConnection(browser = /** @type {any} */ (globalThis.navigator)) {
  const connection = browser?.connection;
  if (!connection) return false;
  return connection.saveData === true || ['slow-2g', '2g', '3g'].includes(String(connection.effectiveType ?? ''));
}

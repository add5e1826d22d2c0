/**
 * What the use key does, the first that applies: on a ladder it lets go; a ghost asks to rise
 * at a shrine; the nearest control of the arena mechanics within reach of the eye asks the
 * server to work it (the server runs the triggers); else the nearest simple door opens.
 * @typedef {{ kind: 'ladder' } | { kind: 'rise' } | { kind: 'door' }
 *   | { kind: 'control', message: { type: 'activatedTrigger', triggerId: number } }} UseAction
 */

/**
 * @param {{ onLadder: boolean, dead: boolean, x: number, y: number, eyeZ: number,
 *   mechanics?: { nearestControl(x: number, y: number, eyeHeight: number): { trigger: number } | null } | null }} state
 *   `eyeZ` the eye's height in the world
 * @returns {UseAction}
 */
export function useKeyAction({ onLadder, dead, x, y, eyeZ, mechanics }) {
  if (onLadder) return { kind: 'ladder' };
  if (dead) return { kind: 'rise' };
  const control = mechanics?.nearestControl(x, y, eyeZ) ?? null;
  if (control) return { kind: 'control', message: { type: 'activatedTrigger', triggerId: control.trigger } };
  return { kind: 'door' };
}

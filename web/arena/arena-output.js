/**
 * Where the arena's feedback goes: toasts, chat lines, pad rumble, tips and the few sounds
 * and notes that answer the player's own actions. The arena screen fills it; the simulation
 * only calls it.
 *
 * @typedef {object} ArenaOutput
 * @property {(text: string, kind?: string) => void} toast
 * @property {(text: string, cls?: string, category?: string) => void} chatLine
 * @property {(kind: string) => void} rumble
 * @property {(tip: string) => void} tip the tip of that name (for example "outOfPower")
 * @property {(text: string) => void} songNote a note about songs
 * @property {() => void} noCastSound
 * @property {() => void} healMiss a heal sent at nobody
 * @property {() => void} translocateFailed the translocation found nowhere to land
 */

/** @type {ArenaOutput} */
export const SILENT_OUTPUT = Object.freeze({
  toast() {},
  chatLine() {},
  rumble() {},
  tip() {},
  songNote() {},
  noCastSound() {},
  healMiss() {},
  translocateFailed() {},
});

/**
 * An output with every part the given one lacks filled in silently.
 * @param {Partial<ArenaOutput> | null | undefined} output
 * @returns {ArenaOutput}
 */
export function arenaOutput(output) {
  return { ...SILENT_OUTPUT, ...(output ?? {}) };
}

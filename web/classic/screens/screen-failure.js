import { failureKind } from '../../gamefiles/index.js';

/**
 * Why a Classic screen could not open and what the panel offers. A missing or broken file
 * stays missing for the page's life, so trying again means loading the page anew, and the
 * Modern screens need none of the Classic files; a lost connection or sign-in can be tried
 * again in place.
 *
 * @typedef {'reload' | 'modern' | 'retry' | 'sign-in'} FailureAction
 * @typedef {{ title: string, detail: string, file: string | null, actions: { action: FailureAction, label: string }[] }} FailureModel
 */

export const FAILURE_TITLE = 'Could not open this screen';

/** A file of the screen that the server does not have, or that does not decode. */
export class ScreenFileMissing extends Error {
  /** @param {string} file */
  constructor(file) {
    super(`missing game file: ${file}`);
    this.name = 'ScreenFileMissing';
    this.file = file;
  }
}

/** @param {unknown} error */
const textOf = (error) => (error instanceof Error ? error.message : String(error));

/**
 * @param {unknown} error
 * @param {{ signedIn: boolean }} facts
 * @returns {FailureModel}
 */
export function screenFailure(error, { signedIn }) {
  if (error instanceof ScreenFileMissing) {
    return {
      title: FAILURE_TITLE,
      detail: `The file "${error.file}" is missing or broken.`,
      file: error.file,
      actions: [{ action: 'reload', label: 'Try again' }, { action: 'modern', label: 'Switch to Modern' }],
    };
  }
  const kind = failureKind(error);
  if (kind === 'missing') {
    return {
      title: FAILURE_TITLE,
      detail: `Missing or broken: ${textOf(error)}`,
      file: null,
      actions: [{ action: 'reload', label: 'Try again' }, { action: 'modern', label: 'Switch to Modern' }],
    };
  }
  const outOfSession = kind === 'signed-out' || !signedIn;
  return {
    title: FAILURE_TITLE,
    detail: textOf(error),
    file: null,
    actions: [outOfSession ? { action: 'sign-in', label: 'Sign in' } : { action: 'retry', label: 'Try again' }],
  };
}

/**
 * Loads a screen's textures: a file that is missing or does not decode is `ScreenFileMissing`;
 * a failure of the connection or the sign-in goes on as it is.
 * @param {import('../kit/classic-kit.js').ClassicKit} kit @param {string[]} paths
 */
export async function requireTextures(kit, paths) {
  const loaded = await Promise.all(paths.map(async (path) => {
    try {
      return { path, texture: await kit.texture(path), error: null };
    } catch (error) {
      return { path, texture: null, error };
    }
  }));
  for (const { path, texture, error } of loaded) {
    if (error && failureKind(error) !== 'missing') throw error;
    if (!texture) throw new ScreenFileMissing(path);
  }
  await kit.art?.prepare(paths);
  return loaded.map((entry) => entry.texture);
}

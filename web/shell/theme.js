import { prefStore } from './pref-store.js';

/**
 * Light and dark themes: the root element's data attribute "theme" when the player chose one
 * ("cv.theme"), the system's colour scheme otherwise.
 */

export function applySavedTheme() {
  const saved = prefStore.get('theme');
  if (saved === 'light' || saved === 'dark') document.documentElement.dataset.theme = saved;
}

function systemPrefersLight() {
  try {
    return globalThis.matchMedia?.('(prefers-color-scheme: light)').matches === true;
  } catch {
    return false;
  }
}

export function toggleTheme() {
  const root = document.documentElement;
  const dark = root.dataset.theme !== undefined ? root.dataset.theme === 'dark' : !systemPrefersLight();
  const next = dark ? 'light' : 'dark';
  root.dataset.theme = next;
  prefStore.set('theme', next);
  return next;
}

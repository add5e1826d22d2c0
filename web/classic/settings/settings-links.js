/**
 * The links under the settings list, the same in the study and over the arena: what's new,
 * the guide, its arena types (in a corner of a low panel) and its controls.
 * @typedef {import('./settings-page.js').PageLink} PageLink
 * @param {{ guide?: ((section?: string) => void) | null, whatsNew?: { unseen: () => boolean, open: () => void } | null }} openers
 * @returns {PageLink[]}
 */
export function settingsLinks({ guide, whatsNew }) {
  /** @type {PageLink[]} */
  const links = [];
  if (whatsNew) links.push({ label: () => (whatsNew.unseen() ? "What's new (new)" : "What's new"), run: () => whatsNew.open() });
  if (guide) {
    links.push({ label: 'How to play', run: () => guide() });
    links.push({ label: 'Arena types', run: () => guide('arena-types'), cornerWhenLow: true });
    links.push({ label: 'Controls', run: () => guide('controls') });
  }
  return links;
}

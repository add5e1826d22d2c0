/**
 * The keys Q, F and C of the study and the tavern: they open the quests, the feats and the
 * Chronicle of the selected character, unless the player is typing or a dialog is open.
 * @param {EventTarget} target
 * @param {{ quests: () => void, feats: () => void, chronicle: () => void, blocked?: () => boolean }} open
 * @returns {() => void} removes the keys
 */
export function bindCommunityKeys(target, open) {
  /** @param {Event} event */
  const keyDown = (event) => {
    const key = /** @type {KeyboardEvent} */ (event);
    if (key.repeat || key.ctrlKey || key.altKey || key.metaKey || open.blocked?.()) return;
    const typing = key.target instanceof HTMLElement && (key.target.isContentEditable || /^(INPUT|TEXTAREA|SELECT)$/.test(key.target.tagName));
    if (typing || document.querySelector('.community-layer')) return;
    const run = { q: open.quests, f: open.feats, c: open.chronicle }[key.key.toLowerCase()];
    if (!run) return;
    key.preventDefault();
    run();
  };
  target.addEventListener('keydown', keyDown);
  return () => target.removeEventListener('keydown', keyDown);
}

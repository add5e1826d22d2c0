// The richer art that ArtStore asks before the game's own sprites, in the order it is asked:
// the look art (when the drawn thing has a look), then the character art.

/**
 * @param {{ lookArt?: import('./look-art.js').LookArt, characterArt?: import('./character-art.js').CharacterArt }} art
 * @returns {import('./art-store.js').ArtProvider[]}
 */
export function richArtProviders({ lookArt, characterArt }) {
  /** @type {import('./art-store.js').ArtProvider[]} */
  const providers = [];
  if (lookArt) providers.push({ look: (number, angle, step, dying, look) => /** @type {any} */ (lookArt.provide(number, angle, step, dying, look)) });
  if (characterArt) providers.push(/** @type {any} */ (characterArt));
  return providers;
}

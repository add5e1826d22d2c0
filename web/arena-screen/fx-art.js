/**
 * The spell effects' art outlet over the game's own sprites: an image's world size and its
 * frame counts from the image definitions. The richer spell-effect art and skins are not
 * offered here, so they never count as ready.
 * @param {{ byNumber: (image: number) => any } | null | undefined} images
 * @returns {import('../arena/fx-outlets.js').FxArt}
 */
export function spriteFxArt(images) {
  const def = (/** @type {number} */ image) => (image > 0 ? images?.byNumber?.(image) ?? null : null);
  return {
    skin: () => null,
    ready: () => false,
    request() {},
    imageSize(image) {
      const found = def(image);
      return found && found.wbits > 0 && found.hbits > 0 ? { width: found.wbits, height: found.hbits } : null;
    },
    frameCount(image, dying) {
      const found = def(image);
      if (!found) return 0;
      return dying ? found.deathseq?.length ?? 0 : found.numinseq || found.imageseq?.length || 0;
    },
    hasRole: () => false,
  };
}
